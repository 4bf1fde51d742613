/*
 * Builds the exact log lines and report texts a run should produce, from fixed wording and the
 * caller's section, connection description, engine and folder, so tests can compare them with what
 * the runner wrote. CompleteLog joins ConnectLog, kExportLog and ClosingLines in that order
 * through Concat. WithExportMoment fixes the one part of the import file that depends on when the
 * export ran.
 */
#include "expected_run.h"

#include <regex>

#include "file_paths.h"

namespace fixora::test {

std::string WithExportMoment(const std::string& file) {
    // Only the form "YYYY-MM-DD hh:mm:ss" between deleted_at tags is matched, and each match is
    // replaced. The regex is static, so it is compiled once for all calls.
    static const std::regex moment(
        "<deleted_at>\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d</deleted_at>");
    return std::regex_replace(file, moment, "<deleted_at>" + kExportMoment + "</deleted_at>");
}

std::vector<std::string> ConnectLog(const std::string& section, const std::string& description,
                                    const std::string& engine, bool ready) {
    std::vector<std::string> lines = {"Sekcja: " + section, "Polaczenie: " + description,
                                      "Typ: " + engine};
    if (ready) lines.push_back(kReadyLine);
    return lines;
}

std::string ClosingLine(const std::string& working_directory) {
    return "Dane eksportu znajduja sie w pliku: " + working_directory + kPathSeparator +
           kImportFileName;
}

std::vector<std::string> ClosingLines(const std::string& working_directory) {
    return {"Zakonczono", kLogRule, ClosingLine(working_directory)};
}

std::vector<std::string> CompleteLog(const std::string& section, const std::string& description,
                                     const std::string& engine,
                                     const std::string& working_directory) {
    return Concat(Concat(ConnectLog(section, description, engine), kExportLog),
                  ClosingLines(working_directory));
}

std::string ExportFailedLine(const std::string& kept) {
    const std::string line = "Czynność \"Dalej\" nie powiodła się.";
    // With kept "x" the result is the fixed text, a space and "x". An empty kept gives the text
    // alone, with no trailing space.
    return kept.empty() ? line : line + " " + kept;
}

std::string LastParagraph(const std::string& report) {
    std::string text = report;
    // One trailing newline is dropped first. For "a\n\nb\n\n" that leaves "a\n\nb\n", whose last
    // "\n\n" is at index 1, so the result is "b\n". Without the drop, the result would be empty. A
    // report with no blank line is returned whole.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    const std::size_t paragraph = text.rfind("\n\n");
    return paragraph == std::string::npos ? text : text.substr(paragraph + 2);
}

// a is taken by value, so it is extended in place and returned without a further copy.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace fixora::test

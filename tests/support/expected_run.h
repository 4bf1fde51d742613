#pragma once

#include <string>
#include <vector>

#include "export_run.h"

namespace fixora::test {

// What a run writes, from the rules, for the tests to compare with: the log lines of the
// connect step and of a complete export of the fixture, and the moment of the export.

// Collects log lines.
struct LogLines {
    std::vector<std::string> lines;
    LogFunction function() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

// The moment the tests give the export, so hidden equipment types have a known deleted_at.
inline const std::string kExportMoment = "2026-01-02 03:04:05";

// The import file with the moment of the export (deleted_at of hidden types) set to the
// one the hand-written expected file uses.
std::string WithExportMoment(const std::string& file);

inline const std::string kReadyLine =
    "Polaczono z baza, program gotowy do eksportu. Nacisnij przycisk Dalej aby zacząć";

// The export's progress lines on the fixture.
inline const std::vector<std::string> kExportLog = {
    "Dane poczatkowe...", "Wersja bazy:2.5 R&D",       "Pracownicy...",
    "Klienci...",         "Typy sprzetu oraz pola...", "Naprawy sprzetu..."};

// The log's last line after a "Polącz" that failed, once its report is answered.
inline const std::string kConnectFailedLine = "Czynność \"Polącz\" nie powiodła się.";
// The same after a "Dalej" that failed: kept is what its report says last, what became of
// the import file's place (empty when that could not be told).
std::string ExportFailedLine(const std::string& kept);
// The last paragraph of a report as the headless runner writes it (its standard error).
std::string LastParagraph(const std::string& report);

// The connect step's log lines, up to and including the ready line when ready.
std::vector<std::string> ConnectLog(const std::string& section, const std::string& description,
                                    const std::string& engine, bool ready = true);
// The last line of an export run in working_directory: where the file lies.
std::string ClosingLine(const std::string& working_directory);
// What an export adds after its progress lines.
std::vector<std::string> ClosingLines(const std::string& working_directory);
// The connect log, the export's progress lines of the fixture and the closing lines.
std::vector<std::string> CompleteLog(const std::string& section, const std::string& description,
                                     const std::string& engine,
                                     const std::string& working_directory);

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b);

}  // namespace fixora::test

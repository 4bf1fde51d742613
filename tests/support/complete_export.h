#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "commands.h"
#include "expected_run.h"
#include "file_paths.h"
#include "files.h"
#include "fixtures.h"

namespace fixora::test {

// A run of the headless runner that ended in a complete export: exit 0, nothing on
// standard error, on standard output the connect's log, the whole export's and the closing
// lines, which name working_folder (as the runner sees it), and there an import file of
// the expected bytes (the fixture's unless given), its export moment set to theirs.
inline ::testing::AssertionResult CompleteExport(
    const CommandResult& run, const std::string& working_folder, const std::string& section,
    const std::string& description, const std::string& engine,
    const std::string& expected = ExpectedImport("druv_fixture.expected.xml")) {
    if (run.status != 0) {
        return ::testing::AssertionFailure()
               << "exit " << run.status << ", standard error: " << run.err;
    }
    if (!run.err.empty()) return ::testing::AssertionFailure() << "standard error: " << run.err;
    std::string log;
    for (const std::string& line : CompleteLog(section, description, engine, working_folder))
        log += line + "\n";
    if (run.out != log) {
        return ::testing::AssertionFailure() << "the log\n"
                                             << run.out << "is not the complete export's\n"
                                             << log;
    }
    const std::string file =
        WithExportMoment(ReadFile(working_folder + kPathSeparator + kImportFileName));
    if (file != expected) {
        // Files of megabytes: where they part, not the whole of them.
        const std::size_t at = static_cast<std::size_t>(
            std::mismatch(file.begin(), file.begin() + std::min(file.size(), expected.size()),
                          expected.begin())
                .first -
            file.begin());
        return ::testing::AssertionFailure()
               << "the import file (" << file.size() << " bytes) differs from the expected ("
               << expected.size() << " bytes) from byte " << at << ": \"" << file.substr(at, 80)
               << "\" instead of \"" << expected.substr(at, 80) << "\"";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace fixora::test

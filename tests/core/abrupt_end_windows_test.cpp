// The program ending in the middle of an export without unwinding: killed, or its
// console's Ctrl+C. The unfinished file must not stay beside the import file.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "export_run.h"
#include "file_replacement.h"
#include "files.h"
#include "import_writer.h"

namespace fixora {
namespace {

// Windows removes a file marked delete-on-close when the process's handles close,
// however it ends; an earlier import file stays as it was.
TEST(AbruptEndDeathTest, LeavesNoUnfinishedFile) {
    // The death test's child runs this whole test again from the start, so the folder
    // has a fixed name that both processes share.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "fixora-abrupt-end-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    const std::string target = test::Utf8(folder / kImportFileName);
    test::WriteFile(target, "earlier");
    EXPECT_EXIT(
        {
            FileReplacement file(target);
            ImportWriter writer(file);
            writer.Line(0, "<import>");
            TerminateProcess(GetCurrentProcess(), 3);
        },
        ::testing::ExitedWithCode(3), "");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(test::Utf8(entry.path().filename()));
    }
    EXPECT_EQ(names, std::vector<std::string>{kImportFileName});
    EXPECT_EQ(test::ReadFile(target), "earlier");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace fixora

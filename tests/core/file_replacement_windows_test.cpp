// The import file's replacement on Windows: while another program opens the earlier file
// for a moment without delete sharing, as a virus scanner, the search indexer or a sync
// client does with a file in a folder that changes; and beside the temporary files that
// killed runs left.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "errors.h"
#include "export_run.h"
#include "file_replacement.h"
#include "files.h"
#include "temporary_folder.h"

namespace fixora {
namespace {

// The earlier file held open without FILE_SHARE_DELETE for hold_ms from now.
class EarlierFileHolder {
  public:
    EarlierFileHolder(const std::string& path, DWORD hold_ms)
        : handle_(CreateFileW(test::NativePath(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {
        if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot hold " + path);
        release_ = std::thread([this, hold_ms] {
            Sleep(hold_ms);
            CloseHandle(handle_);
        });
    }
    ~EarlierFileHolder() { release_.join(); }
    EarlierFileHolder(const EarlierFileHolder&) = delete;
    EarlierFileHolder& operator=(const EarlierFileHolder&) = delete;

  private:
    HANDLE handle_;
    std::thread release_;
};

struct HoldCase {
    const char* name;
    DWORD hold_ms;
    bool replaced;
};

void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

class ScannerHoldTest : public ::testing::TestWithParam<HoldCase> {};

TEST_P(ScannerHoldTest, ReplacesOnceLetGoOrKeepsTheEarlierFile) {
    const test::TempDir work;
    const std::string target = work / kImportFileName;
    test::WriteFile(target, "earlier");
    FileReplacement file(target);
    file.Write("new", 3);
    {
        const EarlierFileHolder scanner(target, GetParam().hold_ms);
        if (GetParam().replaced) {
            EXPECT_NO_THROW(file.Commit());
        } else {
            try {
                file.Commit();
                ADD_FAILURE() << "replaced a file held open";
            } catch (const FileError& error) {
                EXPECT_NE(std::string(error.what()).find("jest otwarty w innym programie"),
                          std::string::npos)
                    << error.what();
            }
        }
    }
    EXPECT_EQ(test::ReadFile(target), GetParam().replaced ? "new" : "earlier");
    // No temporary file left either way.
    EXPECT_EQ(work.List(), std::vector<std::string>{kImportFileName});
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ScannerHoldTest,
    ::testing::Values(HoldCase{"ScannerForAMoment", 300, true},
                      // Longer than the replacement waits: the file is another program's.
                      HoldCase{"ViewerThatStays", 5000, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A run killed between the temporary file's creation and its delete-on-close mark leaves
// it; a running export's own stays, as does a file that only looks like one.
TEST(LeftTemporariesTest, RemovedByTheNextReplacement) {
    const test::TempDir work;
    const std::string target = work / kImportFileName;
    test::WriteFile(target, "earlier");
    const std::string left = std::string(kImportFileName) + ".0123456789abcdef.part";
    const std::string running = std::string(kImportFileName) + ".fedcba9876543210.part";
    const std::string other = std::string(kImportFileName) + ".kopia.part";
    for (const std::string& name : {left, running, other}) test::WriteFile(work / name, "x");
    const HANDLE held =
        CreateFileW(test::NativePath(work / running).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    FileReplacement file(target);
    file.Write("new", 3);
    file.Commit();
    CloseHandle(held);
    std::vector<std::string> names = work.List();
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = {kImportFileName, running, other};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace fixora

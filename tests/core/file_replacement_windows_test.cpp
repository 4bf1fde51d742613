// The import file's replacement on Windows: while another program opens the earlier file
// for a moment without delete sharing, as a virus scanner, the search indexer or a sync
// client does with a file in a folder that changes; while one reads it with delete
// sharing, on volumes that take the POSIX rename and on those that refuse it; and beside
// the temporary files that killed runs left.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "errors.h"
#include "export_run.h"
#include "file_replacement.h"
#include "files.h"
#include "rename_stand_in_windows.h"
#include "temporary_folder.h"

namespace fixora {
namespace {

// The earlier file held open (by default without FILE_SHARE_DELETE) for hold_ms from now.
class EarlierFileHolder {
  public:
    EarlierFileHolder(const std::string& path, DWORD hold_ms,
                      DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE)
        : handle_(CreateFileW(test::NativePath(path).c_str(), GENERIC_READ, share, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {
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

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kNoDeleteSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;

// The earlier file on a kind of volume, held for longer than the replacement retries (or
// not at all), and what becomes of it.
struct VolumeCase {
    const char* name;
    test::PosixRename rename;
    unsigned long refusal;
    bool held;
    DWORD share;
    const char* outcome;  // none: replaced; else a part of the error
};

void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.name; }

const VolumeCase kVolumeCases[] = {
    {"NtfsWhileTheIndexerReads", test::PosixRename::Taken, 0, true, kShareAll, nullptr},
    {"NtfsUnheld", test::PosixRename::Taken, 0, false, 0, nullptr},
    {"NtfsWhileAViewerHoldsIt", test::PosixRename::Taken, 0, true, kNoDeleteSharing,
     "jest otwarty w innym programie"},
    // The classic rename where the volume refuses the POSIX one.
    {"Fat32Unheld", test::PosixRename::Refused, ERROR_INVALID_PARAMETER, false, 0, nullptr},
    {"ExfatUnheld", test::PosixRename::Refused, ERROR_NOT_SUPPORTED, false, 0, nullptr},
    {"ShareUnheld", test::PosixRename::Refused, ERROR_INVALID_FUNCTION, false, 0, nullptr},
    {"Fat32WhileTheIndexerReads", test::PosixRename::Refused, ERROR_INVALID_PARAMETER, true,
     kShareAll,
     "czyta go teraz inny program (na przykład wyszukiwanie systemu Windows, OneDrive albo "
     "kopia zapasowa). Poczekaj chwilę i naciśnij \"Dalej\" ponownie"},
    {"Fat32WhileAViewerHoldsIt", test::PosixRename::Refused, ERROR_INVALID_PARAMETER, true,
     kNoDeleteSharing, "jest otwarty w innym programie"},
    // Wine's own answer, 87, everywhere.
    {"AsTheSystemAnswers", test::PosixRename::System, 0, false, 0, nullptr},
};

class VolumeTest : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(VolumeTest, ReplacesWhereTheVolumeCanAndSaysWhoHoldsItWhereNot) {
    const VolumeCase& row = GetParam();
    const test::TempDir work;
    const std::string target = work / kImportFileName;
    test::WriteFile(target, "earlier");
    const test::PosixRenameScope volume(row.rename, row.refusal);
    FileReplacement file(target);
    file.Write("new", 3);
    {
        std::unique_ptr<EarlierFileHolder> holder;
        if (row.held) holder = std::make_unique<EarlierFileHolder>(target, 3000, row.share);
        if (row.outcome == nullptr) {
            EXPECT_NO_THROW(file.Commit());
        } else {
            try {
                file.Commit();
                ADD_FAILURE() << "replaced a file held open";
            } catch (const FileError& error) {
                const std::string text = error.what();
                EXPECT_NE(text.find(row.outcome), std::string::npos) << text;
                EXPECT_EQ(text.find("Brak dostępu"), std::string::npos) << text;
            }
        }
    }
    if (row.rename != test::PosixRename::System) {
        EXPECT_GE(test::PosixRenameRequests(), 1);
    }
    EXPECT_EQ(test::ReadFile(target), row.outcome == nullptr ? "new" : "earlier");
    // No temporary file left, nor the earlier file's version that the holder kept reading.
    EXPECT_EQ(work.List(), std::vector<std::string>{kImportFileName});
}

INSTANTIATE_TEST_SUITE_P(Windows, VolumeTest, ::testing::ValuesIn(kVolumeCases),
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

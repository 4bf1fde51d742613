// The earlier import file's date and time in a failed export's report, on Windows: from the
// file's UTC time with the offset of its own date. The C runtime applies today's
// daylight-saving offset instead (KB Q190315): a summer file read in winter is an hour
// early, near midnight a day too. The rows are Central European (Warsaw) time, which the
// test run sets (TZ=Europe/Warsaw under Wine); elsewhere they are skipped.
#include <gtest/gtest.h>
#include <windows.h>

#include <ostream>
#include <string>

#include "files.h"
#include "import_file.h"
#include "temporary_folder.h"

namespace fixora {
namespace {

struct WrittenCase {
    const char* name;
    SYSTEMTIME utc;  // year, month, day of week (unused), day, hour, minute
    const char* shown;
};

void PrintTo(const WrittenCase& row, std::ostream* out) { *out << row.name; }

const WrittenCase kWrittenCases[] = {
    {"SummerAfternoon", {2026, 7, 0, 15, 12, 0, 0, 0}, "15.07.2026 14:00"},
    {"WinterAfternoon", {2026, 1, 0, 15, 12, 0, 0, 0}, "15.01.2026 13:00"},
    {"SummerNearMidnight", {2026, 7, 0, 14, 22, 30, 0, 0}, "15.07.2026 00:30"},
    {"WinterNearMidnight", {2026, 12, 0, 14, 23, 30, 0, 0}, "15.12.2026 00:30"},
    {"LastMinuteOfSummerTime", {2026, 10, 0, 25, 0, 59, 0, 0}, "25.10.2026 02:59"},
    {"FirstMinuteOfWinterTime", {2026, 10, 0, 25, 1, 0, 0, 0}, "25.10.2026 02:00"},
    {"AnotherYearsSummer", {2010, 7, 0, 1, 12, 0, 0, 0}, "01.07.2010 14:00"},
};

bool CentralEuropeanTime() {
    DYNAMIC_TIME_ZONE_INFORMATION zone{};
    if (GetDynamicTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID) return false;
    const std::wstring key = zone.TimeZoneKeyName;
    return zone.Bias == -60 &&
           (key == L"Central Europe Standard Time" || key == L"Central European Standard Time");
}

class LastWrittenTest : public ::testing::TestWithParam<WrittenCase> {};

TEST_P(LastWrittenTest, ReportsTheFilesOwnLocalTime) {
    if (!CentralEuropeanTime()) GTEST_SKIP() << "the rows are Warsaw time (TZ=Europe/Warsaw)";
    const test::TempDir work;
    const std::string earlier = work / kImportFileName;
    test::WriteFile(earlier, "earlier");
    FILETIME written;
    ASSERT_TRUE(SystemTimeToFileTime(&GetParam().utc, &written));
    const HANDLE file = CreateFileW(test::NativePath(earlier).c_str(), FILE_WRITE_ATTRIBUTES, 0,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const bool set = SetFileTime(file, nullptr, nullptr, &written) != 0;
    CloseHandle(file);
    ASSERT_TRUE(set);
    const std::string text = KeptImportFileText(work.path());
    EXPECT_NE(text.find("zawiera dane eksportu z " + std::string(GetParam().shown) + ", a nie"),
              std::string::npos)
        << text;
}

INSTANTIATE_TEST_SUITE_P(Windows, LastWrittenTest, ::testing::ValuesIn(kWrittenCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fixora

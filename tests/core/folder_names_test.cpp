// The export where the DRUV folder and the working folder have names with Polish
// letters, spaces and brackets, as shops' folders do (C:\Users\Łukasz\Dokumenty):
// every path reaches the system in full, and a second run replaces the first file.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "catalogue.h"
#include "expected_run.h"
#include "export_run.h"
#include "exports.h"
#include "file_paths.h"
#include "files.h"
#include "fixtures.h"
#include "source.h"
#include "sqlite.h"
#include "status_mapping.h"
#include "temporary_folder.h"

namespace fixora {
namespace {

struct FolderCase {
    const char* name;
    std::string folder;  // UTF-8
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class FolderNamesTest : public ::testing::TestWithParam<FolderCase> {
  protected:
    void SetUp() override {
        const std::string parent = temp_ / GetParam().folder;
        druv_ = parent + kPathSeparator + "DRUV.Serwis " + GetParam().folder;
        work_ = parent + kPathSeparator + "Dokumenty";
        std::filesystem::create_directories(test::NativePath(druv_ + kPathSeparator + "dane"));
        std::filesystem::create_directories(test::NativePath(work_));
        // config.ini as DRUV writes it on Windows: CR LF and a backslash in dbfile.
        test::WriteFile(
            druv_ + kPathSeparator + "config.ini",
            "[db_0]\r\ndescription=Serwis\r\nengine=SQLite\r\ndbfile=dane\\druv.db\r\n");
        test::CreateSqliteDatabase(druv_ + kPathSeparator + "dane" + kPathSeparator + "druv.db",
                                   {"druv_schema.sql", "druv_fixture.sql"});
    }

    test::TempDir temp_;
    std::string druv_;
    std::string work_;
    Source source_;
    StatusTable statuses_;
    test::LogLines log_;
};

TEST_P(FolderNamesTest, ExportsTwiceAndKeepsOnlyTheSecondFile) {
    ASSERT_EQ(ListDatabases(druv_), std::vector<std::string>{"Serwis: "});
    test::ConnectSqlite(source_, statuses_, druv_, "dane\\druv.db");
    // The first run maps one status differently, so the second file must differ from it.
    statuses_.SetCell(3, 2, "0");
    ASSERT_NO_THROW(test::Export(source_, statuses_, work_, log_.function()));
    const std::string first = test::ReadFile(work_ + kPathSeparator + kImportFileName);
    PopulateStatusGrid(source_, statuses_);
    const std::string written = test::Export(source_, statuses_, work_, log_.function());

    const std::string expected = test::ExpectedImport("druv_fixture.expected.xml");
    EXPECT_NE(first, expected);
    EXPECT_EQ(test::ReadFile(work_ + kPathSeparator + kImportFileName), expected);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(test::NativePath(work_))) {
        names.push_back(test::Utf8(entry.path().filename()));
    }
    EXPECT_EQ(names, std::vector<std::string>{kImportFileName});
    EXPECT_EQ(written, work_ + kPathSeparator + kImportFileName);
}

INSTANTIATE_TEST_SUITE_P(Cases, FolderNamesTest,
                         ::testing::Values(FolderCase{"PolishLetters", "Łukasz zażółć gęślą jaźń"},
                                           FolderCase{"SpacesAndBrackets", "Program Files (x86)"},
                                           FolderCase{"PlainAscii", "serwis"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fixora

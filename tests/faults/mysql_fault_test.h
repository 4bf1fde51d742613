#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export_run.h"
#include "fault_support.h"
#include "files.h"
#include "mariadb_server.h"
#include "mysql_fault_support.h"
#include "temporary_folder.h"

// The fixture of the MySQL fault tests, shared by their platform halves
// (mysql_faults_test.cpp, mysql_faults_posix_test.cpp): one class for all, as GoogleTest
// asks of one suite.
namespace fixora {

inline const std::string kEarlierImport = "an earlier import file\r\n";

class MysqlFaultTest : public ::testing::Test {
  protected:
    void SetUp() override { test::WriteFile(work_ / kImportFileName, kEarlierImport); }

    // wrapper: POSIX only, as in RunOptions.
    faults::RunResult Run(const faults::MysqlSection& section, int timeout_seconds = 0,
                          const std::string& wrapper = {}) {
        test::WriteFile(druv_ / "config.ini", faults::MysqlConfig(section));
        faults::RunOptions options{work_.path()};
        options.timeout_seconds = timeout_seconds;
        options.wrapper = wrapper;
        return faults::RunHeadless(druv_.path(), "Serwer: " + section.database, options);
    }

    // The password is never logged, shown or written anywhere.
    void ExpectPasswordNowhere(const faults::RunResult& run, const std::string& password) {
        ASSERT_FALSE(password.empty());
        EXPECT_EQ(run.out.find(password), std::string::npos) << run.out;
        EXPECT_EQ(run.err.find(password), std::string::npos) << run.err;
        for (const std::string& name : work_.List()) {
            EXPECT_EQ(test::ReadFile(work_ / name).find(password), std::string::npos) << name;
        }
    }

    void ExpectWorkingFolderAsBefore() {
        EXPECT_EQ(work_.List(), std::vector<std::string>{kImportFileName});
        EXPECT_EQ(test::ReadFile(work_ / kImportFileName), kEarlierImport);
    }

    test::MariadbServer server_ = test::LoadMariadbServer();
    test::TempDir druv_;
    test::TempDir work_;
};

}  // namespace fixora

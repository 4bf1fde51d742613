// config.ini and paths on POSIX systems: '/' separates, and permissions and users count.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "catalogue_system_cases.h"
#include "errors.h"
#include "files.h"
#include "ini_file.h"
#include "temporary_folder.h"

namespace fixora {

std::vector<PathCase> SystemPathCases() {
    return {
        {"AddsSeparator", "/opt/druv", "config.ini", "/opt/druv/config.ini"},
        {"KeepsTrailingSeparator", "/opt/druv/", "config.ini", "/opt/druv/config.ini"},
        {"Root", "/", "config.ini", "/config.ini"},
        {"WindowsSeparatorsInName", "/opt/druv", "dane\\druv.db", "/opt/druv/dane/druv.db"},
        {"EmptyFolder", "", "dane\\druv.db", "dane/druv.db"},
    };
}

const char* const kFolderAsFileReason = "Is a directory";

namespace {

TEST(IniFileTest, FileWithoutPermissionThrows) {
    test::TempDir folder;
    const std::string config = folder / "config.ini";
    test::WriteFile(config, "[db_0]\ndatabase=x");
    chmod(config.c_str(), 0);
    const auto load = [&] {
        try {
            IniFile::Load(config);
        } catch (const ConfigError& error) {
            return std::string(error.what()) ==
                   "Nie można odczytać pliku \"" + config + "\": Permission denied" + kReadAdvice;
        }
        return false;
    };
    if (geteuid() != 0) {
        EXPECT_TRUE(load());
        return;
    }
    // Permissions do not stop root: the check runs in a child as an unprivileged user.
    EXPECT_EXIT(
        {
            if (setgid(65534) != 0 || setuid(65534) != 0) std::_Exit(2);
            std::_Exit(load() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace fixora

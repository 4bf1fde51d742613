// Questions about files under folders named with Polish letters, as shops' folders are
// (C:\Users\Łukasz): they reach the system in full, with its own separators.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

#include "file_access.h"
#include "file_paths.h"
#include "files.h"
#include "native_paths_cases.h"
#include "temporary_folder.h"

namespace fixora {
namespace {

class ParentFolderTest : public ::testing::TestWithParam<ParentCase> {};

TEST_P(ParentFolderTest, EndsWithTheSeparator) {
    EXPECT_EQ(ParentFolder(GetParam().path), GetParam().parent);
}

// Each platform's own cases: its separators.
INSTANTIATE_TEST_SUITE_P(Cases, ParentFolderTest, ::testing::ValuesIn(ParentFolderCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileAccessTest, FindsAndReadsFilesInPolishFolders) {
    test::TempDir temp;
    const std::string folder = temp / "Łódź zażółć";
    std::filesystem::create_directory(test::NativePath(folder));
    const std::string file = folder + kPathSeparator + "druv.db";
    test::WriteFile(file, "SQLite");

    EXPECT_TRUE(PathExists(folder));
    EXPECT_TRUE(PathExists(file));
    EXPECT_FALSE(PathExists(file + "-wal"));
    EXPECT_FALSE(PathExists(temp / "Lodz zazolc"));

    const FileHandle read = OpenForReading(file);
    ASSERT_TRUE(read);
    char bytes[7] = {};
    EXPECT_EQ(std::fread(bytes, 1, 6, read.get()), 6u);
    EXPECT_STREQ(bytes, "SQLite");
    EXPECT_FALSE(OpenForReading(file + "-shm"));

    EXPECT_TRUE(MayCreateIn(folder));
    EXPECT_TRUE(MayCreateIn(ParentFolder(file)));
    EXPECT_FALSE(MayCreateIn(temp / "brak"));
}

}  // namespace
}  // namespace fixora

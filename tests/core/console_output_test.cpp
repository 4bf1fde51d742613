// Output that is not a console (a file, a pipe) gets the UTF-8 bytes as they are, so a
// script reads on Windows what it reads on Linux. The console's own form, UTF-16, is
// checked under Wine in a terminal (tools/windows/test.sh).
#include "console_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace fixora {
namespace {

struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string ReadBack(std::FILE* file) {
    std::rewind(file);
    std::string bytes(64, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    return bytes;
}

TEST(ConsoleOutputTest, FileIsRedirectedAndGetsTheBytes) {
    const std::unique_ptr<std::FILE, Closer> file(std::tmpfile());
    ASSERT_TRUE(file);
    EXPECT_EQ(TargetOf(file.get()), StreamTarget::Redirected);
    EXPECT_TRUE(WriteText(file.get(), "Użycie: łączy się\n"));
    EXPECT_TRUE(WriteText(file.get(), "", StreamTarget::Redirected));
    EXPECT_EQ(ReadBack(file.get()), "Użycie: łączy się\n");
}

}  // namespace
}  // namespace fixora

#pragma once

#include <string>
#include <vector>

namespace fixora::test {

// Runs a command through the shell; returns its exit status and fills out/err.
int RunCommand(const std::string& command, std::string* out = nullptr, std::string* err = nullptr);

// What a command left: its exit status and what it wrote.
struct CommandResult {
    int status = -1;
    std::string out;
    std::string err;
    // Standard output, one item a line.
    std::vector<std::string> lines() const;
};
CommandResult Run(const std::string& command);

// text as one word of a POSIX shell's command line.
std::string Quote(const std::string& text);

}  // namespace fixora::test

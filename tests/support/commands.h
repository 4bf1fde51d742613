#pragma once

#include <string>
#include <vector>

namespace fixora::test {

// Runs a command through the shell; returns its exit status and fills out/err.
// (A POSIX shell; cmd.exe on Windows, where the tests start programs with Run(Program).)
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

// A program started directly, without a shell, the same way on every system: its
// arguments reach it as they are (UTF-8; UTF-16 on Windows), its output is captured.
struct Program {
    std::string path;
    std::vector<std::string> args;
    std::string cwd;                       // empty: this process's
    std::vector<std::string> environment;  // NAME=value, added to this process's
    // Standard output captured, or closed (no handle or descriptor at all), or a
    // device that is always full (/dev/full; POSIX only).
    enum class Output { Captured, Closed, Full } output = Output::Captured;
    // Killed after this many seconds (0: never); the status is then 124, as timeout(1) gives.
    int timeout_seconds = 0;
};
CommandResult Run(const Program& program);

// text as one word of a POSIX shell's command line.
std::string Quote(const std::string& text);

}  // namespace fixora::test

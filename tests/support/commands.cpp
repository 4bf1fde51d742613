#include "commands.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdlib>

#include "files.h"
#include "temporary_folder.h"

namespace fixora::test {

int RunCommand(const std::string& command, std::string* out, std::string* err) {
    TempDir capture;
    const std::string out_path = capture / "out";
    const std::string err_path = capture / "err";
    const std::string full = "( " + command + " ) >" + out_path + " 2>" + err_path;
    const int status = std::system(full.c_str());
    if (out) *out = ReadFile(out_path);
    if (err) *err = ReadFile(err_path);
#ifdef _WIN32
    // The command interpreter's result is the command's exit code itself.
    return status;
#else
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
#endif
}

CommandResult Run(const std::string& command) {
    CommandResult run;
    run.status = RunCommand(command, &run.out, &run.err);
    return run;
}

std::vector<std::string> CommandResult::lines() const {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        result.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace fixora::test

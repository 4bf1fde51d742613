// Commands through /bin/sh, and programs started by it with exec.
#include <sys/wait.h>

#include <cstdlib>

#include "commands.h"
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
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

CommandResult Run(const Program& program) {
    std::string command;
    if (!program.cwd.empty()) command += "cd " + Quote(program.cwd) + " && ";
    command += "exec env";
    for (const std::string& variable : program.environment) command += " " + Quote(variable);
    if (program.timeout_seconds > 0)
        command += " timeout -s KILL " + std::to_string(program.timeout_seconds);
    command += " " + Quote(program.path);
    for (const std::string& arg : program.args) command += " " + Quote(arg);
    if (program.output == Program::Output::Closed) command += " >&-";
    if (program.output == Program::Output::Full) command += " >/dev/full";
    CommandResult run = Run(command);
    // timeout -s KILL ends with 137; timeout(1) without -s says 124.
    if (program.timeout_seconds > 0 && run.status == 137) run.status = 124;
    return run;
}

}  // namespace fixora::test

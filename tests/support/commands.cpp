#include "commands.h"

namespace fixora::test {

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

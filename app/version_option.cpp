#include "version_option.h"

#include <cstdio>
#include <cstring>

#include "console_output.h"
#include "fixora_version.h"

namespace fixora {

bool PrintVersionIfAsked(int argc, char** argv, const char* program) {
    if (argc != 2 || std::strcmp(argv[1], "--version") != 0) return false;
    UseParentConsole();
    std::printf("%s %s\n", program, FIXORA_VERSION);
    std::fflush(stdout);
    return true;
}

}  // namespace fixora

#include "version_option.h"

#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

#include "fixora_version.h"

namespace fixora {

bool PrintVersionIfAsked(int argc, char** argv, const char* program) {
    if (argc != 2 || std::strcmp(argv[1], "--version") != 0) return false;
#ifdef _WIN32
    // A window program has no console of its own: write to the one it was started
    // from, unless its output already goes somewhere (a pipe or a file).
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if ((out == nullptr || out == INVALID_HANDLE_VALUE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
    }
#endif
    std::printf("%s %s\n", program, FIXORA_VERSION);
    std::fflush(stdout);
    return true;
}

}  // namespace fixora

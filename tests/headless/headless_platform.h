#pragma once

#include <optional>
#include <string>

namespace fixora::test {

// What a test of the runner needs that only some platforms have.
enum class RunnerNeed {
    kByteNames,     // file names and arguments as bytes, not UTF-16
    kEntryAsShown,  // an entry typed back as the window shows it (Windows' console)
    kFullDevice,    // a device that is always full (/dev/full)
    kXmlChecker,    // xmllint
};

// Why this platform cannot give it, or nothing when it can (headless_posix.cpp,
// headless_windows.cpp).
std::optional<std::string> Unavailable(RunnerNeed need);

}  // namespace fixora::test

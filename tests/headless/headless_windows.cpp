#include "headless_platform.h"

namespace fixora::test {

std::optional<std::string> Unavailable(RunnerNeed need) {
    switch (need) {
        case RunnerNeed::kByteNames:
            return "Windows names files and arguments in UTF-16: "
                   "Windows1250EntryIsListedAsTheWindowShowsIt";
        case RunnerNeed::kFullDevice:
            return "Windows has no device that is always full";
        case RunnerNeed::kXmlChecker:
            return "no XML checker on Windows; the Linux run checks the same bytes";
        case RunnerNeed::kEntryAsShown:
            break;
    }
    return std::nullopt;
}

}  // namespace fixora::test

#include "headless_platform.h"

namespace fixora::test {

std::optional<std::string> Unavailable(RunnerNeed need) {
    if (need == RunnerNeed::kEntryAsShown)
        return "elsewhere the entry keeps its bytes: Windows1250EntryAndFolderKeepTheirBytes";
    return std::nullopt;
}

}  // namespace fixora::test

#include "native_paths_cases.h"

namespace fixora {

// A backslash is a letter of a name here.
std::vector<ParentCase> ParentFolderCases() {
    return {{"Slashes", "/srv/dane łódź/druv.db", "/srv/dane łódź/"},
            {"Backslash", "/srv/a\\b.db", "/srv/"},
            {"BareName", "druv.db", "."}};
}

}  // namespace fixora

#include "native_paths_cases.h"

namespace fixora {

// SQLite names its files with backslashes; a path may mix both.
std::vector<ParentCase> ParentFolderCases() {
    return {{"Backslashes", "C:\\DRUV\\dane łódź\\druv.db", "C:\\DRUV\\dane łódź\\"},
            {"Mixed", "C:\\DRUV/dane\\druv.db", "C:\\DRUV/dane\\"},
            {"Slashes", "C:/DRUV/druv.db", "C:/DRUV/"},
            {"BareName", "druv.db", "."}};
}

}  // namespace fixora

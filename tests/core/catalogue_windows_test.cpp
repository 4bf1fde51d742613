// config.ini and paths on Windows: drive letters, both separators.
#include "catalogue_system_cases.h"

namespace fixora {

std::vector<PathCase> SystemPathCases() {
    return {
        {"DriveLetterFolder", "C:\\Program Files (x86)\\druv_serwis", "config.ini",
         "C:\\Program Files (x86)\\druv_serwis\\config.ini"},
        {"DriveRoot", "C:\\", "config.ini", "C:\\config.ini"},
        {"BackslashesInNameKept", "D:\\druv", "dane\\druv.db", "D:\\druv\\dane\\druv.db"},
        {"SlashEndsFolder", "D:/druv/", "config.ini", "D:/druv/config.ini"},
        {"EmptyFolder", "", "dane\\druv.db", "dane\\druv.db"},
    };
}

// Windows refuses to open a folder as a file: access denied.
const char* const kFolderAsFileReason = "Permission denied";

}  // namespace fixora

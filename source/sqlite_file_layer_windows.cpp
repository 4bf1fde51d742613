#include "sqlite_file_layer.h"

namespace fixora {

// SQLite's default "win32" layer refuses a database whose path is longer than 1040
// bytes of UTF-8 before it asks the system; "win32-longpath" takes what the system
// takes, which is over 260 characters too for a program whose manifest is longPathAware
// (packaging/windows/fixora.manifest) where the system's LongPathsEnabled is on.
const char* SqliteFileLayer() { return "win32-longpath"; }

}  // namespace fixora

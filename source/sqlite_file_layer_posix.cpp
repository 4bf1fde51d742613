#include "sqlite_file_layer.h"

namespace fixora {

// The default "unix" layer takes every path the system takes.
const char* SqliteFileLayer() { return nullptr; }

}  // namespace fixora

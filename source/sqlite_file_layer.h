#pragma once

namespace fixora {

// The SQLite file layer (VFS) DRUV's database is opened with, by name; null for SQLite's
// default. One implementation a system (sqlite_file_layer_posix.cpp,
// sqlite_file_layer_windows.cpp).
const char* SqliteFileLayer();

}  // namespace fixora

#pragma once

#include <cstdio>
#include <string>

namespace fixora {

// The file operations of the export on UTF-8 paths. On Windows they go through the
// wide-character API: the narrow one reads a path in the ANSI code page, so a folder
// like C:\Users\Łukasz would not be found. Failures return the errno value.

// Creates path for binary writing; fails when it already exists. nullptr on failure,
// with errno set. On Windows the file goes away when it is closed, also when the
// process is killed or its console gets Ctrl+C, unless KeepNewFile was called first.
std::FILE* CreateNewFile(const std::string& path);
// The file from CreateNewFile stays when closed. 0, or the errno value.
int KeepNewFile(std::FILE* file);
// nullptr on failure, with errno set.
std::FILE* OpenFileForReading(const std::string& path);
// 0, or the errno value.
int RemoveFile(const std::string& path);
// Renames from to to, replacing a file named to; 0, or the errno value.
int RenameOver(const std::string& from, const std::string& to);

#ifdef _WIN32
std::wstring WidePath(const std::string& path);
#endif

}  // namespace fixora

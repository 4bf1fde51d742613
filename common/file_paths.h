#pragma once

#include <filesystem>
#include <string>

namespace fixora {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// folder and name joined with the system's separator. Elsewhere than on Windows a
// backslash in name (a config.ini written on Windows) is read as a separator.
std::string JoinPath(const std::string& folder, const std::string& name);

// The path as the system's file functions take it. Paths are UTF-8 on Windows, where the
// narrow form would read them in the ANSI code page; elsewhere they are the bytes as they are.
std::filesystem::path NativePath(const std::string& path);

// The folder holding the file path names, with its separator at the end; "." for a bare
// name. On Windows '/' separates too.
std::string ParentFolder(const std::string& path);

// The current working directory.
std::string WorkingDirectory();

}  // namespace fixora

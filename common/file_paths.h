#pragma once

#include <filesystem>
#include <string>

namespace fixora {

// The system's own separator: '\\' on Windows, '/' elsewhere.
inline constexpr char kPathSeparator =
    static_cast<char>(std::filesystem::path::preferred_separator);

// folder and name joined with the system's separator. Elsewhere than on Windows a
// backslash in name (a config.ini written on Windows) is read as a separator.
std::string JoinPath(const std::string& folder, const std::string& name);

// The folder holding the file path names, with its separator at the end; "." for a bare
// name. On Windows '/' separates too.
std::string ParentFolder(const std::string& path);

// The current working directory.
std::string WorkingDirectory();

}  // namespace fixora

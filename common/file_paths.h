#pragma once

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

// The current working directory.
std::string WorkingDirectory();

}  // namespace fixora

#pragma once

#include <filesystem>
#include <string>

namespace fixora::test {

// Paths are UTF-8 strings, as in the program; these convert to and from the system's own
// form (UTF-16 on Windows).
std::string Utf8(const std::filesystem::path& path);
std::filesystem::path NativePath(const std::string& utf8);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace fixora::test

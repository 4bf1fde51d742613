#include "file_paths.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "errors.h"
#include "file_access.h"

namespace fixora {
namespace {

// Windows takes '/' as well as its own '\\'; where '/' is the separator, it is the only one.
bool IsSeparator(char c) { return c == kPathSeparator || c == '/'; }

bool EndsWithSeparator(const std::string& path) {
    return !path.empty() && IsSeparator(path.back());
}

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
    std::string tail = name;
    // config.ini is usually written on Windows, e.g. dbfile=dane\druv.db; elsewhere its
    // backslashes are separators all the same.
    if constexpr (kPathSeparator == '/') std::replace(tail.begin(), tail.end(), '\\', '/');
    // No folder means relative to the working directory, not to the root.
    if (folder.empty()) return tail;
    std::string joined = folder;
    if (!EndsWithSeparator(folder)) joined += kPathSeparator;
    joined += tail;
    return joined;
}

std::string ParentFolder(const std::string& path) {
    const auto separator = std::find_if(path.rbegin(), path.rend(), IsSeparator);
    if (separator == path.rend()) return ".";
    return std::string(path.begin(), separator.base());
}

std::string WorkingDirectory() {
    std::error_code error;
    std::string folder = CurrentFolder(error);
    if (error) throw FileError("Nie można ustalić bieżącego folderu: " + error.message());
    return folder;
}

}  // namespace fixora

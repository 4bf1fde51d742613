#include "file_paths.h"

#include <algorithm>
#include <string>

#ifdef _WIN32
#include <system_error>
#else
#include <unistd.h>

#include <cerrno>
#include <system_error>
#endif

#include "errors.h"

namespace fixora {
namespace {

#ifdef _WIN32
bool IsSeparator(char c) { return c == '\\' || c == '/'; }
#else
bool IsSeparator(char c) { return c == '/'; }
#endif

bool EndsWithSeparator(const std::string& path) {
    return !path.empty() && IsSeparator(path.back());
}

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
    std::string tail = name;
#ifndef _WIN32
    // config.ini is usually written on Windows, e.g. dbfile=dane\druv.db.
    std::replace(tail.begin(), tail.end(), '\\', '/');
#endif
    // No folder means relative to the working directory, not to the root.
    if (folder.empty()) return tail;
    std::string joined = folder;
    if (!EndsWithSeparator(folder)) joined += kPathSeparator;
    joined += tail;
    return joined;
}

std::filesystem::path NativePath(const std::string& path) {
#ifdef _WIN32
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
#else
    return std::filesystem::path(path);
#endif
}

std::string ParentFolder(const std::string& path) {
    const auto separator = std::find_if(path.rbegin(), path.rend(), IsSeparator);
    if (separator == path.rend()) return ".";
    return std::string(path.begin(), separator.base());
}

std::string WorkingDirectory() {
#ifdef _WIN32
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error) throw FileError("Nie można ustalić bieżącego folderu: " + error.message());
    const std::u8string text = current.u8string();
    return std::string(text.begin(), text.end());
#else
    std::string buffer(256, '\0');
    for (;;) {
        if (getcwd(buffer.data(), buffer.size()) != nullptr) {
            buffer.resize(buffer.find('\0'));
            return buffer;
        }
        if (errno != ERANGE) {
            throw FileError("Nie można ustalić bieżącego folderu: " +
                            std::generic_category().message(errno));
        }
        buffer.resize(buffer.size() * 2);
    }
#endif
}

}  // namespace fixora

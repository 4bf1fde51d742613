#ifndef _WIN32

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "file_access.h"

namespace fixora {

bool PathExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool MayCreateIn(const std::string& folder) { return ::access(folder.c_str(), W_OK) == 0; }

FileHandle OpenForReading(const std::string& path) {
    return FileHandle(std::fopen(path.c_str(), "rb"));
}

}  // namespace fixora

#endif

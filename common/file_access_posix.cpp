#ifndef _WIN32

#include <fcntl.h>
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

bool IsOtherThanRegularFile(const std::string& path) {
    // Asked of the open file, not of the name; opened without blocking, so that a FIFO
    // does not wait for a writer here.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    const bool other = ::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode);
    ::close(fd);
    return other;
}

FileHandle OpenForReading(const std::string& path) {
    return FileHandle(std::fopen(path.c_str(), "rb"));
}

}  // namespace fixora

#endif

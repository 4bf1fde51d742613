#ifndef _WIN32

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "descriptor_posix.h"
#include "file_access.h"

namespace fixora {
namespace {

// Without blocking: a FIFO must not wait for a writer here. What it is, is then asked of
// the open file, not of the name.
Descriptor OpenWithoutWaiting(const std::string& path) {
    return Descriptor(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

}  // namespace

std::filesystem::path NativePath(const std::string& path) { return std::filesystem::path(path); }

bool SystemTextIsBytes() { return true; }

std::string CurrentFolder(std::error_code& error) {
    std::string buffer(256, '\0');
    for (;;) {
        if (getcwd(buffer.data(), buffer.size()) != nullptr) {
            buffer.resize(buffer.find('\0'));
            return buffer;
        }
        if (errno != ERANGE) {
            error = std::error_code(errno, std::generic_category());
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool PathExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool MayCreateIn(const std::string& folder) { return ::access(folder.c_str(), W_OK) == 0; }

std::string PathTooLong(const std::string&, unsigned long) { return {}; }

bool IsOtherThanRegularFile(const std::string& path) {
    const Descriptor file = OpenWithoutWaiting(path);
    if (!file) return false;
    struct stat info {};
    return ::fstat(file.get(), &info) == 0 && !S_ISREG(info.st_mode);
}

FileHandle OpenForReading(const std::string& path) {
    return FileHandle(std::fopen(path.c_str(), "rb"));
}

using Outcome = WholeFileRead::Outcome;

WholeFileRead ReadWholeFile(const std::string& path, std::size_t limit, std::string& bytes) {
    const Descriptor file = OpenWithoutWaiting(path);
    if (!file) return {Outcome::NotOpened, errno};
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return {Outcome::Failed, errno};
    if (S_ISDIR(info.st_mode)) return {Outcome::Failed, EISDIR};
    if (!S_ISREG(info.st_mode)) return {Outcome::NotARegularFile};
    if (static_cast<std::uintmax_t>(info.st_size) > limit) return {Outcome::TooLarge};
    bytes.reserve(bytes.size() + static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            return {Outcome::Failed, errno};
        }
        if (count == 0) return {Outcome::Read};
        bytes.append(buffer, static_cast<std::size_t>(count));
        // It may grow while it is read.
        if (bytes.size() > limit) return {Outcome::TooLarge};
    }
}

}  // namespace fixora

#endif

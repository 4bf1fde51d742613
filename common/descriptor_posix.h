#pragma once

#include <unistd.h>

#include <utility>

namespace fixora {

// An open POSIX file descriptor, closed when its owner goes. It moves but never copies:
// two owners would close the one descriptor twice, the second time perhaps one that
// the system has since given to another file.
class Descriptor {
  public:
    Descriptor() = default;
    explicit Descriptor(int fd) noexcept : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const noexcept { return fd_; }
    // Whether a descriptor is held (open(2) gives -1 when it fails).
    explicit operator bool() const noexcept { return fd_ >= 0; }
    // Holds fd instead, closing the one held before.
    void Reset(int fd) noexcept {
        Close();
        fd_ = fd;
    }
    // Closes it now and gives close's answer, which tells of writes the system could not
    // do earlier; 0 when none was held.
    int Close() noexcept {
        if (fd_ < 0) return 0;
        return ::close(std::exchange(fd_, -1));
    }

  private:
    int fd_ = -1;
};

}  // namespace fixora

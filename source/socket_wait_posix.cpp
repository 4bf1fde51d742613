#ifndef _WIN32

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "socket_wait.h"

namespace fixora {

SocketWait WaitForSocket(my_socket socket, const SocketEvents& wanted, int wait_ms,
                         SocketEvents& found) {
    pollfd entry{};
    entry.fd = socket;
    if (wanted.readable) entry.events |= POLLIN;
    if (wanted.writable) entry.events |= POLLOUT;
    if (wanted.urgent) entry.events |= POLLPRI;
    const int ready = ::poll(&entry, 1, wait_ms);
    if (ready < 0) return errno == EINTR ? SocketWait::Interrupted : SocketWait::Failed;
    if (ready == 0) return SocketWait::TimedOut;
    found.readable = entry.revents & POLLIN;
    found.writable = entry.revents & POLLOUT;
    found.urgent = entry.revents & POLLPRI;
    found.broken = entry.revents & (POLLERR | POLLHUP);
    return SocketWait::Ready;
}

void ShutDownSocket(my_socket socket) noexcept {
    if (socket >= 0) ::shutdown(socket, SHUT_RDWR);
}

}  // namespace fixora

#endif

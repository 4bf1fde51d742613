#ifdef _WIN32

#include <winsock2.h>

#include "socket_wait.h"

namespace fixora {

int WaitForSocket(my_socket socket, const SocketEvents& wanted, int wait_ms, SocketEvents& found) {
    WSAPOLLFD entry{};
    entry.fd = socket;
    if (wanted.readable) entry.events |= POLLIN;
    if (wanted.writable) entry.events |= POLLOUT;
    if (wanted.urgent) entry.events |= POLLPRI;
    const int ready = ::WSAPoll(&entry, 1, wait_ms);
    found.readable = entry.revents & POLLIN;
    found.writable = entry.revents & POLLOUT;
    found.urgent = entry.revents & POLLPRI;
    found.broken = entry.revents & (POLLERR | POLLHUP);
    return ready;
}

}  // namespace fixora

#endif

#ifdef _WIN32

#include <windows.h>
#include <winsock2.h>

#include "socket_wait.h"

namespace fixora {

// Not WSAPoll: its documentation allows only POLLRDNORM, POLLRDBAND and POLLWRNORM in the
// events and fails on any other flag (POLLPRI named) with WSAEINVAL, and before Windows 10
// version 2004 it did not report a failed connect at all. Wine accepts both. select reports
// a failed non-blocking connect in the exception set, which the client library asks for.
SocketWait WaitForSocket(my_socket socket, const SocketEvents& wanted, int wait_ms,
                         SocketEvents& found) {
    fd_set read_set, write_set, except_set;
    FD_ZERO(&read_set);
    FD_ZERO(&write_set);
    FD_ZERO(&except_set);
    if (wanted.readable) FD_SET(socket, &read_set);
    if (wanted.writable) FD_SET(socket, &write_set);
    if (wanted.urgent) FD_SET(socket, &except_set);
    // select fails with WSAEINVAL when all three sets are empty (its documentation): a
    // wait for the time alone.
    if (!wanted.readable && !wanted.writable && !wanted.urgent) {
        if (wait_ms > 0) Sleep(static_cast<DWORD>(wait_ms));
        return SocketWait::TimedOut;
    }
    timeval timeout{};
    timeout.tv_sec = wait_ms / 1000;
    timeout.tv_usec = (wait_ms % 1000) * 1000;
    // The first argument is ignored; a Winsock 2 select is never interrupted by a signal,
    // and its error is WSAGetLastError()'s, never errno's.
    const int ready =
        ::select(0, &read_set, &write_set, &except_set, wait_ms < 0 ? nullptr : &timeout);
    if (ready == SOCKET_ERROR) return SocketWait::Failed;
    if (ready == 0) return SocketWait::TimedOut;
    found.readable = FD_ISSET(socket, &read_set) != 0;
    found.writable = FD_ISSET(socket, &write_set) != 0;
    found.urgent = FD_ISSET(socket, &except_set) != 0;
    found.broken = false;
    return SocketWait::Ready;
}

// A socket shut down with SD_BOTH fails every later recv and send (WSAESHUTDOWN), which is
// what the library's next step then meets.
void ShutDownSocket(my_socket socket) noexcept {
    if (socket != INVALID_SOCKET) ::shutdown(socket, SD_BOTH);
}

}  // namespace fixora

#endif

#pragma once

#include <mysql.h>

namespace fixora {

// What a socket is waited for, or was found ready for.
struct SocketEvents {
    bool readable = false;
    bool writable = false;
    // Urgent (out-of-band) data; on Windows also a connect that failed.
    bool urgent = false;
    // An error or a hang-up; only ever found, never waited for.
    bool broken = false;
};

// How a wait ended. The system's own error code is of no use to the caller, which hands
// the client library a timeout in every case but an interrupted wait.
enum class SocketWait {
    Ready,        // found tells what the socket became
    TimedOut,     // wait_ms ran out
    Interrupted,  // a signal ended it early (POSIX only)
    Failed,       // the system refused the wait
};

// Waits at most wait_ms for socket to become what wanted asks. Windows waits with select
// (socket_wait_windows.cpp), as the client library itself does there; elsewhere poll waits
// (socket_wait_posix.cpp).
SocketWait WaitForSocket(my_socket socket, const SocketEvents& wanted, int wait_ms,
                         SocketEvents& found);

// Shuts the socket down both ways without closing it, so that the client library's next
// read or write on it fails at once; the library still closes it. Nothing happens to a
// socket that is already closed.
void ShutDownSocket(my_socket socket) noexcept;

}  // namespace fixora

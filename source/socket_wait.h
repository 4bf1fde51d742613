#pragma once

#include <mysql.h>

namespace fixora {

// What a socket is waited for, or was found ready for.
struct SocketEvents {
    bool readable = false;
    bool writable = false;
    // Urgent (out-of-band) data.
    bool urgent = false;
    // An error or a hang-up; only ever found, never waited for.
    bool broken = false;
};

// Waits at most wait_ms for socket to become what wanted asks. The system's answer: above
// 0 with found set, 0 when the wait ran out, below 0 when it failed (errno tells why).
// Windows waits with WSAPoll (socket_wait_windows.cpp), elsewhere poll waits
// (socket_wait_posix.cpp).
int WaitForSocket(my_socket socket, const SocketEvents& wanted, int wait_ms, SocketEvents& found);

}  // namespace fixora

#include "mysql_wait.h"

#include <mysql.h>

#include <algorithm>

#include "socket_wait.h"

namespace fixora {
namespace {

// The longest single wait: the window's messages are handled between two.
constexpr std::chrono::milliseconds kSlice{100};

// Rounds of a call that is being given up: each ends one more of its waits, and a call
// has but a few in a row.
constexpr int kAbandonRounds = 100;

// What the library's status asks of the socket.
SocketEvents Wanted(int status) {
    SocketEvents wanted;
    wanted.readable = status & MYSQL_WAIT_READ;
    wanted.writable = status & MYSQL_WAIT_WRITE;
    wanted.urgent = status & MYSQL_WAIT_EXCEPT;
    return wanted;
}

// What occurred, as the library takes it: an error or a hang-up ends a wait for either
// direction, and the library's next step then meets it.
int Occurred(const SocketEvents& found, int status) {
    int events = 0;
    if (found.readable || found.broken) events |= MYSQL_WAIT_READ;
    if (found.writable || found.broken) events |= MYSQL_WAIT_WRITE;
    if (found.urgent) events |= MYSQL_WAIT_EXCEPT;
    return events & status;
}

}  // namespace

CallEnd AwaitCall(MYSQL* mysql, int& status, const ResumeCall& resume, const CallBounds& bounds,
                  CallbackPulse& pulse) {
    // The end of the call's current wait. The library's own timeout (MYSQL_WAIT_TIMEOUT) is
    // not what bounds it, which may be shorter (LibraryIoTimeoutS): the bounds are kept here.
    MysqlClock::time_point wait_until = MysqlClock::now() + bounds.idle;
    while (status != 0) {
        if (pulse.Failed()) {
            AbandonCall(mysql, status, resume);
            return CallEnd::Stopped;
        }
        const MysqlClock::time_point now = MysqlClock::now();
        // At the same moment as the deadline, the end of the wait counts.
        if (now >= wait_until && wait_until <= bounds.deadline) {
            AbandonCall(mysql, status, resume);
            return CallEnd::Idle;
        }
        if (now >= bounds.deadline) return CallEnd::Late;
        const auto until = std::min(wait_until, bounds.deadline);
        const auto wait_ms =
            std::min(kSlice, std::chrono::ceil<std::chrono::milliseconds>(until - now));
        SocketEvents found;
        const SocketWait ended = WaitForSocket(mysql_get_socket(mysql), Wanted(status),
                                               static_cast<int>(wait_ms.count()), found);
        pulse();
        // Timed out or interrupted: the next round waits for what is left. A system clock
        // coarser than ours may end the wait a moment early, which is not yet the end.
        if (ended == SocketWait::Ready) {
            status = resume(Occurred(found, status));
            wait_until = MysqlClock::now() + bounds.idle;
        } else if (ended == SocketWait::Failed) {
            // A wait the system refuses would be refused again: the call fails instead.
            AbandonCall(mysql, status, resume);
        }
    }
    return CallEnd::Done;
}

void AbandonCall(MYSQL* mysql, int& status, const ResumeCall& resume) {
    if (status == 0) return;
    // First: a read over TLS would otherwise wait out the library's timeout once more,
    // inside the library and without a pulse.
    ShutDownSocket(mysql_get_socket(mysql));
    status = resume(MYSQL_WAIT_TIMEOUT);
    for (int round = 0; status != 0 && round < kAbandonRounds; ++round) {
        status = resume(status & (MYSQL_WAIT_READ | MYSQL_WAIT_WRITE | MYSQL_WAIT_EXCEPT));
    }
}

}  // namespace fixora

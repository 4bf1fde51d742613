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
    // The end of the call's current wait, and whether the library gave it (its connect,
    // read or write timeout, which it then fails the step with) or the bounds did.
    MysqlClock::time_point wait_until{};
    bool library_timeout = false;
    const auto begin_wait = [&] {
        library_timeout = status & MYSQL_WAIT_TIMEOUT;
        wait_until = MysqlClock::now() +
                     (library_timeout ? std::chrono::milliseconds(mysql_get_timeout_value_ms(mysql))
                                      : bounds.idle);
    };
    // The library was last resumed because a wait ran out.
    bool idle = false;
    if (status != 0) begin_wait();
    while (status != 0) {
        if (pulse.Failed()) {
            AbandonCall(mysql, status, resume);
            return CallEnd::Stopped;
        }
        const MysqlClock::time_point now = MysqlClock::now();
        // At the same moment as the deadline, the library's own timeout ends the step.
        if (now >= wait_until && wait_until <= bounds.deadline) {
            idle = true;
            if (!library_timeout) {
                AbandonCall(mysql, status, resume);
                break;
            }
            status = resume(MYSQL_WAIT_TIMEOUT);
            if (status != 0) begin_wait();
            continue;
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
            idle = false;
            status = resume(Occurred(found, status));
            if (status != 0) begin_wait();
        } else if (ended == SocketWait::Failed) {
            // A wait the system refuses would be refused again: the call fails instead.
            AbandonCall(mysql, status, resume);
        }
    }
    return idle ? CallEnd::Idle : CallEnd::Done;
}

void AbandonCall(MYSQL* mysql, int& status, const ResumeCall& resume) {
    if (status == 0) return;
    status = resume(MYSQL_WAIT_TIMEOUT);
    for (int round = 0; status != 0 && round < kAbandonRounds; ++round) {
        ShutDownSocket(mysql_get_socket(mysql));
        status = resume(status & (MYSQL_WAIT_READ | MYSQL_WAIT_WRITE | MYSQL_WAIT_EXCEPT));
    }
}

}  // namespace fixora

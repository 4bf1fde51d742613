#pragma once

#include <chrono>
#include <functional>

#include "pulse.h"

typedef struct st_mysql MYSQL;

namespace fixora {

using MysqlClock = std::chrono::steady_clock;

// How a call of the client library's non-blocking API (MYSQL_OPT_NONBLOCK) ended, or why
// its wait did.
enum class CallEnd {
    Done,     // by itself: it succeeded, or failed with the library's own error
    Idle,     // one of its waits outlasted its bound: it failed as a lost connection
    Late,     // the deadline came first; the call is still under way
    Stopped,  // a pulse threw: the call was given up, its connection with it
};

// The bounds of one call's waits. A wait for the server counts from the last byte that
// came or went, so a long result that streams goes on.
struct CallBounds {
    // Of the whole call; once past it, the call is handed back unfinished (Late).
    MysqlClock::time_point deadline = MysqlClock::time_point::max();
    // Of one wait for the server: the read and write timeout.
    std::chrono::milliseconds idle;
};

// A step of the call: the library's _cont function, given the events that occurred;
// returns what it waits for next, 0 once the call has ended.
using ResumeCall = std::function<int(int events)>;

// Waits for what the call asks (status, from its _start or its last _cont) and resumes it
// until it ends, its wait outlasts the bound or the deadline comes; status is then what
// the call waits for (0 once it has ended). Never waits for more than 100 ms at a time,
// and calls the pulse after every wait, however short: the window's messages flow
// however the server answers. A pulse that throws gives the call up (its exception stays
// in pulse for the caller to raise).
CallEnd AwaitCall(MYSQL* mysql, int& status, const ResumeCall& resume, const CallBounds& bounds,
                  CallbackPulse& pulse);

// Ends a call that is still under way: the connection's socket is shut down, so that the
// library's next read or write fails (a TLS read takes no timeout event), and the library
// is told that its wait timed out. The call then fails with the library's error for a
// lost connection, and the connection is closed.
void AbandonCall(MYSQL* mysql, int& status, const ResumeCall& resume);

}  // namespace fixora

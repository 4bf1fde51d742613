// The writer thread on Linux and other POSIX systems.
#ifndef _WIN32

#include "termination_signals_posix.h"
#include "writer_thread_system.h"

namespace fixora {

std::thread StartWriterThread(std::function<void()> body) {
    // A new thread takes its mask from the thread that starts it, so it never has a moment
    // without them held back.
    const SignalsHeldBack held;
    return std::thread(std::move(body));
}

// A descriptor has no such order: the file's calls may come from either thread.
const bool kFileCallsAfterJoin = false;

BlockedIoCancel::~BlockedIoCancel() = default;
void BlockedIoCancel::Attach() {}
// A write to a local disk ends by itself; one to a share that stopped answering ends when
// the share's mount gives up (a soft mount) and not before: no signal shortens it there.
void BlockedIoCancel::Cancel() noexcept {}

}  // namespace fixora

#endif  // _WIN32

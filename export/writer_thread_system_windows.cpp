// The writer thread on Windows.
#ifdef _WIN32

#include <windows.h>

#include "writer_thread_system.h"

namespace fixora {

std::thread StartWriterThread(std::function<void()> body) { return std::thread(std::move(body)); }

const bool kFileCallsAfterJoin = true;

BlockedIoCancel::~BlockedIoCancel() {
    if (void* thread = thread_.load()) CloseHandle(static_cast<HANDLE>(thread));
}

void BlockedIoCancel::Attach() {
    // CancelSynchronousIo needs a handle of the thread with THREAD_TERMINATE access.
    // Without one the stop waits until the write returns by itself.
    const HANDLE thread = OpenThread(THREAD_TERMINATE, FALSE, GetCurrentThreadId());
    if (thread) thread_.store(thread);
}

void BlockedIoCancel::Cancel() noexcept {
    // The write or flush then fails with ERROR_OPERATION_ABORTED; with none in progress
    // the call fails with ERROR_NOT_FOUND and changes nothing. Wine's CancelSynchronousIo
    // may not end every blocked call as Windows does.
    if (void* thread = thread_.load()) CancelSynchronousIo(static_cast<HANDLE>(thread));
}

}  // namespace fixora

#endif  // _WIN32

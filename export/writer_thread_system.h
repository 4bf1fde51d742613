#pragma once

// What the import file's writer thread needs of the system (writer_thread_system_posix.cpp,
// writer_thread_system_windows.cpp).
#include <atomic>
#include <functional>
#include <thread>

namespace fixora {

// Starts body in a thread of its own. On POSIX it starts with the termination signals
// held back, for good: they reach the window's thread, whose handler removes a named
// temporary file, never this one.
std::thread StartWriterThread(std::function<void()> body);

// Whether the window's thread may call on the file only once the writer thread has ended.
// On Windows a handle opened for synchronous I/O serialises its calls: a rename through it
// would wait behind a write that is still blocked (Wine does not show that).
extern const bool kFileCallsAfterJoin;

// Ends a write or flush that a thread is blocked in, where the system can (Windows:
// CancelSynchronousIo); elsewhere the thread ends once the call returns.
class BlockedIoCancel {
  public:
    BlockedIoCancel() = default;
    ~BlockedIoCancel();
    BlockedIoCancel(const BlockedIoCancel&) = delete;
    BlockedIoCancel& operator=(const BlockedIoCancel&) = delete;

    // Called in the thread whose I/O may be cancelled, before its first call.
    void Attach();
    // From another thread: ends the I/O in progress in the attached thread, if any.
    void Cancel() noexcept;

  private:
    std::atomic<void*> thread_{nullptr};
};

}  // namespace fixora

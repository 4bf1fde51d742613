#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "import_sink.h"
#include "pulse.h"
#include "writer_thread_system.h"

namespace fixora {

// The import file written beside the read and the formatting: a thread of its own writes
// the blocks that the export hands over, with a few at most waiting for it, so that
// memory stays flat, and then flushes the file. The databases, the conversions and the
// window stay on the window's thread, which alone calls the pulse (it handles the
// window's messages). Each wait of the window's thread here is timed and pulses: for
// room in a full queue (a slow or vanished share), for the flush and for the thread's end.
//
// A write error is built in the writer thread, where errno and GetLastError belong, and
// thrown in the window's thread at its next block or at the commit; the thread writes
// nothing more. Without a commit (a read error, a bad value, a stop), the thread stops
// after the block in hand, on Windows also in the middle of a blocked write, and the file
// is left to its owner, which discards it.
// The file outlives this.
class ImportWriterThread final : public ImportSink {
  public:
    ImportWriterThread(StagedSink& file, PulseFunction pulse);
    ~ImportWriterThread() override;
    ImportWriterThread(const ImportWriterThread&) = delete;
    ImportWriterThread& operator=(const ImportWriterThread&) = delete;

    // A copy of the bytes into a block of their own.
    void Write(const char* data, std::size_t size) override;
    // The block in the queue; the pulse is called once per block.
    ImportBlock Exchange(ImportBlock full) override;
    // Everything written and flushed, the thread ended, the file in place. A stop asked for
    // before the file takes its name keeps the earlier file; one asked for while the name
    // itself is synced comes too late for that and is thrown once the sync is done.
    void Commit() override;

  private:
    // Blocks waiting for the writer at most: with the one it writes and the one being
    // filled, what the export holds of the file.
    static constexpr std::size_t kQueued = 4;

    enum class Step { None, Flush, SyncFolder };

    void Run();
    // Waits, pulsing, until ready() holds under the lock.
    template <typename Ready>
    void Await(std::unique_lock<std::mutex>& lock, Ready ready);
    // Runs a step in the writer thread after the blocks queued; throws its failure.
    void RunStep(Step step);
    // The thread ended and joined; a pulse's exception is kept in *kept, when given.
    void Finish(std::exception_ptr* kept);
    void ThrowIfFailed();

    StagedSink& file_;
    const PulseFunction pulse_;

    std::mutex mutex_;
    std::condition_variable to_writer_;
    std::condition_variable to_window_;
    std::deque<ImportBlock> full_;    // waiting to be written
    std::vector<ImportBlock> empty_;  // written, to be filled again
    Step step_ = Step::None;          // to run once the queue is written
    bool no_more_ = false;            // nothing more will come: the thread ends
    bool stop_ = false;               // ends at once, the queue dropped
    bool ended_ = false;              // the thread's body has returned
    std::exception_ptr failed_;       // what the writer thread threw
    BlockedIoCancel cancel_;
    std::thread thread_;
};

}  // namespace fixora

#include "import_writer_thread.h"

#include <chrono>
#include <cstring>
#include <utility>

namespace fixora {
namespace {

// Each wait of the window's thread lasts at most this long before the next pulse.
constexpr auto kPulseEvery = std::chrono::milliseconds(50);

}  // namespace

ImportWriterThread::ImportWriterThread(StagedSink& file, PulseFunction pulse)
    : file_(file), pulse_(std::move(pulse)) {
    thread_ = StartWriterThread([this] { Run(); });
}

ImportWriterThread::~ImportWriterThread() {
    if (!thread_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    to_writer_.notify_one();
    std::exception_ptr ignored;
    Finish(&ignored);
}

void ImportWriterThread::Run() {
    cancel_.Attach();
    std::unique_lock lock(mutex_);
    for (;;) {
        to_writer_.wait(
            lock, [this] { return stop_ || !full_.empty() || step_ != Step::None || no_more_; });
        if (stop_) break;
        try {
            if (!full_.empty()) {
                ImportBlock block = std::move(full_.front());
                full_.pop_front();
                lock.unlock();
                file_.Write(block.bytes.get(), block.size);
                block.size = 0;
                lock.lock();
                empty_.push_back(std::move(block));
            } else if (step_ != Step::None) {
                const Step step = step_;
                lock.unlock();
                if (step == Step::Flush) file_.Flush();
                if (step == Step::SyncFolder) file_.SyncFolder();
                lock.lock();
                step_ = Step::None;
            } else {
                break;  // no more to come
            }
        } catch (...) {
            // Built here, thrown in the window's thread; nothing more is written.
            if (!lock.owns_lock()) lock.lock();
            failed_ = std::current_exception();
            break;
        }
        to_window_.notify_one();
    }
    full_.clear();
    ended_ = true;
    lock.unlock();
    to_window_.notify_one();
}

template <typename Ready>
void ImportWriterThread::Await(std::unique_lock<std::mutex>& lock, Ready ready) {
    while (!to_window_.wait_for(lock, kPulseEvery, ready)) {
        lock.unlock();
        if (pulse_) pulse_();
        lock.lock();
    }
}

void ImportWriterThread::ThrowIfFailed() {
    if (failed_) std::rethrow_exception(failed_);
}

ImportBlock ImportWriterThread::Exchange(ImportBlock full) {
    if (pulse_) pulse_();
    std::unique_lock lock(mutex_);
    Await(lock, [this] { return failed_ || ended_ || full_.size() < kQueued; });
    ThrowIfFailed();
    full_.push_back(std::move(full));
    ImportBlock next;
    if (!empty_.empty()) {
        next = std::move(empty_.back());
        empty_.pop_back();
    }
    lock.unlock();
    to_writer_.notify_one();
    return next;
}

void ImportWriterThread::Write(const char* data, std::size_t size) {
    if (size == 0) return;
    ImportBlock block{std::make_unique_for_overwrite<char[]>(size), size, size};
    std::memcpy(block.bytes.get(), data, size);
    Exchange(std::move(block));
}

void ImportWriterThread::RunStep(Step step) {
    std::unique_lock lock(mutex_);
    step_ = step;
    to_writer_.notify_one();
    Await(lock, [this] { return failed_ || ended_ || (full_.empty() && step_ == Step::None); });
    ThrowIfFailed();
}

void ImportWriterThread::Finish(std::exception_ptr* kept) {
    if (!thread_.joinable()) return;
    std::unique_lock lock(mutex_);
    no_more_ = true;
    to_writer_.notify_one();
    const bool stopping = stop_;
    while (!to_window_.wait_for(lock, kPulseEvery, [this] { return ended_; })) {
        lock.unlock();
        // Again each time: a write that had not yet begun at the last call may block now.
        if (stopping) cancel_.Cancel();
        try {
            if (pulse_) pulse_();
        } catch (...) {
            if (!kept) throw;
            if (!*kept) *kept = std::current_exception();
        }
        lock.lock();
    }
    lock.unlock();
    thread_.join();
}

void ImportWriterThread::Commit() {
    RunStep(Step::Flush);
    if (kFileCallsAfterJoin) Finish(nullptr);
    // The last moment at which a stop keeps the earlier file.
    if (pulse_) pulse_();
    file_.TakeName(pulse_);
    std::exception_ptr late_stop;
    if (thread_.joinable()) {
        std::unique_lock lock(mutex_);
        step_ = Step::SyncFolder;
        to_writer_.notify_one();
        lock.unlock();
        Finish(&late_stop);
    } else {
        file_.SyncFolder();
    }
    ThrowIfFailed();
    if (late_stop) std::rethrow_exception(late_stop);
}

}  // namespace fixora

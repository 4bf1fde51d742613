// The import file's writer thread with a stand-in for the file: the same bytes in the
// same order, the file's calls in the writer thread and the name taken in the window's,
// the pulse only in the window's thread and never more than 250 ms apart while the file
// is slow, and a write error, a failed flush or a stop that leaves the name untouched.
#include "import_writer_thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "errors.h"
#include "import_writer.h"

namespace fixora {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// The file: keeps the bytes, and in which thread each call came; slow or failing where
// a case says.
class StandInFile final : public StagedSink {
  public:
    int fail_at_write = 0;  // the write that fails (1 the first), none at 0
    bool fail_flush = false;
    milliseconds write_delay{0};
    milliseconds flush_delay{0};
    std::atomic<bool> flushing{false};

    void Write(const char* data, std::size_t size) override {
        Note(write_thread_);
        ++writes_;
        if (writes_ == fail_at_write) {
            // As a write(2) fails: errno is this thread's own.
            errno = ENOSPC;
            throw FileError(std::string("zapis ") + std::to_string(writes_.load()) + ": " +
                            std::strerror(errno));
        }
        std::this_thread::sleep_for(write_delay);
        bytes_.append(data, size);
    }
    void Flush() override {
        Note(flush_thread_);
        flushing = true;
        std::this_thread::sleep_for(flush_delay);
        if (fail_flush) throw FileError("fsync");
        flushed_ = true;
    }
    void TakeName(const PulseFunction&) override {
        Note(name_thread_);
        named_ = true;
    }
    void SyncFolder() noexcept override {}

    // Read once the writer thread has ended.
    const std::string& bytes() const { return bytes_; }
    int writes() const { return writes_; }
    bool flushed() const { return flushed_; }
    bool named() const { return named_; }
    std::thread::id write_thread() const { return write_thread_; }
    std::thread::id flush_thread() const { return flush_thread_; }
    std::thread::id name_thread() const { return name_thread_; }

  private:
    static void Note(std::thread::id& where) { where = std::this_thread::get_id(); }
    std::string bytes_;
    std::atomic<int> writes_{0};
    bool flushed_ = false;
    bool named_ = false;
    std::thread::id write_thread_, flush_thread_, name_thread_;
};

// The window's pulse: counts its calls, notes the longest gap and whether any came from
// another thread, and stops the action once stop(calls) holds.
class WindowPulse {
  public:
    explicit WindowPulse(std::function<bool(int)> stop = [](int) { return false; })
        : stop_(std::move(stop)) {}
    PulseFunction function() {
        return [this] {
            const auto now = Clock::now();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
            if (std::this_thread::get_id() != window_) elsewhere_ = true;
            if (stop_(++calls_) && !stopped_) {
                stopped_ = true;
                throw ActionStopped();
            }
        };
    }
    // From the last call to now, the end of the action.
    milliseconds longest_gap() const {
        return std::chrono::duration_cast<milliseconds>(std::max(longest_, Clock::now() - last_));
    }
    int calls() const { return calls_; }
    bool elsewhere() const { return elsewhere_; }

  private:
    std::function<bool(int)> stop_;
    bool stopped_ = false;
    int calls_ = 0;
    bool elsewhere_ = false;
    std::thread::id window_ = std::this_thread::get_id();
    Clock::time_point last_ = Clock::now();
    Clock::duration longest_{};
};

// blocks MiB of numbered lines and a last short piece, as the export writes them; the
// bytes expected.
std::string WriteLines(ImportWriter& writer, int blocks) {
    std::string expected;
    const int lines = blocks * (1 << 20) / 64 + 7;
    for (int i = 0; i < lines; ++i) {
        std::string text = "<line>" + std::to_string(i) + "</line>";
        text.resize(58, 'x');  // 64 bytes a line: a block is 16384 lines
        writer.Line(4, text);
        expected += "    " + text + "\r\n";
    }
    return expected;
}

TEST(ImportWriterThreadTest, WritesTheSameBytesInTheWriterThreadAndNamesInTheWindows) {
    StandInFile file;
    WindowPulse pulse;
    std::string expected;
    {
        ImportWriterThread thread(file, pulse.function());
        ImportWriter writer(thread);
        expected = WriteLines(writer, 12);
        writer.Commit();
    }
    EXPECT_TRUE(file.bytes() == expected);
    EXPECT_GE(file.writes(), 12);
    EXPECT_TRUE(file.flushed());
    EXPECT_TRUE(file.named());
    EXPECT_NE(file.write_thread(), std::this_thread::get_id());
    EXPECT_EQ(file.flush_thread(), file.write_thread());
    EXPECT_EQ(file.name_thread(), std::this_thread::get_id());
    EXPECT_FALSE(pulse.elsewhere());
    // Once a block at least.
    EXPECT_GE(pulse.calls(), 12);
}

// A slow share: each block takes 250 ms, the flush 600 ms. The window still answers.
TEST(ImportWriterThreadTest, PulsesWhileTheFileIsSlow) {
    StandInFile file;
    file.write_delay = milliseconds(250);
    file.flush_delay = milliseconds(600);
    WindowPulse pulse;
    {
        ImportWriterThread thread(file, pulse.function());
        ImportWriter writer(thread);
        const std::string expected = WriteLines(writer, 5);
        writer.Commit();
        EXPECT_TRUE(file.bytes() == expected);
    }
    EXPECT_TRUE(file.named());
    EXPECT_FALSE(pulse.elsewhere());
    EXPECT_LE(pulse.longest_gap(), milliseconds(250));
}

struct WriteErrorCase {
    const char* name;
    int fail_at_write;  // of the 9 writes of 8 MiB and a piece
    bool fail_flush;
};

void PrintTo(const WriteErrorCase& c, std::ostream* os) { *os << c.name; }

class WriteErrorTest : public ::testing::TestWithParam<WriteErrorCase> {};

// The error reaches the window's thread with the writer thread's own text, nothing more is
// written after it, and the file never takes the name.
TEST_P(WriteErrorTest, StopsTheExportWithTheWritersTextAndNoName) {
    StandInFile file;
    file.fail_at_write = GetParam().fail_at_write;
    file.fail_flush = GetParam().fail_flush;
    WindowPulse pulse;
    std::string what;
    {
        ImportWriterThread thread(file, pulse.function());
        ImportWriter writer(thread);
        try {
            WriteLines(writer, 8);
            writer.Commit();
        } catch (const FileError& error) {
            what = error.what();
        }
    }
    if (GetParam().fail_flush) {
        EXPECT_EQ(what, "fsync");
    } else {
        EXPECT_EQ(what, "zapis " + std::to_string(GetParam().fail_at_write) + ": " +
                            std::strerror(ENOSPC));
        EXPECT_EQ(file.writes(), GetParam().fail_at_write);
        EXPECT_FALSE(file.flushed());
    }
    EXPECT_FALSE(file.named());
    EXPECT_FALSE(pulse.elsewhere());
}

INSTANTIATE_TEST_SUITE_P(Stages, WriteErrorTest,
                         ::testing::Values(WriteErrorCase{"FirstBlock", 1, false},
                                           WriteErrorCase{"MiddleBlock", 5, false},
                                           WriteErrorCase{"LastBlock", 9, false},
                                           WriteErrorCase{"Flush", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StopCase {
    const char* name;
    bool in_flush;  // at the pulse after the flush began; otherwise at the 8th
    milliseconds write_delay;
    milliseconds flush_delay;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopTest : public ::testing::TestWithParam<StopCase> {};

// A stop while the queue is full or while the file is flushed: the stop reaches the
// caller, the writer thread has ended when the sink is gone (the window kept answering
// meanwhile), and the file never takes the name.
TEST_P(StopTest, EndsTheWriterAndLeavesTheNameUntouched) {
    StandInFile file;
    file.write_delay = GetParam().write_delay;
    file.flush_delay = GetParam().flush_delay;
    WindowPulse pulse(
        [&](int calls) { return GetParam().in_flush ? file.flushing.load() : calls == 8; });
    bool stopped = false;
    {
        ImportWriterThread thread(file, pulse.function());
        ImportWriter writer(thread);
        try {
            WriteLines(writer, 8);
            writer.Commit();
        } catch (const ActionStopped&) {
            stopped = true;
        }
    }
    EXPECT_TRUE(stopped);
    EXPECT_EQ(file.flushing.load(), GetParam().in_flush);
    EXPECT_FALSE(file.named());
    EXPECT_FALSE(pulse.elsewhere());
    EXPECT_LE(pulse.longest_gap(), milliseconds(250));
}

INSTANTIATE_TEST_SUITE_P(
    Moments, StopTest,
    ::testing::Values(StopCase{"FullQueue", false, milliseconds(200), milliseconds(0)},
                      StopCase{"Flush", true, milliseconds(0), milliseconds(800)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fixora

// The replacement's retries on Windows, while another program holds the earlier file for a
// moment without delete sharing: the window's pulse keeps coming in the pauses, and a stop
// there keeps the earlier file and leaves no temporary file.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "errors.h"
#include "export_run.h"
#include "file_replacement.h"
#include "files.h"
#include "temporary_folder.h"

namespace fixora {
namespace {

using Clock = std::chrono::steady_clock;

// The earlier file held open without FILE_SHARE_DELETE for hold_ms from now.
class Holder {
  public:
    Holder(const std::string& path, DWORD hold_ms)
        : handle_(CreateFileW(test::NativePath(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {
        if (handle_ == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot hold " + path);
        release_ = std::thread([this, hold_ms] {
            Sleep(hold_ms);
            CloseHandle(handle_);
        });
    }
    ~Holder() { release_.join(); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

  private:
    HANDLE handle_;
    std::thread release_;
};

struct PulseCase {
    const char* name;
    bool stop;  // the operator stops at the third pulse
};

void PrintTo(const PulseCase& c, std::ostream* os) { *os << c.name; }

class ReplacementPulseTest : public ::testing::TestWithParam<PulseCase> {};

TEST_P(ReplacementPulseTest, PulsesInTheRetriesAndAStopKeepsTheEarlierFile) {
    const test::TempDir work;
    const std::string target = work / kImportFileName;
    test::WriteFile(target, "earlier");
    FileReplacement file(target);
    file.Write("new", 3);
    file.Flush();
    int calls = 0;
    auto last = Clock::now();
    Clock::duration longest{};
    const PulseFunction pulse = [&] {
        const auto now = Clock::now();
        longest = std::max(longest, now - last);
        last = now;
        if (++calls == 3 && GetParam().stop) throw ActionStopped();
    };
    bool stopped = false;
    {
        const Holder scanner(target, 900);
        try {
            file.TakeName(pulse);
        } catch (const ActionStopped&) {
            stopped = true;
        }
    }
    EXPECT_EQ(stopped, GetParam().stop);
    EXPECT_GE(calls, 3);
    EXPECT_LE(std::chrono::duration_cast<std::chrono::milliseconds>(longest).count(), 250);
    EXPECT_EQ(test::ReadFile(target), GetParam().stop ? "earlier" : "new");
    EXPECT_EQ(work.List(), std::vector<std::string>{kImportFileName});
}

INSTANTIATE_TEST_SUITE_P(Windows, ReplacementPulseTest,
                         ::testing::Values(PulseCase{"Replaced", false},
                                           PulseCase{"Stopped", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fixora

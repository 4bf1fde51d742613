#pragma once

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "errors.h"
#include "pulse.h"

namespace fixora::test {

// The window's pulse as a test sees it: when the action called it, and a stop that the
// operator asks for after some time (the pulse then throws ActionStopped, as the window's
// does). One action at a time, from its Start() to its End().
class PulseLog {
  public:
    using Clock = std::chrono::steady_clock;

    // The pulse to hand to Source::SetPulse; valid while this log lives.
    PulseFunction Function() {
        return [this] {
            const Clock::time_point now = Clock::now();
            times_.push_back(now);
            if (stop_after_ && now - started_ >= *stop_after_) throw ActionStopped();
        };
    }
    // The pulse throws from the first call after this long into the action.
    void StopAfter(Clock::duration after) { stop_after_ = after; }

    void Start() {
        times_.clear();
        started_ = Clock::now();
    }
    void End() { ended_ = Clock::now(); }

    // The longest time without a pulse between Start() and End().
    Clock::duration LongestGap() const {
        Clock::duration longest{};
        Clock::time_point last = started_;
        for (const Clock::time_point time : times_) {
            longest = std::max(longest, time - last);
            last = time;
        }
        return std::max(longest, ended_ - last);
    }
    std::chrono::milliseconds LongestGapMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(LongestGap());
    }
    Clock::duration Length() const { return ended_ - started_; }
    std::size_t Count() const { return times_.size(); }

  private:
    std::vector<Clock::time_point> times_;
    Clock::time_point started_ = Clock::now();
    Clock::time_point ended_ = started_;
    std::optional<Clock::duration> stop_after_;
};

// The bound on the time between two pulses of an action: well within the 5 s after which
// Windows calls a window "not responding", and smooth enough for its repaints.
inline constexpr std::chrono::milliseconds kLongestPulseGap{250};

}  // namespace fixora::test

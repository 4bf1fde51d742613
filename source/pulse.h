#pragma once

#include <exception>
#include <functional>
#include <utility>

namespace fixora {

// Called by an action that runs in the window's own thread ("Polącz", "Dalej") from every
// wait and read that may last (a connect, a statement, a busy database, a block of the
// file, the file's commit), often: the window handles its messages there, at most every
// 100 ms, and costs a clock reading otherwise. It may throw (ActionStopped, errors.h) when
// the operator asked to stop the action.
using PulseFunction = std::function<void()>;

// The pulse called from inside a C library's callback (SQLite's busy and progress
// handlers, a wait of Connector/C's), through which no exception may pass: the first one
// is kept, the C code is told to give up, and the project's code raises it once control
// is back.
class CallbackPulse {
  public:
    CallbackPulse() = default;
    explicit CallbackPulse(PulseFunction pulse) : pulse_(std::move(pulse)) {}

    // Calls the pulse; false once a pulse has thrown.
    bool operator()() noexcept {
        if (pending_) return false;
        if (!pulse_) return true;
        try {
            pulse_();
            return true;
        } catch (...) {
            pending_ = std::current_exception();
            return false;
        }
    }
    bool Failed() const noexcept { return pending_ != nullptr; }
    // Throws what a pulse threw, if one did, and forgets it.
    void RethrowPending() {
        if (pending_) std::rethrow_exception(std::exchange(pending_, nullptr));
    }

  private:
    PulseFunction pulse_;
    std::exception_ptr pending_;
};

}  // namespace fixora

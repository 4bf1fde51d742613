#pragma once

// The signals that end the program, and holding them back in one thread (POSIX).
#include <pthread.h>

#include <array>
#include <csignal>

namespace fixora {

// The signals that end the program by default and that an operator, a terminal, a
// closed log reader, a timer or a resource limit sends. SIGKILL cannot be caught: only
// a file without a name survives it. One that the program ignores stays ignored (the
// programs ignore SIGXFSZ, so that a file-size limit ends in a file error).
inline constexpr std::array kTerminationSignals = {SIGTERM,   SIGINT,  SIGHUP,  SIGPIPE,
                                                   SIGQUIT,   SIGALRM, SIGUSR1, SIGUSR2,
                                                   SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ};

// Holds back the termination signals in the calling thread only (each thread has its
// own mask), so that none comes between a step and the bookkeeping for it. A thread
// started meanwhile inherits the mask: it never runs their handlers.
class SignalsHeldBack {
  public:
    SignalsHeldBack() {
        sigset_t held;
        ::sigemptyset(&held);
        for (const int signal : kTerminationSignals) ::sigaddset(&held, signal);
        ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    ~SignalsHeldBack() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeldBack(const SignalsHeldBack&) = delete;
    SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

  private:
    sigset_t previous_;
};

}  // namespace fixora

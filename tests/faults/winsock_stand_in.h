#pragma once

// Winsock as Microsoft documents it where Wine is kinder (winsock_stand_in_windows.cpp).
// It takes the place of WSAPoll and select for every caller in the test program, the
// client library's own calls excepted (those are the DLL's).
namespace fixora::faults {

enum class WinsockStandIn {
    Off,          // Wine's own calls
    Documented,   // WSAPoll refuses any event but POLLRDNORM, POLLRDBAND, POLLWRNORM (WSAEINVAL)
    EarlyWakeup,  // a wait that times out ends 20 ms early, as a coarse system timer may
};

// For the rest of the test program, or until the next call.
void UseWinsockStandIn(WinsockStandIn stand_in);

// Sets one for a scope.
class ScopedWinsockStandIn {
  public:
    explicit ScopedWinsockStandIn(WinsockStandIn stand_in) { UseWinsockStandIn(stand_in); }
    ~ScopedWinsockStandIn() { UseWinsockStandIn(WinsockStandIn::Off); }
    ScopedWinsockStandIn(const ScopedWinsockStandIn&) = delete;
    ScopedWinsockStandIn& operator=(const ScopedWinsockStandIn&) = delete;
};

}  // namespace fixora::faults

// A program's calls of an imported function go to the import library's thunk or through
// its import pointer, __imp_<name>. Defined here, they are taken in place of the import
// library's, so that the project's own calls of WSAPoll and select come to the stand-in.
#include <winsock2.h>

#include <algorithm>
#include <atomic>

#include "winsock_stand_in.h"

namespace fixora::faults {
namespace {

std::atomic<WinsockStandIn> current{WinsockStandIn::Off};

template <typename Function>
Function Real(const char* name) {
    static const HMODULE winsock = LoadLibraryW(L"ws2_32.dll");
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(winsock, name)));
}

using PollFunction = int(WSAAPI*)(LPWSAPOLLFD, ULONG, INT);
using SelectFunction = int(WSAAPI*)(int, fd_set*, fd_set*, fd_set*, const timeval*);

int WSAAPI StandInPoll(LPWSAPOLLFD entries, ULONG count, INT timeout_ms) {
    static const auto real = Real<PollFunction>("WSAPoll");
    const WinsockStandIn stand_in = current;
    if (stand_in == WinsockStandIn::Documented) {
        for (ULONG i = 0; i < count; ++i) {
            if (entries[i].events & ~(POLLRDNORM | POLLRDBAND | POLLWRNORM)) {
                WSASetLastError(WSAEINVAL);
                return SOCKET_ERROR;
            }
        }
    }
    if (stand_in == WinsockStandIn::EarlyWakeup && timeout_ms > 0)
        return real(entries, count, std::max(timeout_ms - 20, 0));
    return real(entries, count, timeout_ms);
}

int WSAAPI StandInSelect(int ignored, fd_set* read_set, fd_set* write_set, fd_set* except_set,
                         const timeval* timeout) {
    static const auto real = Real<SelectFunction>("select");
    if (current != WinsockStandIn::EarlyWakeup || !timeout)
        return real(ignored, read_set, write_set, except_set, timeout);
    long long us = timeout->tv_sec * 1000000LL + timeout->tv_usec - 20000;
    us = std::max(us, 0LL);
    const timeval early{static_cast<long>(us / 1000000), static_cast<long>(us % 1000000)};
    return real(ignored, read_set, write_set, except_set, &early);
}

}  // namespace

void UseWinsockStandIn(WinsockStandIn stand_in) { current = stand_in; }

}  // namespace fixora::faults

// MinGW's winsock2.h declares WSAPoll without dllimport and select with it: callers
// reach the one by its name, the other by its import pointer. Both ways are taken here,
// so that the import library's member for WSAPoll is never linked.
extern "C" {
int WSAAPI WSAPoll(LPWSAPOLLFD entries, ULONG count, INT timeout_ms) {
    return fixora::faults::StandInPoll(entries, count, timeout_ms);
}
// NOLINTBEGIN(bugprone-reserved-identifier)
decltype(&WSAPoll) __imp_WSAPoll = WSAPoll;
decltype(&fixora::faults::StandInSelect) __imp_select = fixora::faults::StandInSelect;
// NOLINTEND(bugprone-reserved-identifier)
}

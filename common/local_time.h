#pragma once

#include <ctime>

namespace fixora {

// when as the calendar and clock of this machine's time zone. The C library's own
// localtime shares one result among threads; each system has its own safe form
// (local_time_posix.cpp, local_time_windows.cpp).
std::tm LocalTime(std::time_t when);

}  // namespace fixora

#pragma once

#include <ctime>
#include <string>

namespace fixora {

// when as the calendar and clock of this machine's time zone. The C library's own
// localtime shares one result among threads; each system has its own safe form
// (local_time_posix.cpp, local_time_windows.cpp).
std::tm LocalTime(std::time_t when);

// When the file path was last written, as the calendar and clock of this machine's time
// zone on that date (its own daylight-saving offset, not today's); false when the system
// cannot tell.
bool LastWrittenLocally(const std::string& path, std::tm& local);

}  // namespace fixora

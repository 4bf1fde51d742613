#ifdef _WIN32

#include <windows.h>

#include "file_access.h"
#include "local_time.h"

namespace fixora {

std::tm LocalTime(std::time_t when) {
    std::tm local{};
    localtime_s(&local, &when);
    return local;
}

// The file system keeps the time in UTC. The C runtime's _wstat (and std::filesystem's
// last_write_time, built on it) converts it with today's daylight-saving offset
// (Microsoft's KB Q190315): an hour off for a file of the other season, the day too near
// midnight. Here the zone's rules for the file's own year and date convert it.
bool LastWrittenLocally(const std::string& path, std::tm& local) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(NativePath(path).c_str(), GetFileExInfoStandard, &data)) {
        return false;
    }
    SYSTEMTIME utc;
    SYSTEMTIME here;
    TIME_ZONE_INFORMATION zone;
    if (!FileTimeToSystemTime(&data.ftLastWriteTime, &utc) ||
        !GetTimeZoneInformationForYear(utc.wYear, nullptr, &zone) ||
        !SystemTimeToTzSpecificLocalTime(&zone, &utc, &here)) {
        return false;
    }
    local = std::tm{};
    local.tm_year = here.wYear - 1900;
    local.tm_mon = here.wMonth - 1;
    local.tm_mday = here.wDay;
    local.tm_hour = here.wHour;
    local.tm_min = here.wMinute;
    local.tm_sec = here.wSecond;
    local.tm_wday = here.wDayOfWeek;
    local.tm_isdst = -1;
    return true;
}

}  // namespace fixora

#endif

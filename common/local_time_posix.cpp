#ifndef _WIN32

#include <sys/stat.h>

#include "file_access.h"
#include "local_time.h"

namespace fixora {

std::tm LocalTime(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return local;
}

bool LastWrittenLocally(const std::string& path, std::tm& local) {
    struct stat status {};
    if (stat(NativePath(path).c_str(), &status) != 0) return false;
    local = LocalTime(status.st_mtime);
    return true;
}

}  // namespace fixora

#endif

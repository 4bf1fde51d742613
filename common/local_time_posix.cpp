#ifndef _WIN32

#include "local_time.h"

namespace fixora {

std::tm LocalTime(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return local;
}

}  // namespace fixora

#endif

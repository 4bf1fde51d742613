#ifdef _WIN32

#include "local_time.h"

namespace fixora {

std::tm LocalTime(std::time_t when) {
    std::tm local{};
    localtime_s(&local, &when);
    return local;
}

}  // namespace fixora

#endif

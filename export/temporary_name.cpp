#include "temporary_name.h"

#include <cstdint>
#include <random>

namespace fixora {

std::string RandomNameBeside(const std::string& path) {
    static std::random_device source;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name = path + ".";
    for (int word = 0; word < 2; ++word) {
        std::uint32_t bits = source();
        for (int i = 0; i < 8; ++i, bits >>= 4) name += kHex[bits & 15];
    }
    return name + ".part";
}

}  // namespace fixora

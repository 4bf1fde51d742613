#include "random_hex.h"

#include <cstdint>
#include <random>

namespace fixora {

std::string RandomHex64() {
    static std::random_device source;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string digits;
    for (int word = 0; word < 2; ++word) {
        std::uint32_t bits = source();
        for (int i = 0; i < 8; ++i, bits >>= 4) digits += kHex[bits & 15];
    }
    return digits;
}

}  // namespace fixora

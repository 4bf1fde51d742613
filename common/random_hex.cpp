#include "random_hex.h"

#include <cstdint>
#include <random>

#include "hex_digits.h"

namespace fixora {

std::string RandomHex64() {
    static std::random_device source;
    std::string digits;
    for (int word = 0; word < 2; ++word) {
        std::uint32_t bits = source();
        for (int i = 0; i < 8; ++i, bits >>= 4) digits += kHexDigits[bits & 15];
    }
    return digits;
}

}  // namespace fixora

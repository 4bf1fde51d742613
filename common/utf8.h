#pragma once

#include <cstddef>

namespace fixora {

struct Utf8Sequence {
    std::size_t length;  // bytes taken: the whole sequence, or the maximal invalid subpart
    bool valid;
};

// Reads the sequence starting with a byte >= 0x80. The allowed range of the
// second byte depends on the lead byte; that is what rules out overlong forms,
// surrogates and code points above U+10FFFF.
inline Utf8Sequence readUtf8(const unsigned char* p, std::size_t avail) {
    const unsigned b0 = p[0];
    std::size_t trail;
    unsigned lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        trail = 1;
    } else if (b0 == 0xE0) {
        trail = 2, lo = 0xA0;
    } else if (b0 == 0xED) {
        trail = 2, hi = 0x9F;
    } else if (b0 >= 0xE1 && b0 <= 0xEF) {
        trail = 2;
    } else if (b0 == 0xF0) {
        trail = 3, lo = 0x90;
    } else if (b0 == 0xF4) {
        trail = 3, hi = 0x8F;
    } else if (b0 >= 0xF1 && b0 <= 0xF3) {
        trail = 3;
    } else {
        return {1, false};  // continuation byte, C0, C1 or F5..FF
    }
    for (std::size_t k = 1; k <= trail; ++k) {
        if (k >= avail || p[k] < lo || p[k] > hi) return {k, false};
        lo = 0x80, hi = 0xBF;
    }
    return {trail + 1, true};
}

}  // namespace fixora

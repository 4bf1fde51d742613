#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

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

// ---- the fast scan ----------------------------------------------------------
// Every text value of an export passes here, and nearly all are ASCII: their bytes are
// tested eight at a time, never byte by byte.

// sizeof(Word) bytes from p as one word, in the machine's order: only their high bits
// (or, in the escaping of the import file, whole bytes) are asked.
template <typename Word = std::uint64_t>
inline Word LoadWord(const unsigned char* p) {
    Word word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

inline constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// Of a word of high bits, loaded as LoadWord does, the place of the first byte in memory
// that has its bit.
inline std::size_t FirstHighByte(std::uint64_t high) {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<std::size_t>(std::countr_zero(high)) / 8;
    } else {
        return static_cast<std::size_t>(std::countl_zero(high)) / 8;
    }
}

// Whether the size bytes at s are all ASCII; a rest shorter than a word is tested by
// loads that overlap.
inline bool IsAscii(const unsigned char* s, std::size_t size) {
    using Word = std::uint64_t;
    if (size >= sizeof(Word)) {
        Word high = 0;
        for (std::size_t i = 0; i + sizeof(Word) < size; i += sizeof(Word)) high |= LoadWord(s + i);
        high |= LoadWord(s + size - sizeof(Word));
        return (high & kHighBits) == 0;
    }
    if (size >= 4) {
        return ((LoadWord<std::uint32_t>(s) | LoadWord<std::uint32_t>(s + size - 4)) &
                0x80808080u) == 0;
    }
    if (size >= 2)
        return ((LoadWord<std::uint16_t>(s) | LoadWord<std::uint16_t>(s + size - 2)) & 0x8080u) ==
               0;
    return size == 0 || s[0] < 0x80;
}

// The place of the first byte from 0x80 up at or after i, or size. In a Polish text each
// word of eight bytes tells where its first letter beyond ASCII is.
inline std::size_t SkipAscii(const unsigned char* s, std::size_t i, std::size_t size) {
    while (i + sizeof(std::uint64_t) <= size) {
        const std::uint64_t high = LoadWord(s + i) & kHighBits;
        if (high != 0) return i + FirstHighByte(high);
        i += sizeof(std::uint64_t);
    }
    while (i < size && s[i] < 0x80) ++i;
    return i;
}

// Whether bytes are UTF-8 throughout (no overlong forms, surrogates or code points
// above U+10FFFF).
bool IsUtf8(std::string_view bytes);

}  // namespace fixora

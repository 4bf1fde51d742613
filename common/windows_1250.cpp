#include "windows_1250.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "utf8.h"

namespace fixora {
namespace {

// Bytes 0x80 to 0xFF of Windows-1250, eight a row. The five it leaves undefined (0x81,
// 0x83, 0x88, 0x90, 0x98) are no letter, so no Polish text holds them; a value that does is
// damaged, and U+FFFD marks the place visibly in the import file and the grid. Mapping them
// to the C1 controls U+0081 and so on, as some converters do, would hide the damage behind
// characters that no one sees and that XML discourages.
// clang-format off
constexpr std::array<char16_t, 128> kWindows1250 = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021,
    0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};
// clang-format on

// Every code point of the table lies below U+10000: two or three bytes of UTF-8.
void AppendUtf8(std::string& out, char16_t unit) {
    if (unit < 0x800) {
        out += static_cast<char>(0xC0 | (unit >> 6));
    } else {
        out += static_cast<char>(0xE0 | (unit >> 12));
        out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (unit & 0x3F));
}

// sizeof(Word) bytes from p as one word, in the machine's order: only their high bits are asked.
template <typename Word>
Word Load(const unsigned char* p) {
    Word word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// Of a word of high bits, loaded as Load does, the place of the first byte in memory
// that has its bit.
std::size_t FirstHighByte(std::uint64_t high) {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<std::size_t>(std::countr_zero(high)) / 8;
    } else {
        return static_cast<std::size_t>(std::countl_zero(high)) / 8;
    }
}

// Every text value of an SQLite export is asked whether it is UTF-8, and nearly all are
// ASCII: their bytes are tested eight at a time, and a shorter rest by loads that overlap,
// never byte by byte.
bool IsAscii(const unsigned char* s, std::size_t size) {
    using Word = std::uint64_t;
    if (size >= sizeof(Word)) {
        Word high = 0;
        for (std::size_t i = 0; i + sizeof(Word) < size; i += sizeof(Word))
            high |= Load<Word>(s + i);
        high |= Load<Word>(s + size - sizeof(Word));
        return (high & kHighBits) == 0;
    }
    if (size >= 4) {
        return ((Load<std::uint32_t>(s) | Load<std::uint32_t>(s + size - 4)) & 0x80808080u) == 0;
    }
    if (size >= 2)
        return ((Load<std::uint16_t>(s) | Load<std::uint16_t>(s + size - 2)) & 0x8080u) == 0;
    return size == 0 || s[0] < 0x80;
}

}  // namespace

bool IsUtf8(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    if (IsAscii(s, size)) return true;
    // A Polish text: each word of eight bytes tells where its first letter beyond ASCII is.
    std::size_t i = 0;
    for (;;) {
        while (i + sizeof(std::uint64_t) <= size) {
            const std::uint64_t high = Load<std::uint64_t>(s + i) & kHighBits;
            if (high != 0) {
                i += FirstHighByte(high);
                break;
            }
            i += sizeof(std::uint64_t);
        }
        while (i < size && s[i] < 0x80) ++i;
        if (i == size) return true;
        const Utf8Sequence sequence = readUtf8(s + i, size - i);
        if (!sequence.valid) return false;
        i += sequence.length;
    }
}

std::string Windows1250ToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            AppendUtf8(text, kWindows1250[byte - 0x80]);
        }
    }
    return text;
}

}  // namespace fixora

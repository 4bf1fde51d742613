#include "windows_1250.h"

#include <array>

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

// Ć, Ę, Ń and Ó (C6, CA, D1, D3) and ć, ę, ń, ó (E6, EA, F1, F3) lead sequences of UTF-8,
// and Ą, Ł, Ś, Ź, Ż, their small letters and the typographic marks continue them, so a
// Polish text in Windows-1250 may be valid UTF-8: "SOKÓŁ" in capitals, whose "ÓŁ" is U+04E3
// "ӣ". Of a valid sequence, whether it is a character such bytes make and no shop
// writes. Left out, as a shop writes them: everyday Cyrillic (Ń then Ś, Ź, punctuation:
// U+0440 to U+045F), Azerbaijani Ə, Vietnamese Ư and ƒ (ĆŹ, ĆŻ and Ć’ occur in no Polish
// word), Chinese (ć then two more: U+6000 to U+6FFF) and Korean syllables (ę then Ł, Ą, Ż
// and more: U+AC00 on). Vietnamese ơ and ư (Ćˇ, Ć°) stay by the second condition.
bool IsWindows1250Trace(const unsigned char* sequence) {
    switch (sequence[0]) {
        case 0xC6:  // U+0180 to U+01BF: Latin letters of African languages, Vietnamese ơ ư
            return sequence[1] != 0x8F && sequence[1] != 0x92 && sequence[1] != 0xAF;
        case 0xCA:  // U+0280 to U+02BF: phonetic letters and modifiers
        case 0xD3:  // U+04C0 to U+04FF: Cyrillic letters of small languages
            return true;
        case 0xD1:  // U+0460 to U+047F: Old Cyrillic
            return sequence[1] >= 0xA0;
        case 0xEA:  // U+A000 to U+ABFF: Yi, Vai, Bamum and other scripts
            return sequence[1] < 0xB0;
        case 0xF1:  // U+40000 to U+7FFFF: unassigned
        case 0xF3:  // U+C0000 to U+FFFFF: unassigned, tags and private use
            return true;
        default:
            return false;
    }
}

// The bytes of a Polish text in Windows-1250: ASCII, the eighteen Polish letters, and the
// marks a pasted text brings: ‚ „ … ‘ ’ “ ” – —. Not the no-break space, °, ˇ or »: they
// are what Ơ, ư, ơ and ʻ leave as the second byte after Ć or Ę.
constexpr std::array<bool, 256> kPolish = [] {
    std::array<bool, 256> polish{};
    for (int c = 0; c < 0x80; ++c) polish[c] = true;
    for (const int c :
         {0xA5, 0xB9, 0xC6, 0xE6, 0xCA, 0xEA, 0xA3, 0xB3, 0xD1, 0xF1, 0xD3, 0xF3, 0x8C, 0x9C,
          0x8F, 0x9F, 0xAF, 0xBF, 0x82, 0x84, 0x85, 0x91, 0x92, 0x93, 0x94, 0x96, 0x97})
        polish[c] = true;
    return polish;
}();

bool IsPolishWindows1250(std::string_view bytes) {
    for (const char c : bytes) {
        if (!kPolish[static_cast<unsigned char>(c)]) return false;
    }
    return true;
}

}  // namespace

bool ReadsAsWindows1250(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    if (IsAscii(s, size)) return false;
    // Polish letters in UTF-8 lead with C3 to C5, below every lead that is asked.
    bool traced = false;
    for (std::size_t i = SkipAscii(s, 0, size); i < size; i = SkipAscii(s, i, size)) {
        const Utf8Sequence sequence = readUtf8(s + i, size - i);
        if (!sequence.valid) return true;
        if (s[i] >= 0xC6 && !traced) traced = IsWindows1250Trace(s + i);
        i += sequence.length;
    }
    return traced && IsPolishWindows1250(bytes);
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

#include "shown_text.h"

#include "hex_digits.h"
#include "utf8.h"

namespace fixora {
namespace {

// Of a valid sequence of UTF-8 from 0x80 up, whether it is a control shown as bytes.
bool IsControl(const unsigned char* sequence, std::size_t length) {
    if (length == 2) return sequence[0] == 0xC2 && sequence[1] < 0xA0;
    if (length != 3 || sequence[0] != 0xE2) return false;
    if (sequence[1] == 0x80) return sequence[2] >= 0xA8 && sequence[2] <= 0xAE;
    return sequence[1] == 0x81 && sequence[2] >= 0xA6 && sequence[2] <= 0xA9;
}

void AppendHex(std::string& out, unsigned char byte) {
    out += "\\x";
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 15];
}

std::string Shown(std::string_view bytes, bool keep_line_feeds, std::size_t max_characters) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::string shown;
    shown.reserve(n);
    std::size_t i = 0;
    for (std::size_t characters = 0; i < n && characters < max_characters; ++characters) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            if ((c >= 0x20 && c != 0x7F) || (c == '\n' && keep_line_feeds)) {
                shown += static_cast<char>(c);
            } else {
                AppendHex(shown, c);
            }
            ++i;
            continue;
        }
        const Utf8Sequence sequence = readUtf8(s + i, n - i);
        if (!sequence.valid) {
            AppendHex(shown, c);
            ++i;
        } else if (IsControl(s + i, sequence.length)) {
            for (std::size_t k = 0; k < sequence.length; ++k) AppendHex(shown, s[i + k]);
            i += sequence.length;
        } else {
            shown.append(bytes.data() + i, sequence.length);
            i += sequence.length;
        }
    }
    if (i < n) shown += "…";
    return shown;
}

constexpr std::size_t kWhole = std::string_view::npos;

}  // namespace

std::string ShownText(std::string_view bytes) { return Shown(bytes, false, kWhole); }

std::string ShownLines(std::string_view bytes) { return Shown(bytes, true, kWhole); }

std::string ShownBriefly(std::string_view bytes, std::size_t max_characters) {
    return Shown(bytes, false, max_characters);
}

}  // namespace fixora

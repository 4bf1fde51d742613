#include "quote_briefly.h"

#include "utf8.h"

namespace fixora {

std::string QuoteBriefly(std::string_view text) {
    constexpr int kMaxCharacters = 80;
    static constexpr char kHex[] = "0123456789abcdef";
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::string out;
    std::size_t i = 0;
    for (int characters = 0; i < n && characters < kMaxCharacters; ++characters) {
        const unsigned char c = s[i];
        std::size_t length = 1;
        bool visible = c >= 0x20 && c != 0x7F;
        if (c >= 0x80) {
            const Utf8Sequence seq = readUtf8(s + i, n - i);
            visible = seq.valid;
            if (seq.valid) length = seq.length;
        }
        if (visible) {
            out.append(text.data() + i, length);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
        i += length;
    }
    if (i < n) out += "…";
    return out;
}

}  // namespace fixora

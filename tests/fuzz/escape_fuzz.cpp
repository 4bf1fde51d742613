// escape against a reference built on the WHATWG UTF-8 decoder (which replaces
// each maximal invalid subpart by one U+FFFD), and the result checked to be
// text that XML 1.0 accepts as character data.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "conversions.h"

namespace {

void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendCharacter(std::string& out, std::uint32_t cp) {
    if (cp == '&') {
        out += "&amp;";
    } else if (cp == '<') {
        out += "&lt;";
    } else if (cp == '>') {
        out += "&gt;";
    } else if ((cp < 0x20 && cp != 0x09 && cp != 0x0A && cp != 0x0D) || cp == 0xFFFE ||
               cp == 0xFFFF) {
        // not an XML character: dropped
    } else {
        AppendUtf8(out, cp);
    }
}

std::string Reference(std::string_view in) {
    std::string out;
    std::uint32_t cp = 0;
    int needed = 0, seen = 0;
    unsigned lower = 0x80, upper = 0xBF;
    for (std::size_t i = 0; i < in.size();) {
        const unsigned b = static_cast<unsigned char>(in[i]);
        if (needed == 0) {
            ++i;
            if (b < 0x80) {
                AppendCharacter(out, b);
            } else if (b >= 0xC2 && b <= 0xDF) {
                needed = 1, cp = b & 0x1F;
            } else if (b >= 0xE0 && b <= 0xEF) {
                if (b == 0xE0) lower = 0xA0;
                if (b == 0xED) upper = 0x9F;
                needed = 2, cp = b & 0x0F;
            } else if (b >= 0xF0 && b <= 0xF4) {
                if (b == 0xF0) lower = 0x90;
                if (b == 0xF4) upper = 0x8F;
                needed = 3, cp = b & 0x07;
            } else {
                AppendCharacter(out, 0xFFFD);
            }
            continue;
        }
        if (b < lower || b > upper) {
            // The byte is not consumed: it starts the next sequence.
            cp = 0, needed = 0, seen = 0, lower = 0x80, upper = 0xBF;
            AppendCharacter(out, 0xFFFD);
            continue;
        }
        ++i;
        lower = 0x80, upper = 0xBF;
        cp = (cp << 6) | (b & 0x3F);
        if (++seen == needed) {
            AppendCharacter(out, cp);
            cp = 0, needed = 0, seen = 0;
        }
    }
    if (needed != 0) AppendCharacter(out, 0xFFFD);
    return out;
}

// Decodes strictly; false for anything XML 1.0 character data may not hold.
bool IsXmlCharacterData(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned b = static_cast<unsigned char>(s[i]);
        std::uint32_t cp;
        int len;
        if (b < 0x80) {
            cp = b, len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F, len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F, len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07, len = 4;
        } else {
            return false;
        }
        if (i + len > s.size()) return false;
        for (int k = 1; k < len; ++k) {
            const unsigned t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        static const std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len]) return false;
        const bool allowed = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
                             (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
        if (!allowed || cp == '<' || cp == '>') return false;
        if (cp == '&') {
            const std::string_view rest = s.substr(i);
            if (!rest.starts_with("&amp;") && !rest.starts_with("&lt;") &&
                !rest.starts_with("&gt;"))
                return false;
        }
        i += len;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const std::string escaped = fixora::escape(in);
    if (escaped != Reference(in)) std::abort();
    if (!IsXmlCharacterData(escaped)) std::abort();
    // The writer appends to a line already holding the indent and the start tag.
    std::string line = "      <remarks>";
    fixora::appendEscaped(line, in);
    if (line != "      <remarks>" + escaped) std::abort();
    return 0;
}

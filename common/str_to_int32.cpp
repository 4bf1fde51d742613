#include "str_to_int32.h"

#include "errors.h"
#include "quote_briefly.h"

namespace fixora {
namespace {

[[noreturn]] void invalidInteger(std::string_view text) {
    throw ConversionError('"' + QuoteBriefly(text) + "\" nie jest poprawną liczbą całkowitą");
}

inline unsigned digitValue(char c) {
    if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
    return 99;
}

}  // namespace

std::int32_t StrToInt32(std::string_view text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    unsigned shift = 0;  // bits per digit; 0 means decimal
    if (i < n) {
        const char c = text[i];
        if (c == '$' || c == 'x' || c == 'X') {
            shift = 4, i += 1;
        } else if (c == '0' && i + 1 < n && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
            shift = 4, i += 2;
        } else if (c == '%') {
            shift = 1, i += 1;
        } else if (c == '&') {
            shift = 3, i += 1;
        }
    }
    if (i == n) invalidInteger(text);

    std::uint64_t value = 0;
    if (shift == 0) {
        const std::uint64_t limit = negative ? 2147483648ULL : 2147483647ULL;
        for (; i < n; ++i) {
            const char c = text[i];
            if (c < '0' || c > '9') invalidInteger(text);
            value = value * 10 + static_cast<unsigned>(c - '0');
            if (value > limit) invalidInteger(text);
        }
        const std::int64_t signedValue =
            negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
        return static_cast<std::int32_t>(signedValue);
    }

    // Hex, binary and octal give a 32-bit pattern read as signed.
    const unsigned radix = 1u << shift;
    for (; i < n; ++i) {
        const unsigned d = digitValue(text[i]);
        if (d >= radix) invalidInteger(text);
        value = (value << shift) | d;
        if (value > 0xFFFFFFFFULL) invalidInteger(text);
    }
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}

}  // namespace fixora

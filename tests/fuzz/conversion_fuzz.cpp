// StrToInt32 and FormatDate against a reference written another way: digits
// counted after leading zeros, std::stoull, and gmtime_r for the calendar.
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "conversions.h"
#include "errors.h"
#include "str_to_int32.h"

namespace {

std::optional<std::int32_t> Reference(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    const std::string_view rest = text.substr(i);
    std::string_view digits = rest;
    if (rest.starts_with("0x") || rest.starts_with("0X")) {
        base = 16, digits = rest.substr(2);
    } else if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
        base = 16, digits = rest.substr(1);
    } else if (!rest.empty() && rest[0] == '%') {
        base = 2, digits = rest.substr(1);
    } else if (!rest.empty() && rest[0] == '&') {
        base = 8, digits = rest.substr(1);
    }
    if (digits.empty()) return std::nullopt;
    const std::string_view allowed =
        std::string_view("0123456789abcdefABCDEF").substr(0, base <= 10 ? base : 22);
    if (digits.find_first_not_of(allowed) != std::string_view::npos) return std::nullopt;
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    // Significant digits that 32 bits can hold at most.
    const std::size_t most = base == 10 ? 10 : base == 16 ? 8 : base == 8 ? 11 : 32;
    if (digits.size() > most) return std::nullopt;
    const unsigned long long value = std::stoull(std::string(digits), nullptr, base);
    if (base != 10 && value > 0xFFFFFFFFULL) return std::nullopt;
    if (base == 10) {
        const long long v =
            negative ? -static_cast<long long>(value) : static_cast<long long>(value);
        if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        return static_cast<std::int32_t>(v);
    }
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    if (negative) bits = ~bits + 1;
    return static_cast<std::int32_t>(bits);
}

std::string Calendar(std::int32_t seconds) {
    const std::time_t t = seconds;
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = Reference(text);
    std::optional<std::int32_t> got;
    try {
        got = fixora::StrToInt32(text);
    } catch (const fixora::ConversionError& error) {
        // The message quotes the offending text briefly: a short printable text in full,
        // never a control byte, never more than 80 characters of it (4 bytes at most each).
        const std::string_view message(error.what());
        if (message.size() > 80 * 4 + 64) std::abort();
        bool plain = text.size() <= 80;
        for (const char c : text) plain = plain && c >= 0x20 && c < 0x7F;
        for (const char c : message) {
            if (static_cast<unsigned char>(c) < 0x20) std::abort();
        }
        if (plain && message.find(text) == std::string_view::npos) std::abort();
    }
    if (got != expected) std::abort();

    std::string date;
    bool refused = false;
    try {
        date = fixora::FormatDate(text);
    } catch (const fixora::ConversionError&) {
        refused = true;
    }
    if (text == "0") {
        if (refused || !date.empty()) std::abort();
    } else if (refused != !expected.has_value() || (expected && date != Calendar(*expected))) {
        std::abort();
    }
    return 0;
}

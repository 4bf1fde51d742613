#include "conversions.h"

#include <array>
#include <cstring>
#include <ctime>

#include "local_time.h"
#include "quote_briefly.h"
#include "str_to_int32.h"
#include "utf8.h"

namespace fixora {

namespace {

// ---- escaping --------------------------------------------------------------

// Bytes that are copied as they are: printable ASCII except the three that
// need an entity, plus TAB, LF and CR. Everything else takes the slow path.
constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x80; ++c) t[c] = true;
    t['&'] = t['<'] = t['>'] = false;
    t['\t'] = t['\n'] = t['\r'] = true;
    return t;
}();

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHigh = 0x8080808080808080ULL;

constexpr bool hasZeroByte(std::uint64_t v) { return ((v - kOnes) & ~v & kHigh) != 0; }

// True when all eight bytes are in 0x20..0x7F and none is '&', '<' or '>'.
// Exact (no false answers either way), so a word that fails holds a byte that
// kPlain rejects or a TAB/LF/CR, which the byte loop then passes over.
constexpr bool wordIsPlain(std::uint64_t w) {
    if (((w - 0x20 * kOnes) | w) & kHigh) return false;
    return !hasZeroByte(w ^ ('&' * kOnes)) && !hasZeroByte(w ^ ('<' * kOnes)) &&
           !hasZeroByte(w ^ ('>' * kOnes));
}

// Index of the first byte at or after i that is not plain, or n.
inline std::size_t skipPlain(const unsigned char* s, std::size_t i, std::size_t n) {
    while (n - i >= 8) {
        std::uint64_t w;
        std::memcpy(&w, s + i, 8);
        if (!wordIsPlain(w)) break;
        i += 8;
    }
    while (i < n && kPlain[s[i]]) ++i;
    return i;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// ---- dates -----------------------------------------------------------------

inline char* put2(char* p, unsigned v) {
    p[0] = static_cast<char>('0' + v / 10);
    p[1] = static_cast<char>('0' + v % 10);
    return p + 2;
}

// Writes "YYYY-MM-DD hh:nn:ss"; a year outside 0..9999 keeps all its digits.
char* putDateTime(char* p, std::int64_t year, unsigned month, unsigned day, unsigned hour,
                  unsigned minute, unsigned second) {
    std::uint64_t y = static_cast<std::uint64_t>(year);
    if (year < 0) {
        *p++ = '-';
        y = 0 - y;
    }
    char digits[24];
    int len = 0;
    do {
        digits[len++] = static_cast<char>('0' + y % 10);
        y /= 10;
    } while (y != 0);
    while (len < 4) digits[len++] = '0';
    while (len > 0) *p++ = digits[--len];
    *p++ = '-';
    p = put2(p, month);
    *p++ = '-';
    p = put2(p, day);
    *p++ = ' ';
    p = put2(p, hour);
    *p++ = ':';
    p = put2(p, minute);
    *p++ = ':';
    return put2(p, second);
}

constexpr std::size_t kDateTimeBuffer = 48;

// Proleptic Gregorian calendar from a day count (days since 1970-01-01), valid
// for negative counts too (Howard Hinnant's civil_from_days).
char* putTimestamp(char* p, std::int64_t seconds) {
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;                                       // [0, 146096]
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // [0, 365]
    const std::int64_t mp = (5 * doy + 2) / 153;                                     // March = 0
    const auto day = static_cast<unsigned>(doy - (153 * mp + 2) / 5 + 1);
    const auto month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    const auto secs = static_cast<unsigned>(rest);
    return putDateTime(p, year, month, day, secs / 3600, secs / 60 % 60, secs % 60);
}

}  // namespace

std::string escape(std::string_view str) {
    std::string out;
    out.reserve(str.size() + str.size() / 16 + 16);
    appendEscaped(out, str);
    return out;
}

void appendEscaped(std::string& out, std::string_view str) {
    const auto* s = reinterpret_cast<const unsigned char*>(str.data());
    const std::size_t n = str.size();
    if (out.capacity() - out.size() < n) out.reserve(out.size() + n);

    std::size_t run = 0;  // start of the bytes not yet copied
    std::size_t i = 0;
    for (;;) {
        i = skipPlain(s, i, n);
        if (i == n) break;
        std::string_view replacement;
        std::size_t taken = 1;
        const unsigned char c = s[i];
        if (c < 0x80) {
            if (c == '&') {
                replacement = "&amp;";
            } else if (c == '<') {
                replacement = "&lt;";
            } else if (c == '>') {
                replacement = "&gt;";
            }
            // else a C0 control XML 1.0 forbids: dropped
        } else {
            const Utf8Sequence seq = readUtf8(s + i, n - i);
            taken = seq.length;
            if (seq.valid) {
                // U+FFFE and U+FFFF are not XML characters; anything else stays in the run.
                const bool nonCharacter =
                    taken == 3 && c == 0xEF && s[i + 1] == 0xBF && s[i + 2] >= 0xBE;
                if (!nonCharacter) {
                    i += taken;
                    continue;
                }
            } else {
                replacement = kReplacement;
            }
        }
        out.append(str.data() + run, i - run);
        out.append(replacement);
        i += taken;
        run = i;
    }
    out.append(str.data() + run, n - run);
}

std::string emptyIfZero(std::string_view str) {
    if (str == "0") return {};
    return std::string(str);
}

std::string stripNonNumeric(std::string_view str) {
    std::string out;
    appendDigits(out, str);
    return out;
}

void appendDigits(std::string& out, std::string_view str) {
    for (const char c : str) {
        if (c >= '0' && c <= '9') out += c;
    }
}

bool hasDigits(std::string_view str) {
    for (const char c : str) {
        if (c >= '0' && c <= '9') return true;
    }
    return false;
}

std::string FormatDate(std::string_view date_as_timestamp) {
    std::string out;
    appendFormatDate(out, date_as_timestamp);
    return out;
}

void appendFormatDate(std::string& out, std::string_view date_as_timestamp) {
    if (date_as_timestamp == "0") return;  // DRUV stores "no date" as 0
    char buf[kDateTimeBuffer];
    char* end = putTimestamp(buf, StrToInt32(date_as_timestamp));
    out.append(buf, end);
}

std::string RecordName(const RecordRef& record) {
    std::string name(record.kind);
    if (record.id.empty()) return name + " bez id w wierszu " + std::to_string(record.row);
    std::string_view digits = record.id;
    if (digits.front() == '-') digits.remove_prefix(1);
    const bool plain = !digits.empty() && stripNonNumeric(digits).size() == digits.size();
    // Anything but a plain number is quoted, so that it never reads as the message's own words.
    name += ' ';
    if (plain) return name.append(QuoteBriefly(record.id));
    return name.append("\"").append(QuoteBriefly(record.id)).append("\"");
}

std::string FormatTimestamp(std::int64_t seconds) {
    char buf[kDateTimeBuffer];
    char* end = putTimestamp(buf, seconds);
    return std::string(buf, end);
}

std::string LocalNow() {
    const std::tm local = LocalTime(std::time(nullptr));
    char buf[kDateTimeBuffer];
    char* end =
        putDateTime(buf, static_cast<std::int64_t>(local.tm_year) + 1900,
                    static_cast<unsigned>(local.tm_mon + 1), static_cast<unsigned>(local.tm_mday),
                    static_cast<unsigned>(local.tm_hour), static_cast<unsigned>(local.tm_min),
                    static_cast<unsigned>(local.tm_sec));
    return std::string(buf, end);
}

}  // namespace fixora

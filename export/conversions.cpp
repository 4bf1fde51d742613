#include "conversions.h"

#include <array>
#include <charconv>
#include <chrono>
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

constexpr bool hasZeroByte(std::uint64_t v) { return ((v - kOnes) & ~v & kHighBits) != 0; }

// True when all eight bytes are in 0x20..0x7F and none is '&', '<' or '>'.
// Exact (no false answers either way), so a word that fails holds a byte that
// kPlain rejects or a TAB/LF/CR, which the byte loop then passes over.
constexpr bool wordIsPlain(std::uint64_t w) {
    if (((w - 0x20 * kOnes) | w) & kHighBits) return false;
    return !hasZeroByte(w ^ ('&' * kOnes)) && !hasZeroByte(w ^ ('<' * kOnes)) &&
           !hasZeroByte(w ^ ('>' * kOnes));
}

// Index of the first byte at or after i that is not plain, or n.
inline std::size_t skipPlain(const unsigned char* s, std::size_t i, std::size_t n) {
    while (n - i >= 8) {
        if (!wordIsPlain(LoadWord(s + i))) break;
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
    // At least four digits: the year 1 is "0001".
    for (std::uint64_t bound = 1000; bound > 1 && y < bound; bound /= 10) *p++ = '0';
    p = std::to_chars(p, p + 20, y).ptr;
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

// The proleptic Gregorian calendar, also before 1970; years within std::chrono::year's
// -32767..32767.
char* putTimestamp(char* p, std::int64_t seconds) {
    using namespace std::chrono;
    const sys_seconds time{std::chrono::seconds{seconds}};
    const sys_days date_part = floor<days>(time);
    const year_month_day date{date_part};
    const hh_mm_ss<std::chrono::seconds> clock{time - date_part};
    return putDateTime(p, static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()),
                       static_cast<unsigned>(clock.hours().count()),
                       static_cast<unsigned>(clock.minutes().count()),
                       static_cast<unsigned>(clock.seconds().count()));
}

}  // namespace

std::string escape(std::string_view str) {
    std::string out;
    out.reserve(str.size() + str.size() / 16 + 16);
    appendEscaped(out, str);
    return out;
}

namespace {

// The escaping rule, once for both outputs: put(bytes, size) receives the text in order,
// runs of bytes that stay as they are and replacements between them.
template <typename Put>
void forEachEscaped(std::string_view str, Put&& put) {
    const auto* s = reinterpret_cast<const unsigned char*>(str.data());
    const std::size_t n = str.size();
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
        put(str.data() + run, i - run);
        put(replacement.data(), replacement.size());
        i += taken;
        run = i;
    }
    put(str.data() + run, n - run);
}

}  // namespace

void appendEscaped(std::string& out, std::string_view str) {
    if (out.capacity() - out.size() < str.size()) out.reserve(out.size() + str.size());
    forEachEscaped(str, [&](const char* bytes, std::size_t size) { out.append(bytes, size); });
}

char* putEscaped(char* p, std::string_view str) {
    forEachEscaped(str, [&](const char* bytes, std::size_t size) {
        // An empty run may have no data pointer, which memcpy must not see.
        if (size != 0) std::memcpy(p, bytes, size);
        p += size;
    });
    return p;
}

std::string emptyIfZero(std::string_view str) {
    std::string out(str);
    clearIfZero(out);
    return out;
}

void clearIfZero(std::string& str) {
    if (str == "0") str.clear();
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

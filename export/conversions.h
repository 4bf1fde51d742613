#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fixora {

// "&", "<" and ">" become entities. Besides, characters XML 1.0 does not allow
// (C0 controls other than TAB, LF, CR; U+FFFE, U+FFFF) are dropped and bytes that
// are not valid UTF-8 become U+FFFD, one per maximal invalid subpart, so a stray
// byte in DRUV's data never makes the import file unreadable.
std::string escape(std::string_view str);
// The same, appended to out.
void appendEscaped(std::string& out, std::string_view str);
// The same written at p, where escapedRoom(str.size()) bytes are free; gives the end (the
// writer's hot path: straight into the import file's buffer).
char* putEscaped(char* p, std::string_view str);
// The most bytes that escaping n bytes gives: "&amp;" for "&".
constexpr std::size_t escapedRoom(std::size_t n) { return 5 * n; }

// Empty for exactly "0", else str unchanged.
std::string emptyIfZero(std::string_view str);
// The same in place: for a buffer that is reused, whose room is kept.
void clearIfZero(std::string& str);

// Only the bytes '0'..'9' of str, in order.
std::string stripNonNumeric(std::string_view str);
void appendDigits(std::string& out, std::string_view str);
bool hasDigits(std::string_view str);

// "0" gives the empty text; otherwise the Unix seconds as "YYYY-MM-DD hh:nn:ss" UTC.
// Throws ConversionError for a text StrToInt32 refuses.
std::string FormatDate(std::string_view date_as_timestamp);
void appendFormatDate(std::string& out, std::string_view date_as_timestamp);

// A record of one of DRUV's tables, as the message of a value refused in it names it
// (InRecord): the Polish name of its kind ("naprawa"), its id as read, and its row in
// the query's result counted from 1.
struct RecordRef {
    std::string_view kind;
    std::string_view id;
    long row;
};

// "naprawa 57"; an id that is not a plain decimal number quoted briefly, as in
// naprawa "5\x0a7"; an empty (NULL) id by its row: "naprawa bez id w wierszu 5".
std::string RecordName(const RecordRef& record);

// Seconds since the epoch as "YYYY-MM-DD hh:nn:ss", no time-zone conversion, for the
// years -32767..32767 (std::chrono::year's).
std::string FormatTimestamp(std::int64_t seconds);

// The local date and time now, in the same layout (the separator is always ':').
std::string LocalNow();

}  // namespace fixora

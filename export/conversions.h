#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fixora {

// "&", "<" and ">" become entities. Besides, characters XML 1.0 does not allow
// (C0 controls other than TAB, LF, CR; U+FFFE, U+FFFF) are dropped and bytes that
// are not valid UTF-8 become U+FFFD, one per maximal invalid subpart, so a stray
// byte in DRUV's data never makes the import file unreadable.
std::string escape(std::string_view str);
// The same, appended to out (the writer's hot path).
void appendEscaped(std::string& out, std::string_view str);

// Empty for exactly "0", else str unchanged.
std::string emptyIfZero(std::string_view str);

// Only the bytes '0'..'9' of str, in order.
std::string stripNonNumeric(std::string_view str);
void appendDigits(std::string& out, std::string_view str);
bool hasDigits(std::string_view str);

// "0" gives the empty text; otherwise the Unix seconds as "YYYY-MM-DD hh:nn:ss" UTC.
// Throws ConversionError for a text StrToInt32 refuses.
std::string FormatDate(std::string_view date_as_timestamp);
void appendFormatDate(std::string& out, std::string_view date_as_timestamp);

// Seconds since the epoch as "YYYY-MM-DD hh:nn:ss", no time-zone conversion.
std::string FormatTimestamp(std::int64_t seconds);

// The local date and time now, in the same layout (the separator is always ':').
std::string LocalNow();

}  // namespace fixora

#include "conversions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "errors.h"
#include "quote_briefly.h"
#include "str_to_int32.h"

namespace fixora {
namespace {

using namespace std::string_literals;

struct TextCase {
    std::string input;
    std::string expected;
};

// Non-ASCII text is written as bytes so the file does not depend on the
// compiler's source character set.
const std::string kFffd = "\xEF\xBF\xBD";
const std::string kPolish =
    "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85";  // Zażółć gęślą
const std::string kEmoji = "\xF0\x9F\x98\x80";                        // U+1F600

TEST(ConversionsEscape, EntitiesAndTextKeptAsIs) {
    const std::vector<TextCase> cases = {
        {"", ""},
        {"plain text 123", "plain text 123"},
        {"a<b&c>d", "a&lt;b&amp;c&gt;d"},
        {"&amp;", "&amp;amp;"},
        {"&lt;&gt;", "&amp;lt;&amp;gt;"},
        {"<<>>&&", "&lt;&lt;&gt;&gt;&amp;&amp;"},
        {"\"quoted\" it's", "\"quoted\" it's"},
        {"tab\tlf\ncr\r", "tab\tlf\ncr\r"},
        {kPolish, kPolish},
        {kEmoji + "<", kEmoji + "&lt;"},
        {"\xE2\x82\xAC 9", "\xE2\x82\xAC 9"},      // euro sign
        {"\x7F", "\x7F"},                          // DEL is an XML 1.0 character
        {"\xC2\x80\xC2\x9F", "\xC2\x80\xC2\x9F"},  // C1 controls too
        {"\xED\x9F\xBF", "\xED\x9F\xBF"},          // U+D7FF, just below the surrogates
        {"\xEE\x80\x80", "\xEE\x80\x80"},          // U+E000, just above them
        {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},          // U+FFFD itself
        {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},  // U+10FFFF
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escape(c.input), c.expected) << "input: " << c.input;
    }
}

TEST(ConversionsEscape, DropsCharactersXmlForbids) {
    const std::vector<TextCase> cases = {
        {"a\0b"s, "ab"},
        {"\x01\x08\x0B\x0C\x0E\x1F", ""},
        {"\x1B[0mred", "[0mred"},
        {"a\xEF\xBF\xBE"
         "b\xEF\xBF\xBF"
         "c",
         "abc"},  // U+FFFE, U+FFFF
        {"\x1F<", "&lt;"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escape(c.input), c.expected) << "input: " << c.input;
    }
}

TEST(ConversionsEscape, InvalidUtf8BecomesOneReplacementPerMaximalSubpart) {
    const std::vector<TextCase> cases = {
        {"\x80\x80", kFffd + kFffd},                          // stray continuation bytes
        {"\xC0\xAF", kFffd + kFffd},                          // C0 never leads
        {"\xE0\x80\xAF", kFffd + kFffd + kFffd},              // overlong three-byte form
        {"\xF0\x8F\xBF\xBF", kFffd + kFffd + kFffd + kFffd},  // overlong four-byte form
        {"\xED\xA0\x80", kFffd + kFffd + kFffd},              // surrogate U+D800
        {"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},  // above U+10FFFF
        {"\xF5\xFF", kFffd + kFffd},
        {"\xF0\x9F\x98", kFffd},  // truncated at the end
        {"\xC2", kFffd},
        {"\xE2\x82"
         "A",
         kFffd + "A"},
        {"\xC2"
         "<",
         kFffd + "&lt;"},
        {"\xF0\x9F\x98" + kEmoji, kFffd + kEmoji},  // cut sequence, then a whole one
        {"\xE2\x82\xE2\x82\xAC", kFffd + "\xE2\x82\xAC"},
        {"ok\xFFok", "ok" + kFffd + "ok"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escape(c.input), c.expected) << "input: " << c.input;
    }
}

// Long ASCII runs are scanned several bytes at a time; a byte needing work
// must be found wherever it falls relative to those blocks.
TEST(ConversionsEscape, ByteNeedingWorkAtEveryPositionOfALongRun) {
    const std::vector<TextCase> needingWork = {
        {"<", "&lt;"},   {"&", "&amp;"},           {">", "&gt;"}, {"\x01", ""}, {"\t", "\t"},
        {"\xFF", kFffd}, {"\xC5\x82", "\xC5\x82"},
    };
    constexpr std::size_t kLength = 20;
    for (const auto& odd : needingWork) {
        for (std::size_t pos = 0; pos <= kLength; ++pos) {
            const std::string before(pos, 'a');
            const std::string after(kLength - pos, 'z');
            EXPECT_EQ(escape(before + odd.input + after), before + odd.expected + after)
                << "byte: " << odd.input << " at " << pos;
        }
    }
}

TEST(ConversionsEscape, AppendKeepsWhatIsAlreadyThere) {
    std::string out = "<x>";
    appendEscaped(out, "a&b");
    appendEscaped(out, "");
    appendEscaped(out, "\xC5");
    EXPECT_EQ(out, "<x>a&amp;b" + kFffd);
}

TEST(Conversions, EmptyIfZero) {
    const std::vector<TextCase> cases = {
        {"0", ""}, {"00", "00"}, {" 0", " 0"}, {"0 ", "0 "}, {"", ""}, {"10", "10"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(emptyIfZero(c.input), c.expected) << "input: " << c.input;
    }
}

TEST(Conversions, StripNonNumericAndHasDigits) {
    struct Case {
        std::string input;
        std::string digits;
        bool hasDigits;
    };
    const std::vector<Case> cases = {
        {"+48 (22) 123-45-67", "48221234567", true},
        {"9,99 z\xC5\x82", "999", true},
        {"", "", false},
        {"abc", "", false},
        {"/:", "", false},  // the bytes either side of '0'..'9'
        {"/0012:", "0012", true},
        {"a9", "9", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stripNonNumeric(c.input), c.digits) << "input: " << c.input;
        EXPECT_EQ(hasDigits(c.input), c.hasDigits) << "input: " << c.input;
    }
    std::string out = "tel:";
    appendDigits(out, "(22) 1");
    EXPECT_EQ(out, "tel:221");
}

TEST(ConversionsStrToInt32, Accepted) {
    struct Case {
        std::string text;
        std::int32_t expected;
    };
    const std::vector<Case> cases = {
        {"0", 0},
        {"0007", 7},
        {"010", 10},  // a leading zero does not mean octal
        {" \t12", 12},
        {"+7", 7},
        {"-7", -7},
        {"-0", 0},
        {"2147483647", 2147483647},
        {"+2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"000000000002147483647", 2147483647},
        {"$ff", 255},
        {"$FF", 255},
        {"x1A", 26},
        {"X1a", 26},
        {"0x10", 16},
        {"0X10", 16},
        {"$7FFFFFFF", 2147483647},
        {"$80000000", INT32_MIN},
        {"$FFFFFFFF", -1},
        {"$000000001", 1},  // the limit is on the value, not on the digit count
        {"%101", 5},
        {"%11111111111111111111111111111111", -1},
        {"&17", 15},
        {"&37777777777", -1},
        {"-$1", -1},
        {"-0x10", -16},
        {"-$FFFFFFFF", 1},
        {" -%11", -3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StrToInt32(c.text), c.expected) << "text: " << c.text;
    }
}

TEST(ConversionsStrToInt32, RefusedWithMessageNamingTheText) {
    // clang-format off
    const std::vector<std::string> cases = {
        "", " ", "\t", "+", "-", "$", "x", "0x", "%", "&",          // no digits
        "12 ", " 12 ", "1 2", "\n12", "12\0"s,                      // spaces only in front
        "12a", "a12", "1.5", "1e3", "0b101", "\xEF\xBC\x91",        // not a digit (the last U+FF11)
        "+-1", "--1", "- 1", "$-1", "0x-1",                         // one sign, before the prefix
        "%2", "&8", "$G",                                           // digit outside the base
        "2147483648", "-2147483649", "99999999999999999999",        // decimal out of range
        "0x1FFFFFFFF", "$100000000", "&40000000000",                // more than 32 bits
    };
    // clang-format on
    // The message shows control bytes as \xNN, so that none hides or cuts it.
    const std::map<std::string, std::string> shown = {
        {"\t", "\\x09"}, {"\n12", "\\x0a12"}, {"12\0"s, "12\\x00"}};
    for (const auto& text : cases) {
        try {
            StrToInt32(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const ConversionError& e) {
            const std::string quoted = shown.count(text) ? shown.at(text) : text;
            EXPECT_EQ(std::string(e.what()),
                      "\"" + quoted + "\" nie jest poprawną liczbą całkowitą");
        }
    }
}

TEST(ConversionsDate, FormatTimestamp) {
    struct Case {
        std::int64_t seconds;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {0, "1970-01-01 00:00:00"},
        {-1, "1969-12-31 23:59:59"},
        {60, "1970-01-01 00:01:00"},
        {86400, "1970-01-02 00:00:00"},
        {1234567890, "2009-02-13 23:31:30"},
        {951782400, "2000-02-29 00:00:00"},    // 2000 is a leap year
        {4107542400, "2100-03-01 00:00:00"},   // 2100 is not
        {-2203891200, "1900-03-01 00:00:00"},  // nor is 1900
        {946684799, "1999-12-31 23:59:59"},
        {2147483647, "2038-01-19 03:14:07"},
        {-2147483648LL, "1901-12-13 20:45:52"},
        {253402300799, "9999-12-31 23:59:59"},
        {-62135596800, "0001-01-01 00:00:00"},  // the year keeps four digits
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatTimestamp(c.seconds), c.expected) << "seconds: " << c.seconds;
    }
}

TEST(ConversionsDate, FormatDate) {
    const std::vector<TextCase> cases = {
        {"0", ""},  // no date
        {"00", "1970-01-01 00:00:00"},
        {"1", "1970-01-01 00:00:01"},
        {"-1", "1969-12-31 23:59:59"},
        {" 86400", "1970-01-02 00:00:00"},
        {"$7FFFFFFF", "2038-01-19 03:14:07"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDate(c.input), c.expected) << "input: " << c.input;
    }

    std::string out = "d=";
    appendFormatDate(out, "0");
    appendFormatDate(out, "60");
    EXPECT_EQ(out, "d=1970-01-01 00:01:00");
}

TEST(ConversionsDate, FormatDateRefusesWhatIsNotAnInteger) {
    for (const std::string text : {"", "0 ", "2147483648", "2024-01-01"}) {
        try {
            FormatDate(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const ConversionError& e) {
            EXPECT_STREQ(e.what(), ("\"" + text + "\" nie jest poprawną liczbą całkowitą").c_str());
        }
    }
    std::string out = "kept";
    EXPECT_THROW(appendFormatDate(out, "12a"), ConversionError);
    EXPECT_EQ(out, "kept");
}

// A refused date, told where it lies: the value's own message, then its record and column.
TEST(ConversionsDate, RefusedDateNamesItsRecord) {
    struct Case {
        std::string value;
        RecordRef record;
        std::string where;  // what follows the value's message
    };
    const std::string long_id(100, '7');
    const std::vector<Case> cases = {
        {"12a", {"naprawa", "57", 3}, " (naprawa 57, kolumna iEndDate)"},
        {"", {"naprawa", "-4", 1}, " (naprawa -4, kolumna iEndDate)"},
        // No id: the row of the query's result names it.
        {"2147483648", {"naprawa", "", 5}, " (naprawa bez id w wierszu 5, kolumna iEndDate)"},
        // An id that is not a number is quoted, briefly.
        {"x", {"naprawa", "5\n7", 2}, " (naprawa \"5\\x0a7\", kolumna iEndDate)"},
        {"x",
         {"naprawa", "57, kolumna iAddDate", 2},
         " (naprawa \"57, kolumna iAddDate\", kolumna iEndDate)"},
        {"x", {"naprawa", "-", 2}, " (naprawa \"-\", kolumna iEndDate)"},
        {"x",
         {"naprawa", long_id, 2},
         " (naprawa " + long_id.substr(0, 80) + "…, kolumna iEndDate)"},
    };
    for (const auto& c : cases) {
        try {
            FormatDate(c.value);
            ADD_FAILURE() << "accepted: " << c.value;
        } catch (const ConversionError& refused) {
            const ConversionError told = InRecord(refused, RecordName(c.record), "iEndDate");
            EXPECT_EQ(std::string(told.what()),
                      "\"" + c.value + "\" nie jest poprawną liczbą całkowitą" + c.where);
        }
    }
}

// The layout, and the value: the local time of one of the seconds between two readings
// of the clock around the call, each formatted by the C library. A second's or a day's
// end or a change to or from summer time in between still matches one of them.
TEST(ConversionsDate, LocalNowLayout) {
    const std::time_t before = std::time(nullptr);
    const std::string now = LocalNow();
    const std::time_t after = std::time(nullptr);
    ASSERT_EQ(now.size(), 19u) << now;
    for (std::size_t i = 0; i < now.size(); ++i) {
        const char expected = i == 4 || i == 7     ? '-'
                              : i == 10            ? ' '
                              : i == 13 || i == 16 ? ':'
                                                   : '#';
        if (expected == '#') {
            EXPECT_TRUE(now[i] >= '0' && now[i] <= '9') << now;
        } else {
            EXPECT_EQ(now[i], expected) << now;
        }
    }
    EXPECT_GE(now.substr(0, 4), "2024") << now;

    ASSERT_LE(before, after) << "the clock was set back during the test";
    ASSERT_LE(after - before, 60) << "the call took over a minute";
    std::vector<std::string> seconds;
    for (std::time_t t = before; t <= after; ++t) {
        char text[32];
        const std::tm* local = std::localtime(&t);  // no other thread asks meanwhile
        ASSERT_NE(local, nullptr);
        ASSERT_GT(std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local), 0u);
        seconds.emplace_back(text);
    }
    EXPECT_NE(std::find(seconds.begin(), seconds.end(), now), seconds.end())
        << now << " is none of " << ::testing::PrintToString(seconds);
}

}  // namespace
}  // namespace fixora

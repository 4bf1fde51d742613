// How a text is shown to a person: valid UTF-8 as it is, controls and bytes that are not
// UTF-8 as \xNN, so that no value breaks a line, steers a terminal or turns the text around it.
#include "shown_text.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "quote_briefly.h"

namespace fixora {
namespace {

using Case = std::pair<std::string, std::string>;  // bytes, and how they are shown

TEST(ShownTextTest, ControlsAndOtherBytesAsHex) {
    for (const auto& [bytes, shown] : std::initializer_list<Case>{
             {"Serwis główny, Łódź 👍", "Serwis główny, Łódź 👍"},
             {"Trương, Москва, Αθήνα", "Trương, Москва, Αθήνα"},
             {std::string("a\0b\tc\nd\re\x7f", 10), "a\\x00b\\x09c\\x0ad\\x0de\\x7f"},
             {"\x1b[2J\x1b]0;x\x07", "\\x1b[2J\\x1b]0;x\\x07"},
             // C1: its first and last, CSI and NEL; the no-break space after them stays.
             {"\xc2\x80\xc2\x9b"
              "2J\xc2\x85\xc2\x9f\xc2\xa0",
              "\\xc2\\x80\\xc2\\x9b2J\\xc2\\x85\\xc2\\x9f\xc2\xa0"},
             // The line and paragraph separators and the bidirectional controls: embeddings,
             // overrides and isolates; their neighbours stay.
             {"\xe2\x80\xa7\xe2\x80\xa8\xe2\x80\xa9", "\xe2\x80\xa7\\xe2\\x80\\xa8\\xe2\\x80\\xa9"},
             {"\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad\xe2\x80\xae\xe2\x80\xaf",
              "\\xe2\\x80\\xaa\\xe2\\x80\\xab\\xe2\\x80\\xac\\xe2\\x80\\xad\\xe2\\x80\\xae"
              "\xe2\x80\xaf"},
             {"\xe2\x81\xa5\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9\xe2\x81\xaa",
              "\xe2\x81\xa5\\xe2\\x81\\xa6\\xe2\\x81\\xa7\\xe2\\x81\\xa8\\xe2\\x81\\xa9"
              "\xe2\x81\xaa"},
             // Not UTF-8: a Windows-1250 letter, a cut sequence, an overlong form, a surrogate.
             {"2\xb3\xff", "2\\xb3\\xff"},
             {"a\xe2\x80", "a\\xe2\\x80"},
             {"\xc0\xaf\xed\xa0\x80", "\\xc0\\xaf\\xed\\xa0\\x80"},
         }) {
        EXPECT_EQ(ShownText(bytes), shown) << shown;
        // What is shown is shown as it is: a line passes ShownText more than once.
        EXPECT_EQ(ShownText(shown), shown) << shown;
    }
}

TEST(ShownTextTest, LinesKeepTheirLineFeeds) {
    EXPECT_EQ(ShownLines("Błąd\n\nPlik \x1b[2J\r\n\xe2\x80\xae"),
              "Błąd\n\nPlik \\x1b[2J\\x0d\n\\xe2\\x80\\xae");
}

TEST(ShownTextTest, BrieflyCountsCharactersNeverCuttingOne) {
    EXPECT_EQ(ShownBriefly("ąęćx", 3), "ąęć…");
    EXPECT_EQ(ShownBriefly("ąęć", 3), "ąęć");
    // A control shown as its bytes counts as one character.
    EXPECT_EQ(ShownBriefly("\xc2\x9b\x1b"
                           "abc",
                           3),
              "\\xc2\\x9b\\x1ba…");
    EXPECT_EQ(QuoteBriefly(std::string(81, '7')), std::string(80, '7') + "…");
    EXPECT_EQ(QuoteBriefly("1\x1b[2J\xc2\x9b\xe2\x80\xae"), "1\\x1b[2J\\xc2\\x9b\\xe2\\x80\\xae");
}

}  // namespace
}  // namespace fixora

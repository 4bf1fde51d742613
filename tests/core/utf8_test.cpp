#include "utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace fixora {
namespace {

TEST(Utf8Test, TellsUtf8FromOtherBytes) {
    EXPECT_TRUE(IsUtf8(""));
    EXPECT_TRUE(IsUtf8("dane łódź\\druv.db"));
    EXPECT_TRUE(IsUtf8("\xf0\x9f\x98\x80"));
    // Past the first eight bytes, which are tested at once.
    EXPECT_TRUE(IsUtf8("Serwis komputerowy, ul. Długa 5, Łódź"));
    EXPECT_FALSE(IsUtf8("Serwis komputerowy \xa3\xf3\x64\x9f"));
    EXPECT_FALSE(IsUtf8("Serwis komputerowy \xc5"));
    // A byte from 0x80 up anywhere in a short value, which is tested in overlapping parts.
    for (const std::string ascii : {"ab", "abc", "abcdefg", "abcdefghijkl"}) {
        for (std::size_t at = 0; at < ascii.size(); ++at) {
            std::string bytes = ascii;
            bytes[at] = '\xb3';
            EXPECT_FALSE(IsUtf8(bytes)) << bytes;
            bytes.replace(at, 1, "ł");
            EXPECT_TRUE(IsUtf8(bytes)) << bytes;
        }
    }
    EXPECT_FALSE(
        IsUtf8("dane \xb3\xf3"
               "d\x9f"));
    EXPECT_FALSE(IsUtf8("\xc5"));              // cut short
    EXPECT_FALSE(IsUtf8("\xc0\xaf"));          // overlong
    EXPECT_FALSE(IsUtf8("\xed\xa0\x80"));      // a surrogate
    EXPECT_FALSE(IsUtf8("\xf4\x90\x80\x80"));  // above U+10FFFF
}

}  // namespace
}  // namespace fixora

// The system's SHA-256 that caching_sha2_password's scramble is made of: the published test
// vectors (FIPS 180-2), and pieces hashed as one text.
#include "sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace fixora {
namespace {

std::string Hex(const Sha256Digest& digest) {
    static const char* const kDigits = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t byte : digest) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xf];
    }
    return hex;
}

TEST(Sha256Test, PublishedVectors) {
    EXPECT_EQ(Hex(Sha256({""})),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Hex(Sha256({"abc"})),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Hex(Sha256({"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"})),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST(Sha256Test, PiecesAreOneText) {
    EXPECT_EQ(Sha256({"ab", "", "c"}), Sha256({"abc"}));
    const std::string with_nul("a\0b", 3);
    EXPECT_EQ(Sha256({with_nul}), Sha256({"a", std::string("\0", 1), "b"}));
}

}  // namespace
}  // namespace fixora

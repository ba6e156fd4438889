#include "framework/util/MD5Utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

struct Rfc1321Case {
  const char* message;
  const char* digest;
};

// The test suite of RFC 1321, appendix A.5.
const Rfc1321Case kRfcCases[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(MD5UtilsTest, MatchesTheRfcSuite) {
  for (const auto& c : kRfcCases) EXPECT_EQ(MD5Utils::getMD5(c.message, false), c.digest) << c.message;
}

TEST(MD5UtilsTest, UpperCaseTurnsOnlyTheLetters) {
  EXPECT_EQ(MD5Utils::getMD5("", true), "D41D8CD98F00B204E9800998ECF8427E");
}

TEST(MD5UtilsTest, UpdatesInPiecesGiveTheSameDigestAsOneUpdate) {
  const std::string text(1000, 'x');
  MD5Utils whole;
  whole.generateMD5(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()));

  for (size_t piece : {1u, 7u, 63u, 64u, 65u, 500u}) {
    MD5Utils::md5_context ctx;
    MD5Utils::md5_starts(&ctx);
    for (size_t at = 0; at < text.size(); at += piece) {
      const size_t n = std::min(piece, text.size() - at);
      MD5Utils::md5_update(&ctx, reinterpret_cast<const uint8_t*>(text.data()) + at, n);
    }
    uint8_t out[16];
    MD5Utils::md5_finish(&ctx, out);
    EXPECT_EQ(std::memcmp(out, whole.bytes(), 16), 0) << "piece " << piece;
  }
}

TEST(MD5UtilsTest, TextRoundTripAndCombination) {
  MD5Utils digest;
  digest.generateMD5(reinterpret_cast<const uint8_t*>("abc"), 3);
  const MD5Utils parsed(digest.toString().c_str());
  EXPECT_EQ(parsed, digest);
  EXPECT_EQ(digest + digest, MD5Utils());
  EXPECT_EQ(MD5Utils(""), MD5Utils());
}

TEST(MD5UtilsTest, WordsAreThirtyTwoBitsInOutputOrder) {
  const uint32_t words[4] = {0x98500190u, 0xb04fd23cu, 0x7d3f96d6u, 0x727fe128u};
  EXPECT_EQ(MD5Utils(words).toString(), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(MD5UtilsTest, CapitalOrShortHexIsReadOnlyAsFarAsItGoes) {
  // Parsing stops at the first capital letter of each pair; a short text leaves the rest zero.
  const MD5Utils upper("900150983CD24FB0D6963F7D28E17F72");
  EXPECT_NE(upper, MD5Utils("900150983cd24fb0d6963f7d28e17f72"));
  EXPECT_EQ(MD5Utils("ab").toString(), "ab000000000000000000000000000000");
  EXPECT_EQ(MD5Utils("abc").toString(), "ab0c0000000000000000000000000000");
}

TEST(MD5UtilsTest, HexToIntStopsAtTheFirstOtherCharacter) {
  struct Case {
    const char* text;
    unsigned int value;
  } cases[] = {{"0Xff", 255}, {"1a", 26}, {"1A", 1}, {"", 0}, {"g1", 0}, {"0X", 0}, {"7fz9", 127}};
  for (const auto& c : cases) EXPECT_EQ(MD5Utils::_httoi(c.text), c.value) << c.text;
}

}  // namespace

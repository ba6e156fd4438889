#include "engine/core/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Vector {
  std::string plain;
  std::string encoded;
};

// Test vectors of the base64 standard.
const std::vector<Vector> kStandardVectors = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
  for (const Vector& v : kStandardVectors) {
    SCOPED_TRACE(v.plain);
    EXPECT_EQ(brio::base64::encode(v.plain), v.encoded);
    brio::Data decoded;
    EXPECT_TRUE(brio::base64::decode(v.encoded, decoded));
    EXPECT_EQ(decoded.toString(), v.plain);
  }
}

TEST(Base64Test, RoundTripsEveryByteValue) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  const std::string text = brio::base64::encode(bytes);
  EXPECT_NE(text.find('+'), std::string::npos);
  EXPECT_NE(text.find('/'), std::string::npos);
  EXPECT_EQ(brio::base64::decode(text).toString(), bytes);
}

TEST(Base64Test, DecodeSkipsWhitespaceAndLineBreaks) {
  EXPECT_EQ(brio::base64::decode("Zm9v\nYmFy").toString(), "foobar");
  EXPECT_EQ(brio::base64::decode("  Zm9v\r\n\tYg==\n").toString(), "foob");
  EXPECT_EQ(brio::base64::decode("Zm 8=").toString(), "fo");
}

TEST(Base64Test, DecodeRejectsBadInputAndLeavesOutputEmpty) {
  const std::vector<std::string> bad = {
      "Zm9v!mFy",  // character outside the alphabet
      "Zm9v-_",    // URL-safe alphabet is not accepted
      "Z",         // a single dangling character
      "Zm9vY",     // five characters: one dangling
      "=Zm9",      // padding first
      "Zg==Zg==",  // data after padding
      "Zg===",     // too much padding
      "Zm9=v",     // data after padding inside a group
      std::string("Zm\0v", 4),
  };
  for (const std::string& text : bad) {
    SCOPED_TRACE(text);
    brio::Data out(reinterpret_cast<const unsigned char*>("old"), 3);
    EXPECT_FALSE(brio::base64::decode(text, out));
    EXPECT_TRUE(out.isNull());
  }
}

TEST(Base64Test, DecodeAcceptsMissingPadding) {
  EXPECT_EQ(brio::base64::decode("Zg").toString(), "f");
  EXPECT_EQ(brio::base64::decode("Zm8").toString(), "fo");
}

}  // namespace

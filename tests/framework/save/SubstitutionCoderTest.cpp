#include "framework/save/SubstitutionCoder.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "framework/save/DataCoder.h"

namespace {

struct CoderCase {
  const char* name;
  std::function<char(char)> encode;
  std::function<char(char)> decode;
  std::function<bool(int)> inRange;
};

const CoderCase kCoders[] = {
    {"text", DataCoder::encodeChar, DataCoder::decodeChar, [](int c) { return c >= 33 && c <= 126; }},
    {"http", DataCoder::encodeCharForHttp, DataCoder::decodeCharForHttp,
     [](int c) { return c >= 39 && c <= 126 && c != '+' && c != '='; }},
    {"fileName", SubstitutionCoder::encodeFileName, SubstitutionCoder::decodeFileName,
     [](int c) { return c >= 48 && c <= 122; }},
    {"digit", SubstitutionCoder::encodeDigit, SubstitutionCoder::decodeDigit, [](int c) { return c >= 48 && c <= 57; }},
};

// Each character coder permutes exactly its range (no fixed points), its twin inverts it, everything else passes.
TEST(SubstitutionCoder, CharacterCodersPermuteTheirRangeAndPassTheRest) {
  for (const CoderCase& coder : kCoders) {
    std::set<int> images;
    for (int c = 0; c < 256; ++c) {
      const char ch = char(c);
      const char coded = coder.encode(ch);
      EXPECT_EQ(coder.decode(coded), ch) << coder.name << " " << c;
      if (coder.inRange(c)) {
        EXPECT_TRUE(coder.inRange(static_cast<unsigned char>(coded))) << coder.name << " " << c;
        EXPECT_NE(coded, ch) << coder.name << " " << c;
        images.insert(static_cast<unsigned char>(coded));
      } else {
        EXPECT_EQ(coded, ch) << coder.name << " passes " << c;
      }
    }
    int rangeSize = 0;
    for (int c = 0; c < 256; ++c) rangeSize += coder.inRange(c);
    EXPECT_EQ(int(images.size()), rangeSize) << coder.name;
  }
}

TEST(SubstitutionCoder, ByteCoderIsAPermutationOfAllBytes) {
  std::set<int> images;
  for (int b = 0; b < 256; ++b) {
    const std::uint8_t coded = SubstitutionCoder::encodeByte(std::uint8_t(b));
    EXPECT_EQ(SubstitutionCoder::decodeByte(coded), b);
    images.insert(coded);
  }
  EXPECT_EQ(images.size(), 256u);
}

TEST(DeepCoding, PassCountFollowsPosition) {
  const int expected[] = {1, 6, 5, 4, 3, 2, 1, 6, 3, 4, 2, 6};
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(DataCoder::deepPassCount(i), expected[i]) << i;
    char manual = 'q';
    for (int n = 0; n < expected[i]; ++n) manual = DataCoder::encodeChar(manual);
    EXPECT_EQ(DataCoder::deepEncodeChar('q', i), manual) << i;
  }
  const std::string text = "Hello, {\"k\":[1,2]}";
  const std::string coded = DataCoder::deepEncodeString(text);
  EXPECT_EQ(coded[0], DataCoder::encodeChar(text[0]));
  EXPECT_EQ(coded[6], DataCoder::encodeChar(text[6]));
}

TEST(DeepCoding, RoundTripsAnyBytesAndKeepsBlanksAndHighBytes) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += char(c);
  all += all;
  EXPECT_EQ(DataCoder::deepDecodeString(DataCoder::deepEncodeString(all)), all);
  EXPECT_EQ(DataCoder::deepDecodeStringForHttp(DataCoder::deepEncodeStringForHttp(all)), all);
  const std::string passing = " \t\n\x80\xff\xc3\xa9";
  EXPECT_EQ(DataCoder::deepEncodeString(passing), passing);
  EXPECT_EQ(DataCoder::encodeString(passing), passing);
  EXPECT_EQ(DataCoder::deepEncodeStringForHttp("+=!&"), "+=!&");
  EXPECT_EQ(DataCoder::decodeNumStr(DataCoder::encodeNumStr("0123456789x")), "0123456789x");
  EXPECT_EQ(DataCoder::decodeFileName(DataCoder::encodeFileName("_UV_GO.x")), "_UV_GO.x");
}

}  // namespace

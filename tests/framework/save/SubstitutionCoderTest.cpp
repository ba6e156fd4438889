#include "framework/save/SubstitutionCoder.h"

#include <gtest/gtest.h>

#include <cstdio>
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

// The coded form of a fixed input for each coder. These bytes are in every coded table, layout and save file: a
// changed table or pass count must fail here, although every round trip would still pass.
struct PinnedCase {
  const char* name;
  std::function<std::string(const std::string&)> code;
  std::string input;
  const char* expectedHex;
};

std::string characters(int first, int last) {
  std::string text;
  for (int c = first; c <= last; ++c) text += char(c);
  return text;
}

std::string hexOf(const std::string& bytes) {
  std::string hex;
  char digits[3];
  for (unsigned char b : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", b);
    hex += digits;
  }
  return hex;
}

std::string byteCoded(const std::string& bytes) {
  std::string out;
  for (char c : bytes) out += char(SubstitutionCoder::encodeByte(std::uint8_t(c)));
  return out;
}

std::string httpCoded(const std::string& text) {
  std::string out;
  for (char c : text) out += DataCoder::encodeCharForHttp(c);
  return out;
}

TEST(SubstitutionCoder, EachCoderGivesItsPinnedBytes) {
  const PinnedCase cases[] = {
      {"byte", byteCoded, characters(0, 255),
       "03c071e05a12b24ed5fbaac89e0e29c6647dcd67cfdd2b9ce3349133ce978f659694ca2539774d38f88d908ed7188c5b"
       "7f2c7a1f13c3cbd01db821b005423750494524683cebabeaadd8b1626e98a73b15567811ac73e8837523ff280480b514"
       "19a25335f0e731a5d3d26ddfe6951c0a40fda8013e4199bbbfee8abd16a0c2f6e420522a7bcce5882e006cb97c1bf24b"
       "0ca3f94409613622300be2a44ff79f6a0646936b5885515747c5b66f2ffcafc4a97efaefa61e3d5f89bcbe5d3a088b5e"
       "f44ab35c437055d9e91ad1a14cd4c782928676f5328169ae84b448ece1597402da60dcde0f8726c1b79abaf117549d9b"
       "f33fc90d6607637279fe2d1027d6eddb"},
      {"text", DataCoder::encodeString, characters(33, 126),
       "3c7d28646f5367775a2d4d753425394b3d6c42616551706a5960765030413e71442933494a36265c6e63524f7e4c7973"
       "542c3b78213156694657376b7c233a4374682748382b405d2a55625f357b32587a662e222f456d4772245b3f4e5e"},
      {"http", httpCoded, characters(39, 126),
       "684b54392b797a5f29386948553a642c2f51426a45443d37502e56275336324c76673457666e6f7b4a773e74635e5870"
       "473c28412d756d4f5c655d354e6143725b6c3f785a31407c2a4d7e3b6260596b3373527d49714630"},
      {"fileName", DataCoder::encodeFileName, characters(48, 122),
       "754c51554f746d52543c33403a307656435f41676a5a605c574d686b4e533b624937735879726e663870714650616f77"
       "5e3e59317a4a3936633532474434693f783d425b456548644b5d6c"},
      {"digit", DataCoder::encodeNumStr, characters(48, 57), "39303732333135363438"},
      {"deep text", DataCoder::deepEncodeString, "{\"gold\":1250,\"name\":\"Kri\"}",
       "5b72643a605c7d5a4b6038397572582238507d5a4e2f5e227d4c"},
      {"deep http", DataCoder::deepEncodeStringForHttp, "gameId=7&score=1250",
       "5b5c754e6a5d3d4a26617b6c3b493d3f5b2e38"},
  };
  for (const PinnedCase& c : cases) EXPECT_EQ(hexOf(c.code(c.input)), c.expectedHex) << c.name;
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

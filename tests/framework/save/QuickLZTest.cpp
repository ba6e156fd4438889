#include "framework/save/QuickLZ.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The bytes of the reference vector name + suffix (in KRI_TESTDATA_DIR/quicklz); fails the test, naming the file,
// when it is absent.
void readVector(const std::string& name, const char* suffix, Bytes& out) {
  const std::string path = std::string(KRI_TESTDATA_DIR) + "/quicklz/" + name + suffix;
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.is_open()) << "reference vector missing: " << path << " (KRI_TESTDATA_DIR names the shared test data)";
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes decompress(const Bytes& block) {
  Bytes out(QuickLZ::decompressedSize(block.data(), block.size()));
  if (out.empty()) return out;
  out.resize(QuickLZ::decompress(block.data(), block.size(), out.data(), out.size()));
  return out;
}

const char* const kVectors[] = {"one_byte",    "short_text", "len215_periodic", "len216_periodic",
                                "random_5000", "text_100k",  "zeros_300k"};

class QuickLZReference : public testing::TestWithParam<const char*> {};

TEST_P(QuickLZReference, DecompressesReferenceBlockExactly) {
  Bytes raw;
  Bytes block;
  ASSERT_NO_FATAL_FAILURE(readVector(GetParam(), ".raw", raw));
  ASSERT_NO_FATAL_FAILURE(readVector(GetParam(), ".qlz", block));
  ASSERT_FALSE(raw.empty());
  EXPECT_EQ(QuickLZ::decompressedSize(block.data(), block.size()), raw.size());
  EXPECT_EQ(decompress(block), raw);
}

TEST_P(QuickLZReference, CompressesToReferenceBytes) {
  Bytes raw;
  Bytes reference;
  ASSERT_NO_FATAL_FAILURE(readVector(GetParam(), ".raw", raw));
  ASSERT_NO_FATAL_FAILURE(readVector(GetParam(), ".qlz", reference));
  ASSERT_FALSE(raw.empty());
  const Bytes block = QuickLZ::compress(raw.data(), raw.size());
  EXPECT_EQ(block, reference);
  EXPECT_EQ(decompress(block), raw);
}

INSTANTIATE_TEST_SUITE_P(Vectors, QuickLZReference, testing::ValuesIn(kVectors));

TEST(QuickLZ, RoundTripsVariedInputs) {
  std::mt19937 rng(7);
  for (std::size_t size : {2u, 10u, 11u, 12u, 31u, 32u, 215u, 216u, 1000u, 70000u, 200000u}) {
    for (int alphabet : {1, 3, 256}) {
      Bytes raw(size);
      for (auto& b : raw) b = std::uint8_t(rng() % alphabet);
      const Bytes block = QuickLZ::compress(raw.data(), raw.size());
      ASSERT_LE(block.size(), raw.size() + QuickLZ::kMaxOverhead);
      EXPECT_EQ(decompress(block), raw) << "size " << size << " alphabet " << alphabet;
    }
  }
}

TEST(QuickLZ, CorruptBlocksDecodeToNothing) {
  const std::string text(3000, 'x');
  const Bytes good = QuickLZ::compress(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  Bytes huge = good;
  huge[5] = 0xff, huge[6] = 0xff, huge[7] = 0xff, huge[8] = 0x7f;  // states ~2 GiB
  Bytes shortBody = good;
  shortBody.resize(good.size() - 2);
  Bytes lyingLength = good;
  lyingLength[1] = 0xff;  // block size beyond the buffer
  Bytes farOffset;
  ASSERT_NO_FATAL_FAILURE(readVector("len216_periodic", ".qlz", farOffset));
  ASSERT_GT(farOffset.size(), 21u);
  farOffset[20] = 0xff, farOffset[21] = 0xff;  // match reaching before the start
  const Bytes cases[] = {{}, {0x4d}, huge, shortBody, lyingLength, farOffset, Bytes(9, 0)};
  for (const Bytes& block : cases) {
    Bytes out(1 << 16);
    EXPECT_EQ(QuickLZ::decompress(block.data(), block.size(), out.data(), out.size()), 0u);
  }
  Bytes small(10);
  EXPECT_EQ(QuickLZ::decompress(good.data(), good.size(), small.data(), small.size()), 0u) << "no room";
}

// Every truncation and every single-byte change of a valid block must be rejected or decoded inside bounds.
TEST(QuickLZ, MangledBlocksNeverOverrun) {
  const std::string text = "{\"a\":\"abcabcabcabc\",\"b\":[1,2,3,1,2,3,1,2,3],\"c\":\"abcabcabcabc\"}";
  const Bytes good = QuickLZ::compress(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  for (std::size_t i = 0; i < good.size(); ++i) {
    for (int v : {0x00, 0x01, 0x03, 0x7f, 0xff}) {
      Bytes bad = good;
      bad[i] = std::uint8_t(v);
      Bytes out(text.size());
      EXPECT_LE(QuickLZ::decompress(bad.data(), bad.size(), out.data(), out.size()), out.size());
      EXPECT_EQ(QuickLZ::decompress(bad.data(), i, out.data(), out.size()), 0u);
    }
  }
}

}  // namespace

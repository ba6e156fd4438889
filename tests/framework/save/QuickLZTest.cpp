#include "framework/save/QuickLZ.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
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

// Every reference vector: the inputs and the reference library's blocks, in the order of kVectors.
void readAllVectors(std::vector<Bytes>& raws, std::vector<Bytes>& references) {
  raws.resize(std::size(kVectors));
  references.resize(std::size(kVectors));
  for (std::size_t i = 0; i < std::size(kVectors); ++i) {
    ASSERT_NO_FATAL_FAILURE(readVector(kVectors[i], ".raw", raws[i]));
    ASSERT_NO_FATAL_FAILURE(readVector(kVectors[i], ".qlz", references[i]));
  }
}

// The match finder's table outlives a call: what an earlier call left in it must not change a later block.
TEST(QuickLZ, EarlierCallsLeaveNoTraceInALaterBlock) {
  std::vector<Bytes> raws;
  std::vector<Bytes> references;
  ASSERT_NO_FATAL_FAILURE(readAllVectors(raws, references));
  for (std::size_t before = 0; before < raws.size(); ++before) {
    for (std::size_t after = 0; after < raws.size(); ++after) {
      QuickLZ::compress(raws[before].data(), raws[before].size());
      EXPECT_EQ(QuickLZ::compress(raws[after].data(), raws[after].size()), references[after])
          << kVectors[after] << " after " << kVectors[before];
    }
  }
}

TEST(QuickLZ, ThreadsCompressAtOnceToTheReferenceBytes) {
  std::vector<Bytes> raws;
  std::vector<Bytes> references;
  ASSERT_NO_FATAL_FAILURE(readAllVectors(raws, references));
  std::vector<int> mismatches(4, 0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < mismatches.size(); ++t) {
    threads.emplace_back([&, t] {
      for (std::size_t round = 0; round < 3 * raws.size(); ++round) {
        const std::size_t i = (round + t) % raws.size();
        if (QuickLZ::compress(raws[i].data(), raws[i].size()) != references[i]) ++mismatches[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

// A block of `literals` bytes 1, 2, 3 ..., one match (offset, length) and `tail` more literals, with the long
// header (at most 31 items: one control word); the compressor never writes offsets below 3, a reader still has to
// take them.
Bytes handMadeBlock(std::size_t literals, std::size_t offset, std::size_t length, std::size_t tail, Bytes& raw) {
  raw.clear();
  Bytes body(4);
  const std::uint32_t control = (1u << literals) | (1u << 31);
  for (int i = 0; i < 4; ++i) body[i] = std::uint8_t(control >> (8 * i));
  for (std::size_t i = 0; i < literals; ++i) raw.push_back(std::uint8_t(i + 1)), body.push_back(raw.back());
  const std::uint32_t code = std::uint32_t(((length - 3) << 7) | (offset << 15) | 3);
  for (int i = 0; i < 4; ++i) body.push_back(std::uint8_t(code >> (8 * i)));
  for (std::size_t i = 0; i < length; ++i) raw.push_back(raw[raw.size() - offset]);
  for (std::size_t i = 0; i < tail; ++i) raw.push_back(std::uint8_t(0xa0 + i)), body.push_back(raw.back());
  Bytes block(9 + body.size());
  block[0] = 0x4f;  // compressed, long header, level 3
  std::copy(body.begin(), body.end(), block.begin() + 9);
  for (int i = 0; i < 4; ++i) block[1 + i] = std::uint8_t(block.size() >> (8 * i));
  for (int i = 0; i < 4; ++i) block[5 + i] = std::uint8_t(raw.size() >> (8 * i));
  return block;
}

// Matches are copied in words: every short offset, lengths around the word size, and ends at and near the end of
// the output, which must not be written past (the bytes after it stay as they were).
TEST(QuickLZ, MatchesOfEveryShortOffsetDecodeExactlyAndStayInside) {
  for (std::size_t offset = 1; offset <= 12; ++offset) {
    for (std::size_t length : {3u, 7u, 8u, 9u, 15u, 16u, 17u, 40u, 258u}) {
      for (std::size_t tail : {0u, 1u, 5u, 9u, 18u}) {
        Bytes raw;
        const Bytes block = handMadeBlock(12, offset, length, tail, raw);
        Bytes out(raw.size() + 16, 0xee);
        ASSERT_EQ(QuickLZ::decompress(block.data(), block.size(), out.data(), out.size()), raw.size())
            << "offset " << offset << " length " << length << " tail " << tail;
        EXPECT_EQ(Bytes(out.begin(), out.begin() + std::ptrdiff_t(raw.size())), raw)
            << "offset " << offset << " length " << length << " tail " << tail;
        EXPECT_EQ(Bytes(out.begin() + std::ptrdiff_t(raw.size()), out.end()), Bytes(16, 0xee));
      }
    }
  }
}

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

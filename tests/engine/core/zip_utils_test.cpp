#include "engine/core/zip_utils.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using brio::Data;
namespace zu = brio::zip_utils;

using Bytes = std::vector<unsigned char>;

// Compresses with zlib itself: windowBits 15 gives a zlib stream, 15 + 16 a gzip member.
Bytes deflateWith(const std::string& plain, int windowBits) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
  Bytes out(deflateBound(&stream, plain.size()) + 32);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
  stream.avail_in = static_cast<uInt>(plain.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

Bytes zlibOf(const std::string& plain) { return deflateWith(plain, 15); }
Bytes gzipOf(const std::string& plain) { return deflateWith(plain, 15 + 16); }

Bytes cczOf(const std::string& plain, std::uint16_t type, std::uint32_t statedLength) {
  const auto byte = [](std::uint32_t value, int shift) { return static_cast<unsigned char>(value >> shift); };
  // Magic, type, version 2 and a reserved word, then the stated length; big-endian.
  Bytes out = {'C', 'C', 'Z', '!', byte(type, 8), byte(type, 0), 0, 2, 0, 0, 0, 0};
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(byte(statedLength, shift));
  const Bytes body = zlibOf(plain);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::string textOf(const Data& data) { return data.toString(); }

// Large, compressible, and not one repeated byte.
std::string samplePayload() {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "particle " + std::to_string(i % 97) + ";";
  return text;
}

TEST(ZipUtilsTest, InflatesZlibAndGzipDetectedByHeader) {
  const std::string plain = samplePayload();
  const Bytes zlib = zlibOf(plain);
  const Bytes gzip = gzipOf(plain);
  EXPECT_FALSE(zu::isGzip(zlib.data(), zlib.size()));
  EXPECT_TRUE(zu::isGzip(gzip.data(), gzip.size()));
  EXPECT_EQ(textOf(zu::inflateMemory(zlib.data(), zlib.size())), plain);
  EXPECT_EQ(textOf(zu::inflateMemory(gzip.data(), gzip.size())), plain);
  EXPECT_EQ(textOf(zu::inflateMemory(Data(gzip.data(), gzip.size()))), plain);
}

TEST(ZipUtilsTest, CorruptOrTruncatedInputGivesNullData) {
  const Bytes zlib = zlibOf(samplePayload());
  const Bytes gzip = gzipOf(samplePayload());
  Bytes flipped = zlib;
  flipped[flipped.size() / 2] ^= 0x5A;
  Bytes badChecksum = zlib;
  badChecksum.back() ^= 0x01;
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"empty", {}},
      {"not compressed", {'h', 'e', 'l', 'l', 'o'}},
      {"truncated zlib", Bytes(zlib.begin(), zlib.begin() + zlib.size() / 2)},
      {"truncated gzip", Bytes(gzip.begin(), gzip.end() - 4)},
      {"flipped byte", flipped},
      {"bad checksum", badChecksum},
      {"gzip header only", {0x1f, 0x8b}},
  };
  for (const auto& [label, bytes] : cases) {
    SCOPED_TRACE(label);
    EXPECT_TRUE(zu::inflateMemory(bytes.data(), bytes.size()).isNull());
  }
  EXPECT_TRUE(zu::inflateMemory(nullptr, 10).isNull());
}

TEST(ZipUtilsTest, SizeCapAllowsExactFitAndRefusesMore) {
  const std::string plain(100000, 'a');  // inflates far beyond its compressed size
  const Bytes zlib = zlibOf(plain);
  EXPECT_EQ(zu::inflateMemory(zlib.data(), zlib.size(), plain.size()).getSize(), plain.size());
  EXPECT_TRUE(zu::inflateMemory(zlib.data(), zlib.size(), plain.size() - 1).isNull());
  EXPECT_TRUE(zu::inflateMemory(zlib.data(), zlib.size(), 1000).isNull());
}

TEST(ZipUtilsTest, InflatesCCZContainer) {
  const std::string plain = samplePayload();
  const Bytes ccz = cczOf(plain, 0, static_cast<std::uint32_t>(plain.size()));
  EXPECT_TRUE(zu::isCCZ(ccz.data(), ccz.size()));
  EXPECT_FALSE(zu::isCCZ(ccz.data(), 3));
  EXPECT_EQ(textOf(zu::inflateCCZ(ccz.data(), ccz.size())), plain);
}

TEST(ZipUtilsTest, BadCCZContainersGiveNullData) {
  const std::string plain = samplePayload();
  const auto length = static_cast<std::uint32_t>(plain.size());
  const Bytes good = cczOf(plain, 0, length);
  Bytes badMagic = good;
  badMagic[3] = '?';
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"bad magic", badMagic},
      {"header cut short", Bytes(good.begin(), good.begin() + 10)},
      {"unsupported compression type", cczOf(plain, 1, length)},
      {"stated length too long", cczOf(plain, 0, length + 1)},
      {"stated length too short", cczOf(plain, 0, length - 1)},
      {"stated length above cap", cczOf(plain, 0, 0xFFFFFFFFu)},
      {"body truncated", Bytes(good.begin(), good.end() - 20)},
  };
  for (const auto& [label, bytes] : cases) {
    SCOPED_TRACE(label);
    EXPECT_TRUE(zu::inflateCCZ(bytes.data(), bytes.size()).isNull());
  }
}

}  // namespace

#include "engine/core/zip_utils.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"

namespace brio {

namespace zip_utils {

namespace {

const char* const kTag = "ZipUtils";
constexpr std::size_t kCCZHeaderSize = 16;
constexpr std::size_t kChunk = 64 * 1024;

std::uint32_t readBigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint16_t readBigEndian16(const unsigned char* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

// Runs inflate until the stream ends. windowBits selects the header: 15 zlib, 15 + 16 gzip.
Data runInflate(const unsigned char* bytes, std::size_t size, int windowBits, std::size_t maxSize) {
  if (size > static_cast<std::size_t>(UINT32_MAX)) return Data();
  z_stream stream{};
  if (inflateInit2(&stream, windowBits) != Z_OK) return Data();
  stream.next_in = const_cast<Bytef*>(bytes);
  stream.avail_in = static_cast<uInt>(size);

  // Room for one byte beyond the cap tells "exactly maxSize" from "more than maxSize".
  std::vector<unsigned char> out;
  int status = Z_OK;
  while (status == Z_OK) {
    const std::size_t start = out.size();
    if (start > maxSize) {
      log(LogLevel::Warn, kTag, "inflated data exceeds %zu bytes", maxSize);
      break;
    }
    const std::size_t room = std::min(kChunk, maxSize - start + 1);
    out.resize(start + room);
    stream.next_out = out.data() + start;
    stream.avail_out = static_cast<uInt>(room);
    status = inflate(&stream, Z_NO_FLUSH);
    out.resize(start + (room - stream.avail_out));
    // Input used up before the end of the stream, or no progress possible: truncated or corrupt data.
    if (status == Z_BUF_ERROR || (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)) {
      status = Z_DATA_ERROR;
    }
  }
  if (status == Z_STREAM_END && out.size() > maxSize) status = Z_BUF_ERROR;
  inflateEnd(&stream);
  if (status != Z_STREAM_END) {
    if (status == Z_DATA_ERROR || status == Z_NEED_DICT || status == Z_MEM_ERROR) {
      log(LogLevel::Warn, kTag, "inflate failed: corrupt or truncated data");
    }
    return Data();
  }
  Data result;
  result.copy(out.data(), out.size());
  return result;
}

}  // namespace

bool isGzip(const unsigned char* bytes, std::size_t size) {
  return bytes != nullptr && size >= 2 && bytes[0] == 0x1f && bytes[1] == 0x8b;
}

bool isCCZ(const unsigned char* bytes, std::size_t size) {
  return bytes != nullptr && size >= 4 && bytes[0] == 'C' && bytes[1] == 'C' && bytes[2] == 'Z' && bytes[3] == '!';
}

Data inflateMemory(const unsigned char* bytes, std::size_t size, std::size_t maxSize) {
  if (bytes == nullptr || size == 0) return Data();
  return runInflate(bytes, size, isGzip(bytes, size) ? 15 + 16 : 15, maxSize);
}

Data inflateMemory(const Data& data, std::size_t maxSize) {
  return inflateMemory(data.getBytes(), data.getSize(), maxSize);
}

Data inflateCCZ(const unsigned char* bytes, std::size_t size, std::size_t maxSize) {
  if (!isCCZ(bytes, size) || size < kCCZHeaderSize) {
    log(LogLevel::Warn, kTag, "not a CCZ container");
    return Data();
  }
  const std::uint16_t type = readBigEndian16(bytes + 4);
  if (type != 0) {
    log(LogLevel::Warn, kTag, "unsupported CCZ compression type %u", static_cast<unsigned>(type));
    return Data();
  }
  const std::uint32_t length = readBigEndian32(bytes + 12);
  if (length > maxSize) {
    log(LogLevel::Warn, kTag, "CCZ length %u exceeds %zu bytes", static_cast<unsigned>(length), maxSize);
    return Data();
  }
  Data out = runInflate(bytes + kCCZHeaderSize, size - kCCZHeaderSize, 15, length);
  if (out.getSize() != length) {
    if (!out.isNull()) log(LogLevel::Warn, kTag, "CCZ data shorter than its stated length");
    return Data();
  }
  return out;
}

}  // namespace zip_utils

}  // namespace brio

#include "framework/save/QuickLZ.h"

#include <cstring>
#include <memory>

namespace {

// Header: one flag byte, then the block size and the decompressed size, 1 byte each (short header, inputs below
// kLongHeaderFrom bytes) or 4 little-endian bytes each (long header).
constexpr std::uint8_t kFlagCompressed = 0x01;
constexpr std::uint8_t kFlagLongHeader = 0x02;
constexpr std::uint8_t kFlagLevelMask = 0x0c;
constexpr std::uint8_t kFlagLevel3 = 0x0c;
constexpr std::uint8_t kFlagAlways = 0x40;
constexpr std::size_t kShortHeader = 3;
constexpr std::size_t kLongHeader = 9;
constexpr std::size_t kLongHeaderFrom = 216;

// Control words: 32 bits, one bit per item (1 match, 0 literal) from bit 0 up, bit 31 a sentinel.
constexpr std::size_t kControlWordBytes = 4;
constexpr std::uint32_t kSentinel = 1u << 31;

// Match finder: a 4096-bucket hash of the next 3 bytes, 16 recent positions per bucket, an 8-bit insertion counter.
constexpr std::size_t kHashBuckets = 4096;
constexpr std::size_t kPointersPerBucket = 16;
constexpr std::size_t kMinOffset = 3;
constexpr std::size_t kMaxOffset = 131071;  // exclusive
constexpr std::size_t kMaxMatch = 255;
// The last kLiteralTail bytes are always literals; no match starts in the last kNoMatchStart bytes.
constexpr std::size_t kLiteralTail = 4;
constexpr std::size_t kNoMatchStart = 10;
// A compressed body is never shorter than this (readers may look at this many bytes after the header).
constexpr std::size_t kMinBody = 9;

std::uint32_t read3(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (std::uint32_t(p[2]) << 16); }

std::uint32_t readLE(const std::uint8_t* p, std::size_t n) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < n; ++i) v |= std::uint32_t(p[i]) << (8 * i);
  return v;
}

void writeLE(std::uint8_t* p, std::uint32_t v, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

std::size_t hashOf(std::uint32_t three) { return ((three >> 12) ^ three) & (kHashBuckets - 1); }

class Compressor {
 public:
  Compressor(const std::uint8_t* src, std::size_t size) : m_src(src), m_size(size) {
    m_out.reserve(size + size / 8 + 16);
    m_controlAt = 0;
    m_out.resize(kControlWordBytes);
  }

  // The body (everything after the header); empty when the input does not compress.
  std::vector<std::uint8_t> run();

 private:
  struct Match {
    std::size_t length = 0;
    std::size_t from = 0;
  };

  bool flushControlWordIfFull(bool checkRatio);
  Match findMatch(std::size_t pos);
  void remember(std::size_t pos);
  void emitMatch(std::size_t offset, std::size_t length);

  const std::uint8_t* m_src;
  std::size_t m_size;
  std::vector<std::uint8_t> m_out;
  std::size_t m_controlAt;
  std::uint32_t m_control = kSentinel;
  std::size_t m_pos = 0;
  std::unique_ptr<std::size_t[]> m_table{new std::size_t[kHashBuckets * kPointersPerBucket]()};
  std::unique_ptr<std::uint8_t[]> m_counter{new std::uint8_t[kHashBuckets]()};
};

bool Compressor::flushControlWordIfFull(bool checkRatio) {
  if ((m_control & 1) == 0) return true;
  if (checkRatio && m_pos > m_size / 2 && m_out.size() > m_pos - (m_pos >> 5)) return false;
  writeLE(&m_out[m_controlAt], (m_control >> 1) | kSentinel, kControlWordBytes);
  m_controlAt = m_out.size();
  m_out.resize(m_out.size() + kControlWordBytes);
  m_control = kSentinel;
  return true;
}

Compressor::Match Compressor::findMatch(std::size_t pos) {
  const std::size_t left = m_size - pos - kLiteralTail;
  const std::size_t limit = left > kMaxMatch ? kMaxMatch : left;
  const std::uint32_t three = read3(m_src + pos);
  const std::size_t bucket = hashOf(three);
  const std::size_t* slots = &m_table[bucket * kPointersPerBucket];
  const std::size_t filled = m_counter[bucket];
  auto extend = [&](std::size_t from) {
    std::size_t n = 3;
    while (n < limit && m_src[from + n] == m_src[pos + n]) ++n;
    return n;
  };
  auto usable = [&](std::size_t from) { return from + kMinOffset <= pos && read3(m_src + from) == three; };

  Match best;
  best.from = slots[0];
  if (filled > 0 && usable(slots[0])) best.length = extend(slots[0]);
  for (std::size_t k = 1; k < kPointersPerBucket && k < filled; ++k) {
    const std::size_t from = slots[k];
    if (!usable(from)) continue;
    const std::size_t n = extend(from);
    // Longest wins; of equal lengths the nearer one (shorter offset codes).
    if (n > best.length || (n == best.length && from > best.from)) best = {n, from};
  }
  return best;
}

void Compressor::remember(std::size_t pos) {
  const std::size_t bucket = hashOf(read3(m_src + pos));
  const std::uint8_t count = m_counter[bucket]++;
  m_table[bucket * kPointersPerBucket + (count & (kPointersPerBucket - 1))] = pos;
}

void Compressor::emitMatch(std::size_t offset, std::size_t length) {
  const std::uint32_t off = std::uint32_t(offset);
  const std::uint32_t len = std::uint32_t(length);
  std::uint8_t code[4];
  std::size_t n;
  if (len == 3 && off <= 63) {
    code[0] = std::uint8_t(off << 2);
    n = 1;
  } else if (len == 3 && off <= 16383) {
    writeLE(code, (off << 2) | 1, 2);
    n = 2;
  } else if (len <= 18 && off <= 1023) {
    writeLE(code, ((len - 3) << 2) | (off << 6) | 2, 2);
    n = 2;
  } else if (len <= 33) {
    writeLE(code, ((len - 2) << 2) | (off << 7) | 3, 3);
    n = 3;
  } else {
    writeLE(code, ((len - 3) << 7) | (off << 15) | 3, 4);
    n = 4;
  }
  m_out.insert(m_out.end(), code, code + n);
}

std::vector<std::uint8_t> Compressor::run() {
  while (m_pos + kNoMatchStart < m_size) {
    if (!flushControlWordIfFull(true)) return {};
    const Match match = findMatch(m_pos);
    remember(m_pos);
    const std::size_t offset = m_pos - match.from;
    if (match.length >= 3 && offset < kMaxOffset) {
      for (std::size_t u = 1; u < match.length; ++u) remember(m_pos + u);
      m_control = (m_control >> 1) | kSentinel;
      emitMatch(offset, match.length);
      m_pos += match.length;
    } else {
      m_out.push_back(m_src[m_pos++]);
      m_control >>= 1;
    }
  }
  while (m_pos < m_size) {
    flushControlWordIfFull(false);
    m_out.push_back(m_src[m_pos++]);
    m_control >>= 1;
  }
  while ((m_control & 1) == 0) m_control >>= 1;
  writeLE(&m_out[m_controlAt], (m_control >> 1) | kSentinel, kControlWordBytes);
  if (m_out.size() < kMinBody) m_out.resize(kMinBody, 0);
  return std::move(m_out);
}

struct Header {
  std::size_t headerSize = 0;
  std::size_t blockSize = 0;
  std::size_t rawSize = 0;
  bool compressed = false;
};

bool parseHeader(const std::uint8_t* block, std::size_t length, Header* out) {
  if (block == nullptr || length < kShortHeader) return false;
  const std::uint8_t flags = block[0];
  if ((flags & kFlagAlways) == 0 || (flags & kFlagLevelMask) != kFlagLevel3) return false;
  const bool longHeader = (flags & kFlagLongHeader) != 0;
  out->headerSize = longHeader ? kLongHeader : kShortHeader;
  if (length < out->headerSize) return false;
  const std::size_t field = longHeader ? 4 : 1;
  out->blockSize = readLE(block + 1, field);
  out->rawSize = readLE(block + 1 + field, field);
  out->compressed = (flags & kFlagCompressed) != 0;
  if (out->blockSize > length || out->blockSize < out->headerSize) return false;
  if (out->rawSize == 0 || out->rawSize > QuickLZ::kMaxDecompressedSize) return false;
  if (!out->compressed && out->blockSize != out->headerSize + out->rawSize) return false;
  return true;
}

// Decodes one match code at src (at most `avail` bytes); false when the code runs past the block.
bool readMatch(const std::uint8_t* src, std::size_t avail, std::size_t* used, std::size_t* offset,
               std::size_t* length) {
  if (avail == 0) return false;
  std::uint8_t tmp[4] = {0, 0, 0, 0};
  std::memcpy(tmp, src, avail < 4 ? avail : 4);
  const std::uint32_t code = readLE(tmp, 4);
  if ((code & 3) == 0) {
    *offset = (code & 0xff) >> 2;
    *length = 3;
    *used = 1;
  } else if ((code & 2) == 0) {
    *offset = (code & 0xffff) >> 2;
    *length = 3;
    *used = 2;
  } else if ((code & 1) == 0) {
    *offset = (code & 0xffff) >> 6;
    *length = ((code >> 2) & 15) + 3;
    *used = 2;
  } else if ((code & 127) != 3) {
    *offset = (code >> 7) & 0x1ffff;
    *length = ((code >> 2) & 0x1f) + 2;
    *used = 3;
  } else {
    *offset = code >> 15;
    *length = ((code >> 7) & 255) + 3;
    *used = 4;
  }
  return *used <= avail;
}

}  // namespace

std::vector<std::uint8_t> QuickLZ::compress(const std::uint8_t* source, std::size_t size) {
  if (source == nullptr || size == 0 || size > 0xffffffffu - kMaxOverhead) return {};
  const std::size_t headerSize = size < kLongHeaderFrom ? kShortHeader : kLongHeader;
  std::vector<std::uint8_t> body = Compressor(source, size).run();
  const bool compressed = !body.empty();
  std::vector<std::uint8_t> block(headerSize);
  if (compressed) {
    block.insert(block.end(), body.begin(), body.end());
  } else {
    block.insert(block.end(), source, source + size);
  }
  const std::size_t field = headerSize == kShortHeader ? 1 : 4;
  block[0] = std::uint8_t(kFlagAlways | kFlagLevel3 | (field == 4 ? kFlagLongHeader : 0) |
                          (compressed ? kFlagCompressed : 0));
  writeLE(&block[1], std::uint32_t(block.size()), field);
  writeLE(&block[1 + field], std::uint32_t(size), field);
  return block;
}

std::size_t QuickLZ::decompressedSize(const std::uint8_t* block, std::size_t length) {
  Header h;
  return parseHeader(block, length, &h) ? h.rawSize : 0;
}

std::size_t QuickLZ::decompress(const std::uint8_t* block, std::size_t length, std::uint8_t* destination,
                                std::size_t capacity) {
  Header h;
  if (!parseHeader(block, length, &h) || destination == nullptr || h.rawSize > capacity) return 0;
  const std::uint8_t* src = block + h.headerSize;
  const std::uint8_t* const end = block + h.blockSize;
  if (!h.compressed) {
    std::memcpy(destination, src, h.rawSize);
    return h.rawSize;
  }
  std::size_t dst = 0;
  std::uint32_t control = 1;
  while (dst < h.rawSize) {
    if (control == 1) {
      if (std::size_t(end - src) < kControlWordBytes) return 0;
      control = readLE(src, kControlWordBytes);
      src += kControlWordBytes;
      if ((control & kSentinel) == 0) return 0;
    }
    const bool isMatch = (control & 1) != 0;
    control >>= 1;
    if (!isMatch) {
      if (src >= end) return 0;
      destination[dst++] = *src++;
      continue;
    }
    std::size_t used = 0, offset = 0, len = 0;
    if (!readMatch(src, std::size_t(end - src), &used, &offset, &len)) return 0;
    src += used;
    if (offset == 0 || offset > dst || len > h.rawSize - dst) return 0;
    // Byte by byte: a match may overlap the bytes it produces.
    for (std::size_t i = 0; i < len; ++i, ++dst) destination[dst] = destination[dst - offset];
  }
  return dst;
}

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
constexpr std::size_t kItemsPerControlWord = 31;
// The longest code of one item (a match).
constexpr std::size_t kMaxItemBytes = 4;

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

// Unaligned loads and stores of machine words (little-endian, as the format).
std::uint32_t load32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

std::uint64_t load64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void copy8(std::uint8_t* to, const std::uint8_t* from) { std::memcpy(to, from, 8); }

std::uint32_t readLE(const std::uint8_t* p, std::size_t n) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < n; ++i) v |= std::uint32_t(p[i]) << (8 * i);
  return v;
}

void writeLE(std::uint8_t* p, std::uint32_t v, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

std::size_t hashOf(std::uint32_t three) { return ((three >> 12) ^ three) & (kHashBuckets - 1); }

// The match finder's table, kept by each thread between calls: allocating and clearing 256 KB per call would cost
// more than compressing a small input. Only the counters need clearing: a slot is read only when its bucket's
// counter says this call filled it, so no call sees positions of another.
struct MatchTable {
  std::uint32_t positions[kHashBuckets * kPointersPerBucket];
  std::uint8_t counters[kHashBuckets];
  bool countersClear;
};

MatchTable& threadMatchTable() {
  thread_local const std::unique_ptr<MatchTable> table(new MatchTable());  // value-initialised: counters clear
  if (!table->countersClear) std::memset(table->counters, 0, sizeof table->counters);
  table->countersClear = true;
  return *table;
}

// Writes the body of one block (everything after the header) into out, which holds at least
// size + QuickLZ::kMaxOverhead - kLongHeader bytes.
class Compressor {
 public:
  Compressor(const std::uint8_t* src, std::size_t size, std::uint8_t* out, MatchTable& table)
      : m_src(src),
        m_size(size),
        m_out(out),
        m_cursor(out + kControlWordBytes),
        m_control(out),
        m_table(table),
        // Past this, one more control word's items and the literal tail could outgrow the buffer. The ratio check
        // gives up long before; this bound keeps the writes inside the buffer without relying on it.
        m_roomEnd(out + size + QuickLZ::kMaxOverhead - kLongHeader - kItemsPerControlWord * kMaxItemBytes -
                  kNoMatchStart - kMinBody) {}

  // The body's length, or 0 when the input does not compress.
  std::size_t run();

 private:
  struct Match {
    std::size_t length = 0;
    std::size_t from = 0;
  };

  bool flushControlWordIfFull(bool checkRatio);
  // The 3 bytes at pos (in the low bits) and their bucket.
  std::uint32_t threeAt(std::size_t pos) const { return load32(m_src + pos) & 0xffffff; }
  Match findMatch(std::size_t pos, std::uint32_t three, std::size_t bucket) const;
  std::size_t extend(std::size_t from, std::size_t pos, std::size_t limit) const;
  void remember(std::size_t pos, std::size_t bucket);
  void emitMatch(std::size_t offset, std::size_t length);
  void emitLiteral() {
    *m_cursor++ = m_src[m_pos++];
    m_controlBits >>= 1;
  }
  std::size_t written() const { return std::size_t(m_cursor - m_out); }

  const std::uint8_t* const m_src;
  const std::size_t m_size;
  std::uint8_t* const m_out;
  std::uint8_t* m_cursor;
  std::uint8_t* m_control;  // the control word being filled
  MatchTable& m_table;
  const std::uint8_t* const m_roomEnd;
  std::uint32_t m_controlBits = kSentinel;
  std::size_t m_pos = 0;
};

bool Compressor::flushControlWordIfFull(bool checkRatio) {
  if ((m_controlBits & 1) == 0) return true;
  if (checkRatio && m_pos > m_size / 2 && written() > m_pos - (m_pos >> 5)) return false;
  if (checkRatio && m_cursor > m_roomEnd) return false;
  writeLE(m_control, (m_controlBits >> 1) | kSentinel, kControlWordBytes);
  m_control = m_cursor;
  m_cursor += kControlWordBytes;
  m_controlBits = kSentinel;
  return true;
}

// The length of the match of the bytes at from and at pos, known equal for 3 bytes, at most limit.
std::size_t Compressor::extend(std::size_t from, std::size_t pos, std::size_t limit) const {
  std::size_t n = 3;
  for (; n + 8 <= limit; n += 8) {
    const std::uint64_t differ = load64(m_src + from + n) ^ load64(m_src + pos + n);
    if (differ != 0) return n + std::size_t(__builtin_ctzll(differ)) / 8;
  }
  while (n < limit && m_src[from + n] == m_src[pos + n]) ++n;
  return n;
}

Compressor::Match Compressor::findMatch(std::size_t pos, std::uint32_t three, std::size_t bucket) const {
  const std::size_t left = m_size - pos - kLiteralTail;
  const std::size_t limit = left > kMaxMatch ? kMaxMatch : left;
  const std::uint32_t* slots = &m_table.positions[bucket * kPointersPerBucket];
  const std::size_t count = m_table.counters[bucket];
  Match best;
  auto consider = [&](std::size_t from) {
    if (from + kMinOffset > pos || threeAt(from) != three) return;
    const std::size_t n = extend(from, pos, limit);
    // Longest wins; of equal lengths the nearer one (shorter offset codes).
    if (n > best.length || (n == best.length && from > best.from)) best = {n, from};
  };
  // The first slot without a branch on the counter (pos itself is never a usable match): on data that does not
  // repeat, whether a bucket was hit is a coin toss the branch predictor loses.
  consider(count > 0 ? slots[0] : pos);
  const std::size_t filled = count < kPointersPerBucket ? count : kPointersPerBucket;
  for (std::size_t k = 1; k < filled; ++k) consider(slots[k]);
  return best;
}

void Compressor::remember(std::size_t pos, std::size_t bucket) {
  const std::uint8_t count = m_table.counters[bucket]++;
  m_table.positions[bucket * kPointersPerBucket + (count & (kPointersPerBucket - 1))] = std::uint32_t(pos);
}

void Compressor::emitMatch(std::size_t offset, std::size_t length) {
  const std::uint32_t off = std::uint32_t(offset);
  const std::uint32_t len = std::uint32_t(length);
  if (len == 3 && off <= 63) {
    *m_cursor++ = std::uint8_t(off << 2);
  } else if (len == 3 && off <= 16383) {
    writeLE(m_cursor, (off << 2) | 1, 2);
    m_cursor += 2;
  } else if (len <= 18 && off <= 1023) {
    writeLE(m_cursor, ((len - 3) << 2) | (off << 6) | 2, 2);
    m_cursor += 2;
  } else if (len <= 33) {
    writeLE(m_cursor, ((len - 2) << 2) | (off << 7) | 3, 3);
    m_cursor += 3;
  } else {
    writeLE(m_cursor, ((len - 3) << 7) | (off << 15) | 3, 4);
    m_cursor += 4;
  }
  m_controlBits = (m_controlBits >> 1) | kSentinel;
}

std::size_t Compressor::run() {
  if (m_size > kNoMatchStart) m_table.countersClear = false;
  while (m_pos + kNoMatchStart < m_size) {
    if (!flushControlWordIfFull(true)) return 0;
    const std::uint32_t three = threeAt(m_pos);
    const std::size_t bucket = hashOf(three);
    const Match match = findMatch(m_pos, three, bucket);
    remember(m_pos, bucket);
    const std::size_t offset = m_pos - match.from;
    if (match.length >= 3 && offset < kMaxOffset) {
      for (std::size_t u = 1; u < match.length; ++u) remember(m_pos + u, hashOf(threeAt(m_pos + u)));
      emitMatch(offset, match.length);
      m_pos += match.length;
    } else {
      emitLiteral();
    }
  }
  while (m_pos < m_size) {
    flushControlWordIfFull(false);
    emitLiteral();
  }
  while ((m_controlBits & 1) == 0) m_controlBits >>= 1;
  writeLE(m_control, (m_controlBits >> 1) | kSentinel, kControlWordBytes);
  while (written() < kMinBody) *m_cursor++ = 0;
  return written();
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

struct MatchCode {
  std::size_t used;
  std::size_t offset;
  std::size_t length;
};

MatchCode decodeMatch(std::uint32_t code) {
  if ((code & 3) == 0) return {1, (code & 0xff) >> 2, 3};
  if ((code & 2) == 0) return {2, (code & 0xffff) >> 2, 3};
  if ((code & 1) == 0) return {2, (code & 0xffff) >> 6, ((code >> 2) & 15) + 3};
  if ((code & 127) != 3) return {3, (code >> 7) & 0x1ffff, ((code >> 2) & 0x1f) + 2};
  return {4, code >> 15, ((code >> 7) & 255) + 3};
}

// Decodes one block's body into a buffer of exactly the stated size. Every read and write is checked against the
// ends; word-sized copies are taken where the bytes they touch past an item are inside both buffers.
class Decoder {
 public:
  Decoder(const std::uint8_t* src, const std::uint8_t* end, std::uint8_t* out, std::size_t size)
      : m_src(src), m_end(end), m_out(out), m_dst(out), m_outEnd(out + size) {}

  // False when the body is corrupt or truncated.
  bool run();

 private:
  bool nextControlWord();
  bool copyLiterals(std::size_t count);
  bool copyMatch();
  void copyMatchBytes(std::size_t offset, std::size_t length);

  const std::uint8_t* m_src;
  const std::uint8_t* const m_end;
  std::uint8_t* const m_out;
  std::uint8_t* m_dst;
  std::uint8_t* const m_outEnd;
  std::uint32_t m_control = 1;
};

bool Decoder::nextControlWord() {
  if (std::size_t(m_end - m_src) < kControlWordBytes) return false;
  m_control = load32(m_src);
  m_src += kControlWordBytes;
  return (m_control & kSentinel) != 0;
}

bool Decoder::copyLiterals(std::size_t count) {
  const std::size_t room = std::size_t(m_outEnd - m_dst);
  const std::size_t n = count < room ? count : room;
  if (std::size_t(m_end - m_src) < n) return false;
  // A run is at most 31 bytes: 32 are copied when both sides have them, and the extra ones rewritten later.
  if (std::size_t(m_end - m_src) >= 32 && room >= 32) {
    std::memcpy(m_dst, m_src, 32);
  } else {
    std::memcpy(m_dst, m_src, n);
  }
  m_src += n;
  m_dst += n;
  m_control >>= n;
  return true;
}

bool Decoder::copyMatch() {
  const std::size_t avail = std::size_t(m_end - m_src);
  if (avail == 0) return false;
  std::uint8_t last[4] = {0, 0, 0, 0};
  if (avail < 4) std::memcpy(last, m_src, avail);
  const MatchCode code = decodeMatch(load32(avail < 4 ? last : m_src));
  if (code.used > avail) return false;
  const std::size_t done = std::size_t(m_dst - m_out);
  if (code.offset == 0 || code.offset > done || code.length > std::size_t(m_outEnd - m_dst)) return false;
  m_src += code.used;
  m_control >>= 1;
  copyMatchBytes(code.offset, code.length);
  return true;
}

void Decoder::copyMatchBytes(std::size_t offset, std::size_t length) {
  std::uint8_t* const to = m_dst;
  const std::uint8_t* const from = to - offset;
  m_dst += length;
  // The match repeats the last `offset` bytes: reading from `stride` back (a multiple of offset, at least 8) gives
  // the same bytes and lets 8-byte copies run without reading what they write. The first stride - offset bytes
  // are copied one by one; 8-byte copies may write 7 bytes past the match, so they stop short of the end.
  const std::size_t stride = offset >= 8 ? offset : offset * ((8 + offset - 1) / offset);
  std::size_t i = 0;
  for (const std::size_t single = stride - offset; i < single && i < length; ++i) to[i] = from[i];
  if (std::size_t(m_outEnd - to) >= length + 8) {
    for (; i < length; i += 8) copy8(to + i, to + i - stride);
    return;
  }
  for (; i < length; ++i) to[i] = from[i];
}

bool Decoder::run() {
  while (m_dst < m_outEnd) {
    if (m_control == 1 && !nextControlWord()) return false;
    const std::size_t literals = std::size_t(__builtin_ctz(m_control));
    if (literals > 0) {
      if (!copyLiterals(literals)) return false;
    } else if (m_control != 1 && !copyMatch()) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::vector<std::uint8_t> QuickLZ::compress(const std::uint8_t* source, std::size_t size) {
  if (source == nullptr || size == 0 || size > 0xffffffffu - kMaxOverhead) return {};
  const std::size_t headerSize = size < kLongHeaderFrom ? kShortHeader : kLongHeader;
  std::vector<std::uint8_t> block(headerSize + size + kMaxOverhead - kLongHeader);
  std::size_t body = Compressor(source, size, block.data() + headerSize, threadMatchTable()).run();
  const bool compressed = body != 0;
  if (!compressed) {
    std::memcpy(block.data() + headerSize, source, size);
    body = size;
  }
  block.resize(headerSize + body);
  // A block much smaller than its input should not keep the input's worth of capacity.
  if (block.capacity() > 2 * block.size() + 4096) block.shrink_to_fit();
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
  if (!h.compressed) {
    std::memcpy(destination, src, h.rawSize);
    return h.rawSize;
  }
  return Decoder(src, block + h.blockSize, destination, h.rawSize).run() ? h.rawSize : 0;
}

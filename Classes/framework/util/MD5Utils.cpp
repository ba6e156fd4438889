/*
 * Hashes byte runs of any length by feeding 64-byte blocks to a compression step, and converts the
 * 16-byte result to and from text. A context has to pass through md5_starts, then any number of
 * md5_update calls, then md5_finish once; generateMD5 runs that sequence for a single buffer. The
 * bit count in the context does double duty: it is appended to the message at the end, and it
 * tells how many bytes wait in the buffer.
 */
#include "framework/util/MD5Utils.h"

#include <cstring>

namespace {

// Each byte is widened before shifting, because a plain uint8_t promotes to int and a shift by 24
// could reach its sign bit. The result does not depend on host byte order or alignment: bytes 78
// 56 34 12 give 0x12345678.
inline uint32_t loadLE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

inline void storeLE32(uint32_t v, uint8_t* p) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// n must stay within 1 to 31, since n = 0 would shift by 32, which is undefined; the values in
// kShift run from 4 to 23.
inline uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Per-step shift amounts (one row per round) and sine-derived constants of RFC 1321.
// clang-format off
constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
// clang-format on

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

void MD5Utils::md5_starts(md5_context* ctx) {
  ctx->total[0] = 0;
  ctx->total[1] = 0;
  ctx->state[0] = 0x67452301;
  ctx->state[1] = 0xefcdab89;
  ctx->state[2] = 0x98badcfe;
  ctx->state[3] = 0x10325476;
  std::memset(ctx->buffer, 0, sizeof(ctx->buffer));
}

void MD5Utils::md5_process(md5_context* ctx, const uint8_t block[64]) {
  uint32_t x[16];
  // The block is decoded into words first, so it may point at unaligned caller memory as well as
  // at ctx->buffer.
  for (int i = 0; i < 16; ++i) x[i] = loadLE32(block + 4 * i);

  uint32_t a = ctx->state[0], b = ctx->state[1], c = ctx->state[2], d = ctx->state[3];
  for (int i = 0; i < 64; ++i) {
    uint32_t f;
    int g;
    // Each round of 16 steps has its own mixing function f and its own order g of reading the
    // message words. The mask 15 is a modulo 16: step 16 reads word 81 & 15 = 1, and step 32 reads
    // word 101 & 15 = 5.
    if (i < 16) {
      f = (b & c) | (~b & d);
      g = i;
    } else if (i < 32) {
      f = (d & b) | (~d & c);
      g = (5 * i + 1) & 15;
    } else if (i < 48) {
      f = b ^ c ^ d;
      g = (3 * i + 5) & 15;
    } else {
      f = c ^ (b | ~d);
      g = (7 * i) & 15;
    }
    // The sums rely on unsigned wrap-around modulo 2^32. This must be computed before the
    // registers move, as it needs the old a, and b must be copied to c before it is overwritten.
    const uint32_t rotated = rotl(a + f + kSine[i] + x[g], kShift[i]);
    a = d;
    d = c;
    c = b;
    b = b + rotated;
  }
  // Adding to the old state instead of replacing it chains this block to all earlier ones.
  ctx->state[0] += a;
  ctx->state[1] += b;
  ctx->state[2] += c;
  ctx->state[3] += d;
}

void MD5Utils::md5_update(md5_context* ctx, const uint8_t* input, size_t length) {
  if (length == 0) return;
  // The count is in bits, so shifting by 3 gives bytes and the mask gives the position in the
  // buffer: after 70 bytes, 560 >> 3 = 70 and 70 & 63 = 6. It has to be read before total is
  // advanced.
  size_t used = (ctx->total[0] >> 3) & 0x3F;
  const uint64_t bits = (static_cast<uint64_t>(ctx->total[1]) << 32 | ctx->total[0]) +
                        static_cast<uint64_t>(length) * 8;
  ctx->total[0] = static_cast<uint32_t>(bits);
  ctx->total[1] = static_cast<uint32_t>(bits >> 32);

  // A partly filled buffer is completed first to keep the bytes in order. With 60 pending and 10
  // arriving, 4 complete the block and the other 6 end up at the start of the buffer.
  if (used != 0) {
    const size_t fill = 64 - used;
    if (length < fill) {
      std::memcpy(ctx->buffer + used, input, length);
      return;
    }
    std::memcpy(ctx->buffer + used, input, fill);
    md5_process(ctx, ctx->buffer);
    input += fill;
    length -= fill;
  }
  while (length >= 64) {
    md5_process(ctx, input);
    input += 64;
    length -= 64;
  }
  if (length > 0) std::memcpy(ctx->buffer, input, length);
}

void MD5Utils::md5_finish(md5_context* ctx, uint8_t output[16]) {
  uint8_t lengthBytes[8];
  // The length is captured before padding, because the md5_update calls below advance total as
  // well.
  storeLE32(ctx->total[0], lengthBytes);
  storeLE32(ctx->total[1], lengthBytes + 4);

  const size_t used = (ctx->total[0] >> 3) & 0x3F;
  // Padding ends at byte 56 of a block, leaving 8 for the length, and is at least one byte long:
  // used = 55 gives 1, while used = 56 gives 64, spilling into another block.
  const size_t padLength = used < 56 ? 56 - used : 120 - used;
  static const uint8_t kPadding[64] = {0x80};
  md5_update(ctx, kPadding, padLength);
  // These 8 bytes complete the last block, so md5_update processes it and the state is final when
  // it is written out.
  md5_update(ctx, lengthBytes, 8);

  for (int i = 0; i < 4; ++i) storeLE32(ctx->state[i], output + 4 * i);
}

MD5Utils::MD5Utils() { std::memset(m_bytes, 0, sizeof(m_bytes)); }

MD5Utils::MD5Utils(const uint32_t words[4]) {
  for (int i = 0; i < 4; ++i) storeLE32(words[i], m_bytes + 4 * i);
}

MD5Utils::MD5Utils(const char* hex) : MD5Utils() {
  if (hex == nullptr) return;
  for (int i = 0; i < 16; ++i) {
    // The zeroed third character terminates the pair for _httoi. An odd last digit is read alone
    // as a low value: "abc" gives bytes 0xab and 0x0c.
    char pair[3] = {0, 0, 0};
    pair[0] = hex[2 * i];
    if (pair[0] == '\0') break;
    pair[1] = hex[2 * i + 1];
    m_bytes[i] = static_cast<uint8_t>(_httoi(pair));
    if (pair[1] == '\0') break;
  }
}

void MD5Utils::generateMD5(const uint8_t* bytes, int length) {
  md5_context ctx;
  md5_starts(&ctx);
  // Null or non-positive lengths hash as the empty message, whose MD5 is not the all-zero digest.
  // The check also stops a negative length from becoming a huge size_t.
  if (bytes != nullptr && length > 0) md5_update(&ctx, bytes, static_cast<size_t>(length));
  md5_finish(&ctx, m_bytes);
}

std::string MD5Utils::getMD5(const std::string& text, bool upperCase) {
  MD5Utils digest;
  digest.generateMD5(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()));
  std::string hex = digest.toString();
  if (upperCase) {
    for (char& c : hex) {
      if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return hex;
}

std::string MD5Utils::toString() const {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex(32, '0');
  for (int i = 0; i < 16; ++i) {
    hex[2 * i] = kDigits[m_bytes[i] >> 4];
    hex[2 * i + 1] = kDigits[m_bytes[i] & 0x0F];
  }
  return hex;
}

MD5Utils MD5Utils::operator+(const MD5Utils& other) const {
  MD5Utils combined;
  // Exclusive or makes the operand order irrelevant, and a digest combined with itself gives all
  // zeros.
  for (int i = 0; i < 16; ++i) combined.m_bytes[i] = m_bytes[i] ^ other.m_bytes[i];
  return combined;
}

bool MD5Utils::operator==(const MD5Utils& other) const { return std::memcmp(m_bytes, other.m_bytes, 16) == 0; }

unsigned int MD5Utils::_httoi(const char* text) {
  if (text == nullptr) return 0;
  // "0X1f" yields 31, but "0x1f" yields 0, because parsing stops at the small x.
  if (text[0] == '0' && text[1] == 'X') text += 2;
  unsigned int value = 0;
  for (; *text != '\0'; ++text) {
    const int digit = hexDigitValue(*text);
    if (digit < 0) break;
    value = value * 16 + static_cast<unsigned int>(digit);
  }
  return value;
}

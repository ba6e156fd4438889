// MD5 message digest (RFC 1321) and a 16-byte digest value with hexadecimal text, comparison and combination.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class MD5Utils {
 public:
  // RFC 1321 working state.
  struct md5_context {
    uint32_t total[2];   // message length in bits, low word first
    uint32_t state[4];   // A, B, C, D
    uint8_t buffer[64];  // pending input block
  };

  static void md5_starts(md5_context* ctx);
  static void md5_update(md5_context* ctx, const uint8_t* input, size_t length);
  static void md5_process(md5_context* ctx, const uint8_t block[64]);
  static void md5_finish(md5_context* ctx, uint8_t output[16]);

  // The all-zero digest.
  MD5Utils();
  // The digest whose state words are `words` (word i holds output bytes 4i..4i+3, least significant first).
  explicit MD5Utils(const uint32_t words[4]);
  // "" gives the all-zero digest; otherwise up to 32 hexadecimal digits read two at a time with _httoi. A shorter
  // text leaves the remaining bytes 0; reading never goes past the text's end.
  explicit MD5Utils(const char* hex);

  // Sets this digest to the MD5 of `length` bytes.
  void generateMD5(const uint8_t* bytes, int length);

  // The MD5 of the text's bytes as 32 hexadecimal digits, lower case unless upperCase.
  static std::string getMD5(const std::string& text, bool upperCase);

  // 32 lower-case hexadecimal digits, two per byte in output order.
  std::string toString() const;

  // Word-wise exclusive or of the two digests.
  MD5Utils operator+(const MD5Utils& other) const;
  bool operator==(const MD5Utils& other) const;
  bool operator!=(const MD5Utils& other) const { return !(*this == other); }

  const uint8_t* bytes() const { return m_bytes; }

  // Value of hexadecimal text: a leading "0X" is skipped; "0"-"9" and "a"-"f" are digits; parsing stops at the
  // first other character (capital letters included) and returns the value read so far.
  static unsigned int _httoi(const char* text);

 private:
  uint8_t m_bytes[16];
};

/*
 * Turns bytes into base64 text and back. Encoding takes three bytes at a time; decoding shifts
 * six-bit values into an accumulator, emits three bytes per four characters, and settles a short
 * last group after the loop. The forms that take a string or return Data wrap the two that do the
 * work.
 */
#include "engine/core/base64.h"

namespace brio {

namespace base64 {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of one alphabet character, -1 for anything else.
int sextet(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::string encode(const unsigned char* bytes, std::size_t size) {
  std::string out;
  out.reserve((size + 2) / 3 * 4);
  for (std::size_t i = 0; i < size; i += 3) {
    const std::size_t left = size - i;
    const unsigned int b0 = bytes[i];
    const unsigned int b1 = left > 1 ? bytes[i + 1] : 0u;
    const unsigned int b2 = left > 2 ? bytes[i + 2] : 0u;
    // A lone byte 77 gives 0x4D0000, whose top two sextets are 19 and 16: "TQ==".
    const unsigned int triple = (b0 << 16) | (b1 << 8) | b2;
    out += kAlphabet[(triple >> 18) & 63];
    out += kAlphabet[(triple >> 12) & 63];
    out += left > 1 ? kAlphabet[(triple >> 6) & 63] : '=';
    out += left > 2 ? kAlphabet[triple & 63] : '=';
  }
  return out;
}

std::string encode(const std::string& bytes) {
  return encode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

bool decode(const std::string& text, Data& out) {
  out.clear();
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3);
  unsigned int accumulator = 0;
  int pending = 0;  // sextets collected in the current group of four
  int padding = 0;  // "=" seen; only blanks and more "=" may follow
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (isBlank(c)) continue;
    if (c == '=') {
      // Padding can only complete a group that holds two or three sextets: "TWFu=" and "TQ==="
      // both fail here.
      if (pending < 2 || pending + padding >= 4) return false;
      ++padding;
      continue;
    }
    const int v = sextet(c);
    if (v < 0 || padding > 0) return false;
    accumulator = (accumulator << 6) | static_cast<unsigned int>(v);
    if (++pending == 4) {
      bytes += static_cast<char>((accumulator >> 16) & 0xFF);
      bytes += static_cast<char>((accumulator >> 8) & 0xFF);
      bytes += static_cast<char>(accumulator & 0xFF);
      accumulator = 0;
      pending = 0;
    }
  }
  if (pending == 1) return false;
  // Padding may be left out entirely, but once begun it must be complete: "TQ" passes, "TQ=" does
  // not.
  if (padding > 0 && pending + padding != 4) return false;
  // Two sextets carry 12 bits, so the low 4 are dropped: 19 and 16 make 1232, and 1232 >> 4 is 77.
  if (pending == 2) bytes += static_cast<char>((accumulator >> 4) & 0xFF);
  if (pending == 3) {
    bytes += static_cast<char>((accumulator >> 10) & 0xFF);
    bytes += static_cast<char>((accumulator >> 2) & 0xFF);
  }
  out.copy(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return true;
}

// Empty or blank text is valid and also gives null Data; the bool form tells it from bad input.
Data decode(const std::string& text) {
  Data out;
  decode(text, out);
  return out;
}

}  // namespace base64

}  // namespace brio

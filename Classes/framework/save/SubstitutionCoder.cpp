/*
 * Codes single characters by table lookup: a character becomes its place in the coder's range, the
 * table gives another place, and that place becomes a character of the same range. Decoding takes
 * the same path through an inverse table derived from the forward one, so only the forward tables
 * are written by hand. Four coders work on one contiguous range; the HTTP coder has gaps in its
 * range and converts places with its own pair of functions. Nothing is kept between calls, so each
 * character is coded independently of its neighbours.
 */
#include "framework/save/SubstitutionCoder.h"

#include <array>
#include <cstddef>

namespace {

// Each table maps a character's place in its coder's range to the place of its coded form. Every table is one
// cycle through all its places, so no character codes to itself and repeated passes keep changing it. Rows of 20.
// clang-format off
constexpr std::uint8_t kByteTable[256] = {
    3, 192, 113, 224, 90, 18, 178, 78, 213, 251, 170, 200, 158, 14, 41, 198, 100, 125, 205, 103,
    207, 221, 43, 156, 227, 52, 145, 51, 206, 151, 143, 101, 150, 148, 202, 37, 57, 119, 77, 56,
    248, 141, 144, 142, 215, 24, 140, 91, 127, 44, 122, 31, 19, 195, 203, 208, 29, 184, 33, 176,
    5, 66, 55, 80, 73, 69, 36, 104, 60, 235, 171, 234, 173, 216, 177, 98, 110, 152, 167, 59,
    21, 86, 120, 17, 172, 115, 232, 131, 117, 35, 255, 40, 4, 128, 181, 20, 25, 162, 83, 53,
    240, 231, 49, 165, 211, 210, 109, 223, 230, 149, 28, 10, 64, 253, 168, 1, 62, 65, 153, 187,
    191, 238, 138, 189, 22, 160, 194, 246, 228, 32, 82, 42, 123, 204, 229, 136, 46, 0, 108, 185,
    124, 27, 242, 75, 12, 163, 249, 68, 9, 97, 54, 34, 48, 11, 226, 164, 79, 247, 159, 106,
    6, 70, 147, 107, 88, 133, 81, 87, 71, 197, 182, 111, 47, 252, 175, 196, 169, 126, 250, 239,
    166, 30, 61, 95, 137, 188, 190, 93, 58, 8, 139, 94, 244, 74, 179, 92, 67, 112, 85, 217,
    233, 26, 209, 161, 76, 212, 199, 130, 146, 134, 118, 245, 50, 129, 105, 174, 132, 180, 72, 236,
    225, 89, 116, 2, 218, 96, 220, 222, 15, 135, 38, 193, 183, 154, 186, 241, 23, 84, 157, 155,
    243, 63, 201, 13, 102, 7, 99, 114, 121, 254, 45, 16, 39, 214, 237, 219,
};
constexpr std::uint8_t kTextTable[94] = {
    27, 92, 7, 67, 78, 50, 70, 86, 57, 12, 44, 84, 19, 4, 24, 42, 28, 75, 33, 64,
    68, 48, 79, 73, 56, 63, 85, 47, 15, 32, 29, 80, 35, 8, 18, 40, 41, 21, 5, 59,
    77, 66, 49, 46, 93, 43, 88, 82, 51, 11, 26, 87, 0, 16, 53, 72, 37, 54, 22, 74,
    91, 2, 25, 34, 83, 71, 6, 39, 23, 10, 31, 60, 9, 52, 65, 62, 20, 90, 17, 55,
    89, 69, 13, 1, 14, 36, 76, 38, 81, 3, 58, 30, 45, 61,
};
constexpr std::uint8_t kHttpTable[86] = {
    63, 34, 43, 17, 80, 81, 54, 2, 16, 64, 31, 44, 18, 59, 4, 7, 40, 25, 65, 28,
    27, 15, 39, 6, 45, 0, 42, 14, 10, 35, 77, 62, 12, 46, 61, 69, 70, 82, 33, 78,
    21, 75, 58, 53, 47, 71, 30, 20, 1, 24, 5, 76, 68, 38, 51, 60, 52, 13, 37, 56,
    26, 73, 50, 67, 22, 79, 49, 9, 23, 83, 3, 36, 85, 19, 57, 55, 48, 66, 11, 74,
    41, 84, 32, 72, 29, 8,
};
constexpr std::uint8_t kFileNameTable[75] = {
    69, 28, 33, 37, 31, 68, 61, 34, 36, 12, 3, 16, 10, 0, 70, 38, 19, 47, 17, 55,
    58, 42, 48, 44, 39, 29, 56, 59, 30, 35, 11, 50, 25, 7, 67, 40, 73, 66, 62, 54,
    8, 64, 65, 22, 32, 49, 63, 71, 46, 14, 41, 1, 74, 26, 9, 6, 51, 5, 2, 23,
    20, 4, 57, 15, 72, 13, 18, 43, 21, 53, 24, 52, 27, 45, 60,
};
// clang-format on
constexpr std::uint8_t kDigitTable[10] = {
    9, 0, 7, 2, 3, 1, 5, 6, 4, 8,
};

// Swaps index and value of a forward table: kDigitTable[0] is 9, so the inverse holds 0 at place
// 9. This undoes the coding only if forward holds every value from 0 to N - 1 exactly once; a
// repeated value would overwrite one entry and leave another at 0.
template <std::size_t N>
struct Inverse {
  std::array<std::uint8_t, N> table{};
  constexpr explicit Inverse(const std::uint8_t (&forward)[N]) {
    for (std::size_t i = 0; i < N; ++i) table[forward[i]] = std::uint8_t(i);
  }
};

// Built at compile time, so the inverses are ready before any static initialiser elsewhere can
// call a decoder, and a table value of N or more would stop the build.
constexpr Inverse<256> kByteInverse(kByteTable);
constexpr Inverse<94> kTextInverse(kTextTable);
constexpr Inverse<86> kHttpInverse(kHttpTable);
constexpr Inverse<75> kFileNameInverse(kFileNameTable);
constexpr Inverse<10> kDigitInverse(kDigitTable);

// A contiguous range [first, first + N).
template <std::size_t N>
char mapRange(char c, int first, const std::uint8_t* table) {
  // Read as 0 to 255, whether or not char is signed on the platform.
  const int code = static_cast<unsigned char>(c);
  if (code < first || code >= first + int(N)) return c;
  // Table values stay below N, so the result stays in the range and can be decoded again. For
  // digits, '3' is place 3, which the table maps to 2, giving '2'; the inverse maps place 2 back
  // to 3.
  return char(first + table[code - first]);
}

// The HTTP range skips '+' (43) and '=' (61).
int httpPlace(int code) {
  // The three runs close up into places without gaps: 39 to 42 become 0 to 3, 44 to 60 become 4 to
  // 20, and 62 to 126 become 21 to 85, which makes the 86 entries of the table.
  if (code >= 39 && code <= 42) return code - 39;
  if (code >= 44 && code <= 60) return code - 40;
  if (code >= 62 && code <= 126) return code - 41;
  return -1;
}

// Exact inverse of httpPlace; the limits 3 and 20 are the last places before each skipped
// character, so '+' and '=' are never produced. Both functions and the table size must change
// together.
int httpCode(int place) { return place <= 3 ? place + 39 : place <= 20 ? place + 40 : place + 41; }

char mapHttp(char c, const std::uint8_t* table) {
  const int place = httpPlace(static_cast<unsigned char>(c));
  // 'A' (65) is place 24, the table gives 45, and 45 + 41 is 86, 'V'.
  return place < 0 ? c : char(httpCode(table[place]));
}

}  // namespace

// No range check is needed, as a uint8_t can only index the 256 entries present.
std::uint8_t SubstitutionCoder::encodeByte(std::uint8_t b) { return kByteTable[b]; }
std::uint8_t SubstitutionCoder::decodeByte(std::uint8_t b) { return kByteInverse.table[b]; }
char SubstitutionCoder::encodeText(char c) { return mapRange<94>(c, 33, kTextTable); }
char SubstitutionCoder::decodeText(char c) { return mapRange<94>(c, 33, kTextInverse.table.data()); }
char SubstitutionCoder::encodeHttp(char c) { return mapHttp(c, kHttpTable); }
char SubstitutionCoder::decodeHttp(char c) { return mapHttp(c, kHttpInverse.table.data()); }
// The range starts just above '/' (47), so '.' and '/' pass through and no coded character turns
// into either.
char SubstitutionCoder::encodeFileName(char c) { return mapRange<75>(c, 48, kFileNameTable); }
char SubstitutionCoder::decodeFileName(char c) { return mapRange<75>(c, 48, kFileNameInverse.table.data()); }
char SubstitutionCoder::encodeDigit(char c) { return mapRange<10>(c, 48, kDigitTable); }
char SubstitutionCoder::decodeDigit(char c) { return mapRange<10>(c, 48, kDigitInverse.table.data()); }

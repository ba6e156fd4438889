// The five substitution coders of the program's coded files: fixed permutations of the characters each one codes,
// with their inverses. Characters outside a coder's range pass unchanged. The tables below are part of every coded
// file's format: changing one value makes every existing table, layout and save file unreadable.
#pragma once

#include <cstdint>

class SubstitutionCoder {
 public:
  // Every byte value.
  static std::uint8_t encodeByte(std::uint8_t b);
  static std::uint8_t decodeByte(std::uint8_t b);
  // Characters 33 to 126.
  static char encodeText(char c);
  static char decodeText(char c);
  // Characters 39 to 126 except '+' and '='.
  static char encodeHttp(char c);
  static char decodeHttp(char c);
  // Characters '0' (48) to 'z' (122).
  static char encodeFileName(char c);
  static char decodeFileName(char c);
  // The digits '0' to '9'.
  static char encodeDigit(char c);
  static char decodeDigit(char c);
};

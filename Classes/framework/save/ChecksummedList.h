// The checksummed integer lists behind DataCoder: 4 little-endian bytes a value, then three check bytes made from
// three running sums of the values' low bytes (value i goes to sum i % 3), each sum once through the byte coder,
// then mixed. A list file holds these bytes through the byte coder. Pure; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The running sums of one list.
class ListChecksum {
 public:
  void reset();
  void add(std::uint32_t value);
  // The three check bytes of the values added since the last reset.
  void bytes(std::uint8_t out[3]) const;

 private:
  std::uint8_t m_sums[3] = {0, 0, 0};
  int m_position = 0;
};

class ChecksummedList {
 public:
  enum class Read { Ok, Missing, Malformed, BadCheck };

  // The list bytes of words, before the byte coder.
  static std::string encode(const std::vector<std::uint32_t>& words);
  // Parses list bytes (after the byte coder) into words; Missing for no bytes, Malformed for a size that is not
  // 4N + 3, BadCheck for check bytes that do not match (words empty unless Ok).
  static Read parse(const std::string& plain, std::vector<std::uint32_t>& words);
  // Reads and checks a list file: the count, -1 for a check mismatch, 0 for a missing or malformed file.
  static int readFile(const std::string& path, std::vector<std::uint32_t>& words);

  // toWord(words, value) appends the words of each value.
  template <typename Container, typename ToWord>
  static std::vector<std::uint32_t> wordsOf(const Container& values, ToWord toWord) {
    std::vector<std::uint32_t> words;
    words.reserve(values.size());
    for (const auto& value : values) toWord(words, value);
    return words;
  }
};

/*
 * Turns a list of 32-bit words into checked bytes and back. Encoding lays out the words and
 * appends check bytes computed over them; parsing tests the size, rebuilds the words, computes the
 * check bytes again and compares. Both directions share checkBytesOf, so a change to the sums or
 * the mixing makes existing lists fail as BadCheck. Byte coding stays outside, except in readFile,
 * which undoes it before parsing.
 */
#include "framework/save/ChecksummedList.h"

#include <cstring>

#include "framework/save/CodedText.h"
#include "framework/save/RecordFiles.h"
#include "framework/save/SubstitutionCoder.h"

namespace {

std::uint32_t wordAt(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }

void appendWord(std::string& out, std::uint32_t word) {
  for (int i = 0; i < 4; ++i) out += char(word >> (8 * i));
}

void checkBytesOf(const std::vector<std::uint32_t>& words, std::uint8_t out[3]) {
  ListChecksum sum;
  for (std::uint32_t word : words) sum.add(word);
  sum.bytes(out);
}

}  // namespace

void ListChecksum::reset() {
  std::memset(m_sums, 0, sizeof m_sums);
  m_position = 0;
}

void ListChecksum::add(std::uint32_t value) {
  // Only the low byte counts: the words 1, 2, 3, 4 leave the sums 5, 2, 3.
  m_sums[m_position] = std::uint8_t(m_sums[m_position] + (value & 0xff));
  m_position = (m_position + 1) % 3;
}

void ListChecksum::bytes(std::uint8_t out[3]) const {
  const std::uint8_t e0 = SubstitutionCoder::encodeByte(m_sums[0]);
  const std::uint8_t e1 = SubstitutionCoder::encodeByte(m_sums[1]);
  const std::uint8_t e2 = SubstitutionCoder::encodeByte(m_sums[2]);
  out[0] = std::uint8_t(e0 + e1 + 0x5a);
  out[1] = std::uint8_t(e1 ^ e2);
  out[2] = std::uint8_t(e0 * e2 + e1);
}

std::string ChecksummedList::encode(const std::vector<std::uint32_t>& words) {
  std::string out;
  for (std::uint32_t word : words) appendWord(out, word);
  std::uint8_t check[3];
  checkBytesOf(words, check);
  out.append(reinterpret_cast<const char*>(check), 3);
  return out;
}

ChecksummedList::Read ChecksummedList::parse(const std::string& plain, std::vector<std::uint32_t>& words) {
  words.clear();
  if (plain.empty()) return Read::Missing;
  // Two words make 11 bytes, and 11 % 4 is 3; an empty list is its three check bytes alone and
  // reads as Ok.
  if (plain.size() % 4 != 3) return Read::Malformed;
  const auto* p = reinterpret_cast<const std::uint8_t*>(plain.data());
  const std::size_t count = (plain.size() - 3) / 4;
  for (std::size_t i = 0; i < count; ++i, p += 4) words.push_back(wordAt(p));
  std::uint8_t check[3];
  checkBytesOf(words, check);
  // p has moved past the words and now points at the stored check bytes.
  if (std::memcmp(check, p, 3) == 0) return Read::Ok;
  words.clear();
  return Read::BadCheck;
}

int ChecksummedList::readFile(const std::string& path, std::vector<std::uint32_t>& words) {
  std::string raw;
  RecordFiles::read(path, raw);
  const Read read = parse(CodedText::bytes(raw, false), words);
  if (read == Read::BadCheck) return -1;
  return read == Read::Ok ? int(words.size()) : 0;
}

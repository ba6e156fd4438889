/*
 * Keeps a number as 32 raw bits and a kind that says whether they read as an int or a float.
 * Setting picks the kind, gaining keeps it and the getters convert; the record carries both, so a
 * load can change the kind.
 */
#include "framework/save/EncodeNum.h"

#include <cstring>

// Record: 'N', the kind (0 int, 1 float), the 4 value bytes little-endian, the same 4 bytes inverted, then two
// check bytes over the first ten (NumberRecord).
namespace {
constexpr std::uint8_t kMarker = 'N';
}

int EncodeNum::get() const {
  if (m_kind == Kind::Int) return int(m_bits);
  return int(getFloat());
}

float EncodeNum::getFloat() const {
  if (m_kind == Kind::Int) return float(int(m_bits));
  float f;
  std::memcpy(&f, &m_bits, sizeof f);
  return f;
}

void EncodeNum::set(int value) {
  m_kind = Kind::Int;
  m_bits = std::uint32_t(value);
}

void EncodeNum::set(float value) {
  m_kind = Kind::Float;
  std::memcpy(&m_bits, &value, sizeof value);
}

void EncodeNum::setBits(Kind kind, std::uint32_t bits) {
  m_kind = kind;
  m_bits = bits;
}

int EncodeNum::gain(int delta) {
  if (m_kind == Kind::Float) {
    set(getFloat() + float(delta));
    return get();
  }
  // Unsigned addition wraps where int would overflow: 2147483647 plus 1 gives -2147483648.
  m_bits += std::uint32_t(delta);
  return get();
}

// An Int holder drops the fraction of delta first: 5 gaining 2.9f becomes 7 and stays Int.
float EncodeNum::gain(float delta) {
  if (m_kind == Kind::Int) {
    set(int(m_bits) + int(delta));
    return getFloat();
  }
  set(getFloat() + delta);
  return getFloat();
}

void EncodeNum::writeRecord(std::uint8_t* out) const {
  for (int i = 0; i < 4; ++i) {
    out[2 + i] = std::uint8_t(m_bits >> (8 * i));
    out[6 + i] = std::uint8_t(~out[2 + i]);
  }
  NumberRecord::seal(out, kMarker, m_kind == Kind::Int ? 0 : 1);
}

bool EncodeNum::readRecord(const std::uint8_t* data, std::size_t size) {
  if (!NumberRecord::isSealed(data, size, kMarker)) return false;
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) {
    // The cast is needed because ~ yields an int, which would not equal the stored byte.
    if (std::uint8_t(~data[2 + i]) != data[6 + i]) return false;
    bits |= std::uint32_t(data[2 + i]) << (8 * i);
  }
  // Reached only after all four pairs match, so a rejected record changes nothing here.
  setBits(data[1] == 0 ? Kind::Int : Kind::Float, bits);
  return true;
}

bool EncodeNum::save(const std::string& key) const {
  return NumberRecord::save(key, m_defaultKey, [this](std::uint8_t* out) { writeRecord(out); });
}

int EncodeNum::load(const std::string& key) {
  // Without a valid record the value stays 0, under the kind held before.
  m_bits = 0;
  return NumberRecord::load(key, m_defaultKey,
                            [this](const std::uint8_t* data, std::size_t size) { return readRecord(data, size); });
}

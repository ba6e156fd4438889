/*
 * Keeps either number kind as 64 raw bits plus a tag, so copying, comparing and saving work on
 * bits, and only the getters and gain interpret them. Saving and loading pass callbacks to
 * NumberRecord, which owns the frame.
 */
#include "framework/save/LongEncodeNum.h"

#include <cstring>

// Record: 'L', the kind (0 int64, 1 double), the 8 value bytes little-endian, then two check bytes over the
// first ten (NumberRecord).
namespace {
constexpr std::uint8_t kMarker = 'L';
}

long long LongEncodeNum::get() const {
  if (m_kind == Kind::Int64) return (long long)(m_bits);
  // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
  return (long long)(getDouble());
}

double LongEncodeNum::getDouble() const {
  if (m_kind == Kind::Int64) return double((long long)(m_bits));
  double d;
  std::memcpy(&d, &m_bits, sizeof d);
  return d;
}

void LongEncodeNum::set(long long value) {
  m_kind = Kind::Int64;
  m_bits = std::uint64_t(value);
}

void LongEncodeNum::set(double value) {
  m_kind = Kind::Double;
  std::memcpy(&m_bits, &value, sizeof value);
}

void LongEncodeNum::setBits(Kind kind, std::uint64_t bits) {
  m_kind = kind;
  m_bits = bits;
}

long long LongEncodeNum::gain(long long delta) {
  // Only the answer is truncated: 1.5 plus 2 stores 3.5 and returns 3.
  if (m_kind == Kind::Double) {
    set(getDouble() + double(delta));
    return get();
  }
  // Unsigned addition wraps instead of overflowing; a delta of -1 still lowers the value by one.
  m_bits += std::uint64_t(delta);
  return get();
}

double LongEncodeNum::gain(double delta) {
  // The delta loses its fraction before the sum: 10 plus 0.9 stays 10.
  if (m_kind == Kind::Int64) {
    set(get() + (long long)(delta));
    return getDouble();
  }
  set(getDouble() + delta);
  return getDouble();
}

void LongEncodeNum::writeRecord(std::uint8_t* out) const {
  // The value bytes must be in place before seal, whose check covers them.
  for (int i = 0; i < 8; ++i) out[2 + i] = std::uint8_t(m_bits >> (8 * i));
  NumberRecord::seal(out, kMarker, m_kind == Kind::Int64 ? 0 : 1);
}

bool LongEncodeNum::readRecord(const std::uint8_t* data, std::size_t size) {
  if (!NumberRecord::isSealed(data, size, kMarker)) return false;
  std::uint64_t bits = 0;
  // Widened before the shift, because a promoted int cannot be shifted by up to 56 bits.
  for (int i = 0; i < 8; ++i) bits |= std::uint64_t(data[2 + i]) << (8 * i);
  setBits(data[1] == 0 ? Kind::Int64 : Kind::Double, bits);
  return true;
}

bool LongEncodeNum::save(const std::string& key) const {
  return NumberRecord::save(key, m_defaultKey, [this](std::uint8_t* out) { writeRecord(out); });
}

int LongEncodeNum::load(const std::string& key) {
  // Clears the value but not the kind, so a failed load leaves 0 or 0.0.
  m_bits = 0;
  return NumberRecord::load(key, m_defaultKey,
                            [this](const std::uint8_t* data, std::size_t size) { return readRecord(data, size); });
}

/*
 * Keeps one number as 64 raw bits plus a kind that says how to read them, and stores it under a
 * key as a checked record. Setting, gaining and reading work on m_bits and m_kind; save() packs
 * both through writeRecord(), and load() brings them back through readRecord(), which changes
 * nothing unless the record passes its checks.
 */
#include "framework/LongEncodeNum.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "framework/DataCoder.h"
#include "framework/DataIO.h"
#include "framework/EncodeNum.h"

// Record: 'L', the kind (0 int64, 1 double), the 8 value bytes little-endian, then two check bytes over the
// first ten (EncodeNum::recordCheck).
namespace {
constexpr std::uint8_t kMarker = 'L';
}

long long LongEncodeNum::get() const {
  if (m_kind == Kind::Int64) return (long long)(m_bits);
  // The cast cuts towards zero, so a stored 2.9 reads as 2.
  return (long long)(getDouble());
}

double LongEncodeNum::getDouble() const {
  if (m_kind == Kind::Int64) return double((long long)(m_bits));
  double d;
  // Copies the bit pattern; a cast from m_bits would convert its integer value instead.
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
  // The stored kind wins over the argument's: 1.5 gaining 2 stores 3.5 and returns 3.
  if (m_kind == Kind::Double) {
    set(getDouble() + double(delta));
    return get();
  }
  // Unsigned addition wraps instead of being undefined, and a negative delta works as its two's
  // complement.
  m_bits += std::uint64_t(delta);
  return get();
}

double LongEncodeNum::gain(double delta) {
  // The delta loses its fraction before it is added: 10 gaining 2.9 becomes 12.
  if (m_kind == Kind::Int64) {
    set(get() + (long long)(delta));
    return getDouble();
  }
  set(getDouble() + delta);
  return getDouble();
}

void LongEncodeNum::writeRecord(std::uint8_t* out) const {
  out[0] = kMarker;
  out[1] = m_kind == Kind::Int64 ? 0 : 1;
  for (int i = 0; i < 8; ++i) out[2 + i] = std::uint8_t(m_bits >> (8 * i));
  const std::uint16_t check = EncodeNum::recordCheck(out);
  out[10] = std::uint8_t(check);
  out[11] = std::uint8_t(check >> 8);
}

bool LongEncodeNum::readRecord(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size != kRecordSize || data[0] != kMarker || data[1] > 1) return false;
  const std::uint16_t check = EncodeNum::recordCheck(data);
  if (data[10] != std::uint8_t(check) || data[11] != std::uint8_t(check >> 8)) return false;
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= std::uint64_t(data[2 + i]) << (8 * i);
  setBits(data[1] == 0 ? Kind::Int64 : Kind::Double, bits);
  return true;
}

void LongEncodeNum::save(const std::string& key) const {
  const std::string& name = key.empty() ? m_defaultKey : key;
  if (name.empty()) return;
  std::uint8_t record[kRecordSize];
  writeRecord(record);
  DataIO data;
  data.borrow(record, kRecordSize);
  DataCoder* coder = DataCoder::getInstance();
  // A failed write is tried once more after a short pause, which blocks the calling thread.
  if (coder->setUserFileDefault(name, data)) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  coder->setUserFileDefault(name, data);
}

int LongEncodeNum::load(const std::string& key) {
  const std::string& name = key.empty() ? m_defaultKey : key;
  // Cleared before anything can fail, so after a non-zero result the number reads as 0 in either
  // kind.
  m_bits = 0;
  if (name.empty()) return 1;
  DataIO data;
  const int status = DataCoder::getInstance()->getUserFileDefault(name, data);
  if (status != 0) return status;
  return readRecord(data.getData(), data.getSize()) ? 0 : 3;
}

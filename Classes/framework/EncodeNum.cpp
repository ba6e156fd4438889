/*
 * Stores one number as 32 raw bits plus a kind, int or float, and converts on reading. For saving,
 * the bits go into a 12-byte record with inverted copies and check bytes, which DataCoder stores
 * under a key; load accepts a record only if every part agrees.
 */
#include "framework/EncodeNum.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "framework/DataCoder.h"
#include "framework/DataIO.h"

// Record: 'N', the kind (0 int, 1 float), the 4 value bytes little-endian, the same 4 bytes inverted, then two
// check bytes over the first ten.
namespace {
constexpr std::uint8_t kMarker = 'N';
}

std::uint16_t EncodeNum::recordCheck(const std::uint8_t* data) {
  // Two running sums: a adds the bytes, b adds each a, so swapped bytes change the result too. The
  // marker 'N' (78) takes a from 90 to 168 and b from 195 to (195 + 168) % 255 = 108.
  std::uint32_t a = 0x5a, b = 0xc3;
  for (std::size_t i = 0; i < 10; ++i) {
    a = (a + data[i]) % 255;
    b = (b + a) % 255;
  }
  return std::uint16_t((b << 8) | a);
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
  // Copies the bit pattern; a cast would convert the value and lose the fraction.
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
  // Added as unsigned, so an overflow wraps round instead of being undefined.
  m_bits += std::uint32_t(delta);
  return get();
}

float EncodeNum::gain(float delta) {
  if (m_kind == Kind::Int) {
    set(int(m_bits) + int(delta));
    return getFloat();
  }
  set(getFloat() + delta);
  return getFloat();
}

void EncodeNum::writeRecord(std::uint8_t* out) const {
  out[0] = kMarker;
  out[1] = m_kind == Kind::Int ? 0 : 1;
  for (int i = 0; i < 4; ++i) {
    out[2 + i] = std::uint8_t(m_bits >> (8 * i));
    out[6 + i] = std::uint8_t(~out[2 + i]);
  }
  const std::uint16_t check = recordCheck(out);
  out[10] = std::uint8_t(check);
  out[11] = std::uint8_t(check >> 8);
}

bool EncodeNum::readRecord(const std::uint8_t* data, std::size_t size) {
  // Size and null are tested before any byte is read. The object changes only after all checks
  // have passed.
  if (data == nullptr || size != kRecordSize || data[0] != kMarker || data[1] > 1) return false;
  const std::uint16_t check = recordCheck(data);
  if (data[10] != std::uint8_t(check) || data[11] != std::uint8_t(check >> 8)) return false;
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) {
    if (std::uint8_t(~data[2 + i]) != data[6 + i]) return false;
    bits |= std::uint32_t(data[2 + i]) << (8 * i);
  }
  setBits(data[1] == 0 ? Kind::Int : Kind::Float, bits);
  return true;
}

void EncodeNum::save(const std::string& key) const {
  const std::string& name = key.empty() ? m_defaultKey : key;
  if (name.empty()) return;
  std::uint8_t record[kRecordSize];
  writeRecord(record);
  DataIO data;
  data.borrow(record, kRecordSize);
  DataCoder* coder = DataCoder::getInstance();
  if (coder->setUserFileDefault(name, data)) return;
  // One retry after a short pause; the second result is not looked at, so a failed save goes
  // unreported.
  std::this_thread::sleep_for(std::chrono::milliseconds(1));
  coder->setUserFileDefault(name, data);
}

int EncodeNum::load(const std::string& key) {
  const std::string& name = key.empty() ? m_defaultKey : key;
  // Cleared first, so a failed load leaves the value 0. The result is 0 for success, 1 for no key,
  // 3 for a bad record, or else DataCoder's own status.
  m_bits = 0;
  if (name.empty()) return 1;
  DataIO data;
  const int status = DataCoder::getInstance()->getUserFileDefault(name, data);
  if (status != 0) return status;
  return readRecord(data.getData(), data.getSize()) ? 0 : 3;
}

// The 64-bit form of EncodeNum: an int64 or double holder with get, set, gain and the same 12-byte saved record
// size. A plain value type; one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/save/NumberRecord.h"

class LongEncodeNum {
 public:
  enum class Kind : std::uint8_t { Int64, Double };
  static constexpr std::size_t kRecordSize = NumberRecord::kSize;

  LongEncodeNum() = default;  // int64 0
  explicit LongEncodeNum(long long value) { set(value); }
  explicit LongEncodeNum(double value) { set(value); }
  LongEncodeNum(const std::string& defaultKey, long long value) : m_defaultKey(defaultKey) { set(value); }

  Kind getKind() const { return m_kind; }
  long long get() const;
  double getDouble() const;
  std::uint64_t getBits() const { return m_bits; }
  void set(long long value);
  void set(double value);
  void setBits(Kind kind, std::uint64_t bits);
  long long gain(long long delta);
  double gain(double delta);

  const std::string& getDefaultKey() const { return m_defaultKey; }
  void setDefaultKey(const std::string& key) { m_defaultKey = key; }

  void writeRecord(std::uint8_t* out) const;
  bool readRecord(const std::uint8_t* data, std::size_t size);

  // As EncodeNum::save and EncodeNum::load.
  bool save(const std::string& key = "") const;
  int load(const std::string& key = "");

  bool operator==(const LongEncodeNum& other) const { return m_kind == other.m_kind && m_bits == other.m_bits; }
  bool operator!=(const LongEncodeNum& other) const { return !(*this == other); }

 private:
  Kind m_kind = Kind::Int64;
  std::uint64_t m_bits = 0;
  std::string m_defaultKey;
};

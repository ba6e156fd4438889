// Number holder used as a record field: a 32-bit int or float, with get, set and gain, and a 12-byte saved record
// that the save store writes under a key. A plain value type; one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/save/NumberRecord.h"

class EncodeNum {
 public:
  enum class Kind : std::uint8_t { Int, Float };
  // Bytes of the saved record (the big number's 25-byte record lays two of them side by side).
  static constexpr std::size_t kRecordSize = NumberRecord::kSize;

  EncodeNum() = default;  // int 0
  explicit EncodeNum(int value) { set(value); }
  explicit EncodeNum(float value) { set(value); }
  // An int holder with the key that save() and load() use when given an empty key.
  EncodeNum(const std::string& defaultKey, int value) : m_defaultKey(defaultKey) { set(value); }

  Kind getKind() const { return m_kind; }
  // The value as an int (a float holder truncates) or as a float (an int holder converts).
  int get() const;
  float getFloat() const;
  // The 32 bits as stored: the int, or the float's bit pattern.
  std::uint32_t getBits() const { return m_bits; }
  // Setting makes the holder of that kind.
  void set(int value);
  void set(float value);
  void setBits(Kind kind, std::uint32_t bits);
  // Adds delta (in the holder's kind; an int holder wraps like unsigned arithmetic) and returns the new value.
  int gain(int delta);
  float gain(float delta);

  const std::string& getDefaultKey() const { return m_defaultKey; }
  void setDefaultKey(const std::string& key) { m_defaultKey = key; }

  // Writes the 12-byte record into out.
  void writeRecord(std::uint8_t* out) const;
  // Reads a record written by writeRecord; false (holder unchanged) when size is not 12 or the record is damaged.
  bool readRecord(const std::uint8_t* data, std::size_t size);

  // Saves the record under key (the default key when key is empty; nothing when both are empty). A failed write
  // is retried once after 1 ms. Whether it was saved, as the store's saves answer. Engine thread.
  bool save(const std::string& key = "") const;
  // Loads the record under key: the store's status (UserFileKeyStatus); Saved when read, Missing when the saved
  // bytes are not an intact record, NeverSaved when both keys are empty. The value is 0 of the holder's kind
  // unless the answer is Saved.
  int load(const std::string& key = "");

  bool operator==(const EncodeNum& other) const { return m_kind == other.m_kind && m_bits == other.m_bits; }
  bool operator!=(const EncodeNum& other) const { return !(*this == other); }

 private:
  Kind m_kind = Kind::Int;
  std::uint32_t m_bits = 0;
  std::string m_defaultKey;
};

// The bytes of the save store's binary records behind DataCoder (before the byte coder): little-endian 32- and
// 64-bit fields and zero-ended texts, element after element (lists, sets) or key then value (maps), and the
// load rules that turn a record and the store's status into an answer. Pure; any thread.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "framework/save/EncodeNum.h"
#include "framework/save/LongEncodeNum.h"
#include "framework/save/UserFileKeyStatus.h"

// Reads the fields of one record in order; every take fails (and takes nothing) once too few bytes are left.
class RecordReader {
 public:
  explicit RecordReader(const std::string& bytes) : m_bytes(bytes) {}
  bool atEnd() const { return m_pos == m_bytes.size(); }
  bool take32(std::uint32_t& v);
  bool take64(std::uint64_t& v);
  bool takeText(std::string& s);

 private:
  const std::string& m_bytes;
  std::size_t m_pos = 0;
};

class RecordFields {
 public:
  static void put32(std::string& out, std::uint32_t v);
  static void put64(std::string& out, std::uint64_t v);
  static void putText(std::string& out, const std::string& s);
  static std::uint32_t bitsOf(float v);
  static std::uint64_t bitsOf(double v);
  static float floatOf(std::uint32_t bits);
  static double doubleOf(std::uint64_t bits);

  // The writer and reader of one element of type T (int, float, long long, double, text, number holders).
  template <typename T>
  struct Field;

  template <typename Container>
  static std::string elements(const Container& values) {
    std::string out;
    for (const auto& v : values) Field<typename Container::value_type>::put(out, v);
    return out;
  }
  template <typename Map>
  static std::string entries(const Map& values) {
    std::string out;
    for (const auto& entry : values) {
      Field<typename Map::key_type>::put(out, entry.first);
      Field<typename Map::mapped_type>::put(out, entry.second);
    }
    return out;
  }

  // --- Load rules: each takes the store's status and answers the load's status -----------------------------
  // The first 8 bytes; Missing when the record is shorter.
  static int first64(int status, const std::string& bytes, std::uint64_t& bits);
  // The words of a checksummed list; Missing when the list is damaged.
  static int words(int status, const std::string& bytes, std::vector<std::uint32_t>& out);
  // Pairs of words as key and value into out; Missing for an odd count.
  template <typename Map, typename ToValue>
  static int pairs(int status, const std::vector<std::uint32_t>& words, Map& out, ToValue toValue) {
    if (status != UserFileKeyStatus_Saved) return status;
    if (words.size() % 2 != 0) return UserFileKeyStatus_Missing;
    for (std::size_t i = 0; i < words.size(); i += 2) out.emplace(int(words[i]), toValue(words[i + 1]));
    return status;
  }
  // Every element into out; Missing (out empty) when the record ends inside one.
  template <typename T, typename Container>
  static int elementsInto(int status, const std::string& bytes, Container& out) {
    if (status != UserFileKeyStatus_Saved) return status;
    RecordReader reader(bytes);
    while (!reader.atEnd()) {
      T v{};
      if (!Field<T>::take(reader, v)) return fail(out);
      out.insert(out.end(), std::move(v));
    }
    return status;
  }
  // Every entry into out, the first of repeated keys kept; Missing (out empty) when the record ends inside one.
  template <typename Map>
  static int entriesInto(int status, const std::string& bytes, Map& out) {
    if (status != UserFileKeyStatus_Saved) return status;
    RecordReader reader(bytes);
    while (!reader.atEnd()) {
      typename Map::key_type k{};
      typename Map::mapped_type v{};
      if (!Field<typename Map::key_type>::take(reader, k) || !Field<typename Map::mapped_type>::take(reader, v)) {
        return fail(out);
      }
      out.emplace(std::move(k), std::move(v));
    }
    return status;
  }

 private:
  template <typename Container>
  static int fail(Container& out) {
    out.clear();
    return UserFileKeyStatus_Missing;
  }
};

template <>
struct RecordFields::Field<int> {
  static void put(std::string& o, int v) { put32(o, std::uint32_t(v)); }
  static bool take(RecordReader& r, int& v);
};
template <>
struct RecordFields::Field<float> {
  static void put(std::string& o, float v) { put32(o, bitsOf(v)); }
  static bool take(RecordReader& r, float& v);
};
// An EncodeNum element is its 32 value bits, read back as an int holder.
template <>
struct RecordFields::Field<EncodeNum> {
  static void put(std::string& o, const EncodeNum& v) { put32(o, v.getBits()); }
  static bool take(RecordReader& r, EncodeNum& v);
};
template <>
struct RecordFields::Field<long long> {
  static void put(std::string& o, long long v) { put64(o, std::uint64_t(v)); }
  static bool take(RecordReader& r, long long& v);
};
template <>
struct RecordFields::Field<double> {
  static void put(std::string& o, double v) { put64(o, bitsOf(v)); }
  static bool take(RecordReader& r, double& v);
};
// A LongEncodeNum element is its 64 value bits; the kind is kept in the holder's own record only.
template <>
struct RecordFields::Field<LongEncodeNum> {
  static void put(std::string& o, const LongEncodeNum& v) { put64(o, v.getBits()); }
  static bool take(RecordReader& r, LongEncodeNum& v);
};
template <>
struct RecordFields::Field<std::string> {
  static void put(std::string& o, const std::string& v) { putText(o, v); }
  static bool take(RecordReader& r, std::string& v) { return r.takeText(v); }
};

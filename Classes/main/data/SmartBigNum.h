// The game's number that grows without bound (gold, diamonds, hit points, attack power, damage, prices): a sign
// times a mantissa of at most six decimal digits times a power of ten. Only the six leading digits survive:
// arithmetic truncates, a mantissa that falls below six digits at a positive exponent is refilled with 9s, and
// subtraction clamps at zero in the ways told below. A plain value type, copied everywhere; one thread at a time.
//
// After every arithmetic step the mantissa is in 0..999999 and the exponent 0 or above, a positive exponent only
// with a mantissa of at least 100000; a zero left by subtraction or multiplication is positive. importFromString
// keeps what it reads as it stands; negate() flips the sign of zero too. No class derives from it: a final value type
// without virtual functions.
#pragma once

#include <string>

#include "framework/save/DataIO.h"
#include "framework/save/EncodeNum.h"

class SmartBigNum final {
 public:
  // Bytes of the saved record: the mantissa's and the exponent's 12-byte holder records, then the sign byte.
  static constexpr unsigned kRecordSize = 2 * EncodeNum::kRecordSize + 1;
  // The ratio of any number to a zero one (the largest finite float).
  static constexpr float kRatioOfZero = 3.4028235e38f;

  SmartBigNum() = default;                         // zero, positive
  SmartBigNum(int value) { *this = value; }        // NOLINT: numbers convert implicitly, as callers expect
  SmartBigNum(long long value) { *this = value; }  // NOLINT
  SmartBigNum(const SmartBigNum& other) { _copyValue(other); }
  SmartBigNum(SmartBigNum&& other) noexcept { _copyValue(other); }
  SmartBigNum& operator=(const SmartBigNum& other);
  ~SmartBigNum() = default;

  // Comparisons. Magnitudes compare by exponent first, then by mantissa, so both sides are taken as normalised;
  // equality also compares the sign flag (a negative zero differs from zero). The integer forms compare with
  // SmartBigNum(value).
  bool operator==(const SmartBigNum& o) const;
  bool operator<(const SmartBigNum& o) const;
  bool operator>(const SmartBigNum& o) const;
  bool operator<=(const SmartBigNum& o) const { return !(*this > o); }
  bool operator>=(const SmartBigNum& o) const { return !(*this < o); }
  bool operator!=(const SmartBigNum& o) const { return !(*this == o); }
  bool operator==(long long v) const { return *this == SmartBigNum(v); }
  bool operator<(long long v) const { return *this < SmartBigNum(v); }
  bool operator>(long long v) const { return *this > SmartBigNum(v); }
  bool operator<=(long long v) const { return *this <= SmartBigNum(v); }
  bool operator>=(long long v) const { return *this >= SmartBigNum(v); }
  bool operator!=(long long v) const { return !(*this == v); }

  // Equal signs add magnitudes, different signs subtract them (see _abs_plus and _abs_minus); -= the other way.
  SmartBigNum& operator+=(const SmartBigNum& o);
  SmartBigNum& operator-=(const SmartBigNum& o);
  // The mantissa times (or divided by) |x| through set(double, exponent); the sign flips for a negative x, and a
  // zero result is positive. Dividing by 0 gives the largest number (zero stays zero); never traps.
  SmartBigNum& operator*=(double x);
  SmartBigNum& operator*=(const SmartBigNum& o);
  SmartBigNum& operator/=(double x);
  // Mantissa |v| at exponent 0, then normalised (10000000 becomes 100000 x 10^2).
  SmartBigNum& operator=(int v);
  // |v| divided by 10 (truncating) until it has at most six digits, each division raising the exponent; not refilled.
  SmartBigNum& operator=(long long v);
  SmartBigNum& operator+=(int v) { return *this += SmartBigNum(v); }
  SmartBigNum& operator-=(int v) { return *this -= SmartBigNum(v); }
  // The ratio as a float (hit-point bar rates), held at +-kRatioOfZero; kRatioOfZero when o's mantissa is 0.
  float operator/(const SmartBigNum& o) const;
  // The short text with its unit (123K, 1.23M, 12.3B, 1.23e15; never a minus sign). The text lives in this number
  // and stays valid until the next call on it or its end.
  const char* getString();
  bool _abs_less(const SmartBigNum& o) const;
  bool _abs_greater(const SmartBigNum& o) const;
  // Adds o's magnitude to this one's; the sign stays this number's. An operand more than five decades below the
  // other is ignored (the result is the larger magnitude).
  void _abs_plus(const SmartBigNum& o);
  // Subtracts o's magnitude and keeps this number's sign: zero when this <= o (signed), nothing when o is more
  // than five decades below, else the truncated difference, normalised (so a shortfall at a positive exponent
  // leaves the refilled 9s).
  void _abs_minus(const SmartBigNum& o);

  // v as operator=(long long), then the exponent raised by extraExponent, then normalised.
  void set(long long v, int extraExponent);
  void set(int v, int extraExponent) { set(static_cast<long long>(v), extraExponent); }
  // Scales x up by tens while it is below 100000 and the exponent above 0, then set(truncated x, exponent); a
  // magnitude at or beyond 2^63 is divided by 10 (raising the exponent) until it fits. NaN gives zero, an infinity
  // the largest number of its sign.
  void set(double x, int exponent);
  void setZero();
  bool isZero() const { return getMainNum() == 0; }
  void negate() { m_positive = m_positive != 0 ? 0 : 1; }
  bool isNegated() const { return m_positive == 0; }
  // Both holders only ever hold ints, so their bits are the values.
  int getMainNum() const { return static_cast<int>(m_mainNum.getBits()); }
  int getENum() const { return static_cast<int>(m_eNum.getBits()); }

  // "%d_%d_%d": mantissa, exponent, sign flag (1 or 0), for example 123456_3_1.
  std::string exportToString() const;
  // Reads that text back as it stands (not normalised): pieces between '_' (empty ones skipped) give the mantissa,
  // then the exponent; the piece after the last '_' is the sign, "0" negative and anything else positive.
  void importFromString(const std::string& text);
  // Clears out and gives it a 25-byte record it owns.
  void exportToData(DataIO& out) const;
  // Loads a 25-byte record (any non-zero sign byte is positive) and normalises; false, number unchanged, for any
  // other size or a damaged holder record.
  bool importFromData(const DataIO& data);

 private:
  void _copyValue(const SmartBigNum& other);
  // Stores a magnitude that may exceed six digits, with its sign and exponent, as operator=(long long) does.
  void _setMagnitude(unsigned long long magnitude, bool positive, long long exponent);
  void _store(long long mantissa, long long exponent);
  // Brings mantissa and exponent back into range (see the invariants above).
  void _refreshFormat();

  EncodeNum m_mainNum;
  EncodeNum m_eNum;
  signed char m_positive = 1;
  char m_text[19] = {};
};

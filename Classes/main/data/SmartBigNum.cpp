/*
 * Keeps a huge number as a sign, a decimal mantissa and an exponent, and computes on those parts
 * in 64-bit integers or doubles before narrowing them. Except in plain copies, the two holders are
 * written through _store, which clamps to int and leaves the sign flag to its caller. Steps that
 * can leave the normal form end in _refreshFormat; the comparisons and getString rely on that,
 * since they take a positive exponent to mean six full digits.
 */
#include "main/data/SmartBigNum.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "framework/save/DataCoder.h"

namespace {

constexpr long long kMaxMantissa = 999999;
constexpr long long kMaxShortMantissa = 99999;  // the most a positive exponent's mantissa may fall to before refilling
constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr unsigned kHolderSize = EncodeNum::kRecordSize;

int clampToInt(long long v) { return int(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// Truncates towards zero, held at the 32-bit limits; NaN gives 0.
int truncateToInt(double v) {
  // Casting NaN or an out-of-range double to int is undefined, and shiftDecades can return either
  // once its power of ten overflows to infinity.
  if (std::isnan(v)) return 0;
  if (v >= double(INT_MAX)) return INT_MAX;
  if (v <= double(INT_MIN)) return INT_MIN;
  return int(v);
}

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};

double powerOfTen(long long d) {
  return d < static_cast<long long>(std::size(kPowersOfTen)) ? kPowersOfTen[d] : std::pow(10.0, double(d));
}

// v / 10^d in double precision; a negative d multiplies (never a division by zero).
double shiftDecades(long long v, long long d) {
  if (d >= 0) return double(v) / powerOfTen(d);
  return double(v) * powerOfTen(-d);
}

// Appends the unit to a printed number: a three-character number, or one whose fourth character is '.', keeps
// its first three; otherwise trailing zeros (never the first character) and then a trailing '.' go.
void placeUnit(char* number, std::size_t capacity, const char* unit) {
  // Rounding can add a digit before the point, so 9.99999 arrives as "10.00" and leaves as "10";
  // "100.0" becomes "100" and "1.20" becomes "1.2".
  std::size_t length = std::strlen(number);
  if (length == 3 || (length >= 4 && number[3] == '.')) {
    length = 3;
  } else {
    while (length > 1 && number[length - 1] == '0') --length;
    if (length > 1 && number[length - 1] == '.') --length;
  }
  number[length] = '\0';
  std::strncat(number, unit, capacity - length - 1);
}

}  // namespace

SmartBigNum& SmartBigNum::operator=(const SmartBigNum& other) {
  if (this != &other) _copyValue(other);
  return *this;
}

// The text buffer is not copied: an assigned number keeps its former text until its own getString
// runs.
void SmartBigNum::_copyValue(const SmartBigNum& other) {
  m_mainNum.set(other.getMainNum());
  m_eNum.set(other.getENum());
  m_positive = other.m_positive;
}

// --- Comparison ----------------------------------------------------------------------------------------------------

bool SmartBigNum::_abs_less(const SmartBigNum& o) const {
  if (getENum() != o.getENum()) return getENum() < o.getENum();
  return getMainNum() < o.getMainNum();
}

bool SmartBigNum::_abs_greater(const SmartBigNum& o) const {
  if (getENum() != o.getENum()) return getENum() > o.getENum();
  return getMainNum() > o.getMainNum();
}

bool SmartBigNum::operator==(const SmartBigNum& o) const {
  return getMainNum() == o.getMainNum() && getENum() == o.getENum() && m_positive == o.m_positive;
}

bool SmartBigNum::operator<(const SmartBigNum& o) const {
  if (isNegated() != o.isNegated()) return isNegated();
  return isNegated() ? _abs_greater(o) : _abs_less(o);
}

bool SmartBigNum::operator>(const SmartBigNum& o) const {
  if (isNegated() != o.isNegated()) return !isNegated();
  return isNegated() ? _abs_less(o) : _abs_greater(o);
}

// --- Setting -------------------------------------------------------------------------------------------------------

SmartBigNum& SmartBigNum::operator=(int v) {
  _setMagnitude(static_cast<unsigned long long>(std::llabs(v)), v >= 0, 0);
  _refreshFormat();
  return *this;
}

SmartBigNum& SmartBigNum::operator=(long long v) {
  // Negating in unsigned arithmetic gives LLONG_MIN its true magnitude, 2^63, where -v would
  // overflow.
  const unsigned long long magnitude = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : v;
  _setMagnitude(magnitude, v >= 0, 0);
  return *this;
}

void SmartBigNum::_setMagnitude(unsigned long long magnitude, bool positive, long long exponent) {
  while (magnitude > kMaxMantissa) {
    magnitude /= 10;
    ++exponent;
  }
  m_positive = positive ? 1 : 0;
  _store(static_cast<long long>(magnitude), exponent);
}

void SmartBigNum::_store(long long mantissa, long long exponent) {
  m_mainNum.set(clampToInt(mantissa));
  m_eNum.set(clampToInt(exponent));
}

void SmartBigNum::set(long long v, int extraExponent) {
  *this = v;
  _store(getMainNum(), static_cast<long long>(getENum()) + extraExponent);
  _refreshFormat();
}

void SmartBigNum::set(double x, int exponent) {
  if (std::isnan(x)) {
    setZero();
    return;
  }
  if (std::isinf(x)) {
    m_positive = x > 0 ? 1 : 0;
    _store(kMaxMantissa, INT_MAX);
    return;
  }
  long long e = exponent;
  if (x == 0) e = std::min<long long>(e, 0);  // the scaling below would only count the exponent down
  // Scaling x while it still has its fraction keeps digits that _refreshFormat would otherwise
  // fill with 9s: 12.5 at exponent 6 becomes 125000 at exponent 2.
  while (std::fabs(x) < 100000 && e > 0) {
    x *= 10;
    --e;
  }
  // The cast to long long below is undefined from 2^63 up.
  while (std::fabs(x) >= kTwoTo63) {
    x /= 10;
    ++e;
  }
  set(static_cast<long long>(x), clampToInt(e));
}

void SmartBigNum::setZero() {
  _store(0, 0);
  m_positive = 1;
}

void SmartBigNum::_refreshFormat() {
  long long m = std::max(getMainNum(), 0);
  long long e = getENum();
  if (e < 0) {
    e = 0;
    if (m <= kMaxMantissa) return _store(m, e);
  }
  if (m > kMaxMantissa) {
    while (m > kMaxMantissa) {
      m /= 10;
      ++e;
    }
    return _store(m, e);
  }
  if (e == 0 || m > kMaxShortMantissa) return _store(m, e);
  if (m == 0) {
    m = 9;
    --e;
  }
  // Each step trades one decade of exponent for a digit 9: 95000 at exponent 2 becomes 950009 at
  // 1, while 5 at 2 runs out of exponent and ends as 599 at 0.
  while (e > 0 && m <= kMaxShortMantissa) {
    m = m * 10 + 9;
    --e;
  }
  _store(m, e);
}

// --- Arithmetic ----------------------------------------------------------------------------------------------------

SmartBigNum& SmartBigNum::operator+=(const SmartBigNum& o) {
  if (isNegated() == o.isNegated()) {
    _abs_plus(o);
  } else {
    _abs_minus(o);
  }
  return *this;
}

SmartBigNum& SmartBigNum::operator-=(const SmartBigNum& o) {
  if (isNegated() == o.isNegated()) {
    _abs_minus(o);
  } else {
    _abs_plus(o);
  }
  return *this;
}

void SmartBigNum::_abs_plus(const SmartBigNum& o) {
  const long long m = getMainNum(), e = getENum();
  const long long om = o.getMainNum(), oe = o.getENum();
  const bool otherIsBigger = oe > e;
  const long long d = otherIsBigger ? oe - e : e - oe;
  // A normalised mantissa has at most six digits, so six or more decades down it would shift to 0
  // anyway.
  if (d > 5) {
    if (otherIsBigger) _store(om, oe);
    return;
  }
  // The smaller operand is brought to the larger exponent: 123456 at 3 plus 500000 at 1 adds 5000,
  // giving 128456 at 3. A carry such as 999999 + 1 is cut by _refreshFormat to 100000 at 1.
  const int smallPart = truncateToInt(shiftDecades(otherIsBigger ? m : om, d));
  _store((otherIsBigger ? om : m) + smallPart, std::max(e, oe));
  _refreshFormat();
}

void SmartBigNum::_abs_minus(const SmartBigNum& o) {
  if (*this <= o) return setZero();
  const long long d = static_cast<long long>(getENum()) - o.getENum();
  if (d > 5) return;
  // Taking 500000 at 0 from 100000 at 2 gives a part of 5000 and leaves 95000 at 2, which is
  // refilled to 950009 at 1. A negative d makes the part grow instead, up to INT_MAX.
  const int part = truncateToInt(shiftDecades(o.getMainNum(), d));
  _store(static_cast<long long>(getMainNum()) - part, getENum());
  _refreshFormat();
  if (isZero()) m_positive = 1;
}

SmartBigNum& SmartBigNum::operator*=(double x) {
  // set overwrites the sign flag from its non-negative argument, so the old sign is kept aside and
  // applied again afterwards.
  const signed char sign = m_positive;
  set(double(getMainNum()) * std::fabs(x), getENum());
  m_positive = isZero() || (x < 0 ? sign == 0 : sign != 0) ? 1 : 0;
  return *this;
}

SmartBigNum& SmartBigNum::operator/=(double x) {
  const signed char sign = m_positive;
  const double mantissa = getMainNum();
  // HUGE_VAL sends set into its infinity branch, which stores 999999 at INT_MAX.
  const double quotient = x != 0 ? mantissa / std::fabs(x) : (mantissa == 0 ? 0 : HUGE_VAL);
  set(quotient, getENum());
  m_positive = isZero() || (x < 0 ? sign == 0 : sign != 0) ? 1 : 0;
  return *this;
}

SmartBigNum& SmartBigNum::operator*=(const SmartBigNum& o) {
  const long long product = static_cast<long long>(getMainNum()) * o.getMainNum();
  if (product == 0) {
    setZero();
    return *this;
  }
  const bool positive = isNegated() == o.isNegated();
  // Sign and exponents are taken before the assignment below overwrites this number, which may
  // also be o. 200000 at 1 times 300000 at 2 gives 6 x 10^10, stored as 600000 at 5; adding the
  // sum 3 makes the exponent 8.
  const long long exponentSum = static_cast<long long>(getENum()) + o.getENum();
  *this = product;
  // Normalised factors need no refill: a positive exponent on either side implies a product of at
  // least 100000.
  _store(getMainNum(), getENum() + exponentSum);
  m_positive = positive ? 1 : 0;
  return *this;
}

float SmartBigNum::operator/(const SmartBigNum& o) const {
  if (o.getMainNum() == 0) return kRatioOfZero;
  const float mantissas = float(getMainNum()) / float(o.getMainNum());
  // pow may reach infinity, and a zero mantissa times infinity is NaN, hence the NaN test and the
  // clamp before narrowing to float.
  double ratio = double(mantissas) * std::pow(10.0, double(static_cast<long long>(getENum()) - o.getENum()));
  if (isNegated() != o.isNegated()) ratio = -ratio;
  if (std::isnan(ratio)) return 0.f;
  return float(std::clamp(ratio, -double(kRatioOfZero), double(kRatioOfZero)));
}

// --- Texts and records ---------------------------------------------------------------------------------------------

const char* SmartBigNum::getString() {
  static const char* const kUnits[] = {"M", "B", "T"};
  const long long m = std::llabs(getMainNum());
  const long long e = getENum();
  if (e <= 0 && m <= kMaxShortMantissa) {
    std::snprintf(m_text, sizeof m_text, "%lld", m);
    return m_text;
  }
  if (e <= 0) {
    std::snprintf(m_text, sizeof m_text, "%lldK", m / 1000);
    return m_text;
  }
  if (e >= 10) {
    char unit[8];
    // The first of six digits stands five decades above the last, so 123456 at 10 reads 1.23e15.
    std::snprintf(unit, sizeof unit, "e%lld", std::min<long long>(e + 5, 999));
    std::snprintf(m_text, sizeof m_text, "%.2f", double(float(m) / 100000.f));
    placeUnit(m_text, sizeof m_text, unit);
    return m_text;
  }
  // Exponents 1 to 3 give M, 4 to 6 B and 7 to 9 T; the remainder places the point: 123456 reads
  // 1.23M at 1, 12.3M at 2 and 123M at 3.
  const char* unit = kUnits[(e - 1) / 3];
  switch ((e - 1) % 3) {
    case 0: std::snprintf(m_text, sizeof m_text, "%.2f", double(float(m) / 100000.f)); break;
    case 1: std::snprintf(m_text, sizeof m_text, "%.1f", double(float(m) / 10000.f)); break;
    default: std::snprintf(m_text, sizeof m_text, "%lld%s", m / 1000, unit); return m_text;
  }
  placeUnit(m_text, sizeof m_text, unit);
  return m_text;
}

std::string SmartBigNum::exportToString() const {
  char text[40];
  std::snprintf(text, sizeof text, "%d_%d_%d", getMainNum(), getENum(), isNegated() ? 0 : 1);
  return text;
}

void SmartBigNum::importFromString(const std::string& text) {
  int values[2] = {0, 0};
  int read = 0;
  std::size_t start = 0;
  // For 123456_3_1 the loop takes 123456 and 3 and leaves start at the sign. Any further piece
  // before the sign replaces the exponent.
  for (std::size_t end = text.find('_'); end != std::string::npos; end = text.find('_', start)) {
    const std::string piece = text.substr(start, end - start);
    if (!piece.empty()) values[std::min(read++, 1)] = DataCoder::fastConvertStringToInt(piece.c_str());
    start = end + 1;
  }
  _store(values[0], values[1]);
  m_positive = text.compare(start, std::string::npos, "0") == 0 ? 0 : 1;
}

void SmartBigNum::exportToData(DataIO& out) const {
  out.clear();
  unsigned char* bytes = out.resize(kRecordSize);
  m_mainNum.writeRecord(bytes);
  m_eNum.writeRecord(bytes + kHolderSize);
  bytes[2 * kHolderSize] = isNegated() ? 0 : 1;
}

bool SmartBigNum::importFromData(const DataIO& data) {
  if (data.getSize() != kRecordSize) return false;
  const unsigned char* bytes = data.getData();
  // Both records are read into locals first, so a damaged exponent cannot leave a new mantissa
  // beside the old exponent.
  EncodeNum mantissa, exponent;
  if (!mantissa.readRecord(bytes, kHolderSize) || !exponent.readRecord(bytes + kHolderSize, kHolderSize)) return false;
  _store(mantissa.get(), exponent.get());
  m_positive = bytes[2 * kHolderSize] != 0 ? 1 : 0;
  _refreshFormat();
  return true;
}

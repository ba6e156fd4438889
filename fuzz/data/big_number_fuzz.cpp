// The big number's two saved forms: the text record of an owned role's numbers ("%d_%d_%d") and the 25-byte record
// of the player's gold and diamonds. The input is cut at its first line feed into two text records (the second
// also read as a byte record when it has 25 bytes); the numbers read then go through the arithmetic, the
// comparisons, the ratio and the short text, and their byte records must read back.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../fuzz_support.h"
#include "main/data/SmartBigNum.h"

namespace {

void exercise(SmartBigNum a, const SmartBigNum& b, double x) {
  (void)(a < b);
  (void)(a == b);
  (void)(a / b);
  a.getString();
  SmartBigNum sum = a;
  sum += b;
  sum.getString();
  SmartBigNum difference = a;
  difference -= b;
  difference.getString();
  SmartBigNum product = a;
  product *= b;
  product.getString();
  SmartBigNum scaled = a;
  scaled *= x;
  scaled /= x;
  scaled.getString();
  a.set(x, b.getENum());
  a.getString();
}

// A written record reads back; read numbers are normalised, and a normalised number comes back exactly.
void roundTrip(const SmartBigNum& n) {
  DataIO data;
  n.exportToData(data);
  SmartBigNum back;
  if (!back.importFromData(data)) std::abort();
  back.exportToData(data);
  SmartBigNum again;
  if (!again.importFromData(data) || !(again == back)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static_cast<void>(kri_fuzz::kQuietLog);  // used, so that it is set before the first line is logged
  const std::string text = kri_fuzz::textOf(data, size);
  const std::size_t cut = text.find('\n');
  SmartBigNum a, b;
  a.importFromString(text.substr(0, cut));
  const std::string second = cut == std::string::npos ? std::string() : text.substr(cut + 1);
  b.importFromString(second);
  if (second.size() == SmartBigNum::kRecordSize) {
    DataIO record;
    record.copyFrom(second.data(), std::uint32_t(second.size()));
    b.importFromData(record);
  }
  double x = 0;
  std::memcpy(&x, data, std::min(size, sizeof x));
  exercise(a, b, x);
  exercise(b, a, 1.0 / (x == 0 ? 1.0 : x));
  roundTrip(a);
  roundTrip(b);
  return 0;
}

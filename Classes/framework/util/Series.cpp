/*
 * Folds four source bits into one switch: from 0111, turning source 3 on gives 1111, and set
 * reports the change.
 */
#include "framework/util/Series.h"

bool Series::set(const SeriesSet& change) {
  if (change.index == SeriesSet::kAllSources) {
    sources = change.on ? kAllBits : 0;
  } else if (change.index < SeriesSet::kAllSources) {
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << change.index);
    sources = change.on ? static_cast<std::uint8_t>(sources | bit) : static_cast<std::uint8_t>(sources & ~bit);
  }
  // Repeating the same change returns false.
  const bool wasOn = allOn;
  allOn = (sources & kAllBits) == kAllBits;
  return wasOn != allOn;
}

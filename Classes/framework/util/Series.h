// A switch fed by four independent sources: it is on only while every source allows. Used by the global touch
// and key blockers, so that two callers can block input without undoing each other's block. A plain value type.
#pragma once

#include <cstdint>

// The argument of Series::set: which source (0 to 3, or kAllSources) and whether it allows input.
struct SeriesSet {
  static constexpr std::uint8_t kAllSources = 4;

  std::uint8_t index = 0;
  bool on = false;
};

class Series {
 public:
  // Index 0..3 sets or clears that source; kAllSources sets or clears all four; other indices change nothing.
  // Returns true when the switch state (isAllOn) changed.
  bool set(const SeriesSet& change);
  bool isAllOn() const { return allOn; }

 private:
  static constexpr std::uint8_t kAllBits = 0x0F;

  std::uint8_t sources = 0;  // bit i = source i allows input
  bool allOn = false;
};

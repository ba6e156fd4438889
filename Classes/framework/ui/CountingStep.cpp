#include "framework/ui/CountingStep.h"

#include <algorithm>
#include <cstdlib>

// The difference is taken in 64 bits: counting from one end of the int range to the other does not overflow.
int CountingStep::next(int shown, int target, int speed) {
  const long long difference = static_cast<long long>(target) - shown;
  if (difference == 0) return shown;
  const long long step = difference / std::max(speed, 1) + (difference < 0 ? -1 : 1);
  const long long clamped = std::llabs(step) > std::llabs(difference) ? difference : step;
  return static_cast<int>(shown + clamped);
}

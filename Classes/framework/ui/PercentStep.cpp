/*
 * Moves a shown value towards its target by rate times seconds, landing exactly on it without
 * overshooting.
 */
#include "framework/ui/PercentStep.h"

float PercentStep::next(float shown, float target, float rate, float seconds) {
  const float direction = target < shown ? -1.f : 1.f;
  const float next = shown + direction * rate * seconds;
  const bool beforeTarget = direction < 0.f ? next > target : next < target;
  return beforeTarget ? next : target;
}

// One frame of a progress bar's move towards its target at a fixed rate: the shown value after seconds at
// rate units a second, and exactly the target once a step would reach or pass it. Pure.
#pragma once

class PercentStep {
 public:
  static float next(float shown, float target, float rate, float seconds);
};

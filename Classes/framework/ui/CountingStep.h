// One frame of a counting number (text and number atlas labels): the shown value moves towards the target by the
// remaining difference divided by the speed, plus one, and never past the target. Pure.
#pragma once

class CountingStep {
 public:
  // The value to show next; shown itself when it equals target. A speed below 1 counts as 1 (which lands on the
  // target at once).
  static int next(int shown, int target, int speed);
};

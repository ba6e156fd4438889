// Sums and differences of 64-bit times held at the limits instead of overflowing (saved timers may hold any
// bits). Pure.
#pragma once

#include <climits>

class SaturatingMath {
 public:
  static long long add(long long a, long long b) {
    long long sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? LLONG_MAX : LLONG_MIN;
  }
  static long long sub(long long a, long long b) {
    long long difference = 0;
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? LLONG_MAX : LLONG_MIN;
  }
};

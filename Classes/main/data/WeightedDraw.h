// The weighted pick of the game's draws (skill libraries, treasure libraries, fusion results): the weights are
// summed, a weight below 0 counting as 0; a sum of 0 gives nothing; otherwise r is drawn uniformly from [0, sum)
// with the shared generator (brio::randomEngine) and the first entry whose running sum reaches r + 1 is taken.
// Engine thread.
#pragma once

#include <algorithm>
#include <random>

#include "engine/core/random.h"

class WeightedDraw {
 public:
  // Index of the entry drawn, or -1 for none. weightOf(entry) gives an entry's weight.
  template <typename Entries, typename WeightOf>
  static int pick(const Entries& entries, WeightOf weightOf) {
    long long sum = 0;
    for (const auto& entry : entries) sum += std::max<long long>(weightOf(entry), 0);
    if (sum <= 0) return -1;
    const long long r = std::uniform_int_distribution<long long>(0, sum - 1)(brio::randomEngine());
    long long running = 0;
    int index = 0;
    for (const auto& entry : entries) {
      running += std::max<long long>(weightOf(entry), 0);
      if (running >= r + 1) return index;
      ++index;
    }
    return -1;
  }

  WeightedDraw() = delete;
};

/*
 * Checks WeightedDraw::pick through a helper whose entries are their own weights, so an expected
 * value is an index into the list, or -1. The tests that draw repeatedly seed brio::randomEngine()
 * first.
 */
#include "main/data/WeightedDraw.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/core/random.h"

namespace {

int draw(const std::vector<int>& weights) {
  return WeightedDraw::pick(weights, [](int w) { return w; });
}

TEST(WeightedDraw, ASumOfZeroGivesNothing) {
  EXPECT_EQ(draw({}), -1);
  EXPECT_EQ(draw({0, 0}), -1);
  EXPECT_EQ(draw({-5, 0}), -1) << "a weight below 0 counts as 0";
}

TEST(WeightedDraw, EachEntryComesInProportionToItsWeight) {
  // r in [0, 10): the first running sum reaching r + 1 gives entry 1 for r 0..2 and entry 3 for r 3..9.
  brio::randomEngine().seed(5);
  std::map<int, int> counts;
  for (int i = 0; i < 10000; ++i) ++counts[draw({0, 3, -2, 7})];
  EXPECT_EQ(counts.count(-1), 0u);
  EXPECT_EQ(counts[0], 0);
  EXPECT_EQ(counts[2], 0);
  // For 10000 draws at 3 in 10 the standard deviation is about 46, so 200 leaves more than four
  // deviations.
  EXPECT_NEAR(counts[1], 3000, 200);
  EXPECT_NEAR(counts[3], 7000, 200);
  EXPECT_EQ(draw({0, 0, 1}), 2);
}

TEST(WeightedDraw, HugeWeightsDoNotOverflow) {
  brio::randomEngine().seed(1);
  for (int i = 0; i < 100; ++i) {
    // The three weights add up to 6442450941, which a 32-bit int cannot hold.
    const int taken = draw({2147483647, 2147483647, 2147483647});
    EXPECT_GE(taken, 0);
    EXPECT_LE(taken, 2);
  }
}

}  // namespace

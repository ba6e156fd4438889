// The step of counting labels: the documented sequences, and that every speed settles on the target without
// passing it, over the whole int range.
#include "framework/ui/CountingStep.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

std::vector<int> countFrom(int shown, int target, int speed) {
  std::vector<int> shownValues;
  while (shown != target && shownValues.size() < 100000) {
    shown = CountingStep::next(shown, target, speed);
    shownValues.push_back(shown);
  }
  return shownValues;
}

TEST(CountingStepTest, SequencesOfTheDefaultSpeed) {
  struct Case {
    int from;
    int to;
    std::vector<int> shown;
  };
  const Case cases[] = {
      {0, 100, {21, 37, 50, 61, 69, 76, 81, 85, 89, 92, 94, 96, 97, 98, 99, 100}},
      {0, 3, {1, 2, 3}},
      {0, 12, {3, 5, 7, 9, 10, 11, 12}},
      {0, -3, {-1, -2, -3}},
      {100, 0, {79, 63, 50, 39, 31, 24, 19, 15, 11, 8, 6, 4, 3, 2, 1, 0}},
      {7, 7, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(countFrom(c.from, c.to, 5), c.shown) << c.from << " to " << c.to;
}

// Without the clamp, speed 1 would step d + 1 and swing around the target for ever.
TEST(CountingStepTest, EverySpeedSettlesWithoutPassingTheTarget) {
  const int speeds[] = {-3, 0, 1, 2, 3, 5, 17, 1000};
  const int ends[][2] = {{0, 100}, {250, -40}, {-1, 1}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, {5, 6}};
  for (const int speed : speeds) {
    for (const auto& end : ends) {
      const std::vector<int> shown = countFrom(end[0], end[1], speed);
      ASSERT_FALSE(shown.empty());
      EXPECT_EQ(shown.back(), end[1]) << "speed " << speed << " from " << end[0];
      long long previous = end[0];
      for (const int value : shown) {
        const bool between = end[0] < end[1] ? value > previous && value <= end[1]
                                             : value < previous && value >= end[1];
        EXPECT_TRUE(between) << "speed " << speed << ": " << value << " after " << previous;
        previous = value;
      }
    }
  }
  EXPECT_EQ(CountingStep::next(0, 100, 1), 100) << "speed 1 lands at once";
  EXPECT_EQ(CountingStep::next(0, 100, 0), 100) << "speeds below 1 count as 1";
}

}  // namespace

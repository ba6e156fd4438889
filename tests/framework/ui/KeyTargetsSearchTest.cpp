// Which button an arrow key moves the focus to, by search method, with and without looping.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/ui/KeyTargetsSearch.h"

namespace {

using Direction = KeyTargetsSearch::Direction;

// Stands in for a button with nothing but a logic position; the overrides are there to make the
// class concrete and keep no state, so a case's outcome rests on positions, direction, method and
// looping.
class PlacedDelegate : public KeyTargetsPackageDelegate {
 public:
  PlacedDelegate(int x, int y) { setLogicPosition(x, y); }
  bool activeButton(float) override { return true; }
  void setActiveEnabled(bool) override {}
  void onSelected(KeyTargetsPackage*) override {}
  void onUnselected(KeyTargetsPackage*) override {}
};

struct Point {
  int x, y;
};

// One row of the table. The start's position comes back as expected when the move has nowhere to
// go, so no candidate may share the start's position, or staying and moving would look alike.
struct SearchCase {
  const char* what;
  Point from;
  std::vector<Point> candidates;  // offered in this order
  Direction direction;
  // A plain int rather than the enum, so that the table can also hold a number the search doesn't
  // know, such as 10.
  int method;
  bool looped;
  Point expected;
};

// Logic y grows upwards: up from (0, 0) reaches (0, 5), down reaches (0, -2). Several rows offer
// the losing candidate first, so that the order of offering can't explain the result. In the
// method 3 sideways row, (1, 3) is about 3.16 away and beats (5, 0) at 5, although the latter is
// on the start's row.
const SearchCase kCases[] = {
    {"right from the end of a looped row wraps to its start",
     {2, 0},
     {{0, 0}, {1, 0}},
     Direction::kRight,
     1,
     true,
     {0, 0}},
    {"left from the start of a looped row wraps to its end",
     {0, 0},
     {{1, 0}, {2, 0}},
     Direction::kLeft,
     1,
     true,
     {2, 0}},
    {"right from the end without looping stays", {2, 0}, {{0, 0}, {1, 0}}, Direction::kRight, 1, false, {2, 0}},
    {"left from the start without looping stays", {0, 0}, {{1, 0}, {2, 0}}, Direction::kLeft, 1, false, {0, 0}},
    {"same row first", {0, 1}, {{1, 1}, {1, 0}, {0, 0}}, Direction::kRight, 1, true, {1, 1}},
    {"straight-line distance, 1 against 2", {0, 1}, {{1, 0}, {1, 1}, {0, 0}}, Direction::kRight, 2, true, {1, 1}},
    {"perpendicular first: 1 against 3", {0, 0}, {{3, 1}, {1, 5}}, Direction::kUp, 0, true, {1, 5}},
    {"perpendicular tie: the closer along the move", {0, 0}, {{3, 1}, {1, -1}}, Direction::kRight, 0, true, {1, -1}},
    {"same column first moving up", {0, 0}, {{3, 1}, {0, 5}}, Direction::kUp, 1, true, {0, 5}},
    {"distance moving up", {0, 0}, {{0, 5}, {3, 1}}, Direction::kUp, 2, true, {3, 1}},
    {"method 3 moves sideways by distance", {0, 0}, {{5, 0}, {1, 3}}, Direction::kRight, 3, true, {1, 3}},
    {"method 3 moves up by column", {0, 0}, {{3, 1}, {0, 5}}, Direction::kUp, 3, true, {0, 5}},
    {"method 4 moves sideways by row", {0, 0}, {{1, 3}, {5, 0}}, Direction::kRight, 4, true, {5, 0}},
    {"method 4 moves up by distance", {0, 0}, {{0, 5}, {3, 1}}, Direction::kUp, 4, true, {3, 1}},
    {"down takes the one below", {0, 0}, {{0, 1}, {0, -2}}, Direction::kDown, 1, false, {0, -2}},
    {"without the stay-in-line rule the nearest off the row wins",
     {1, 0},
     {{2, 1}, {0, 0}},
     Direction::kRight,
     1,
     true,
     {2, 1}},
    {"with it the wrap target on the row wins", {1, 0}, {{2, 1}, {0, 0}}, Direction::kRight, 6, true, {0, 0}},
    {"the rule needs a wrap target on the row", {1, 0}, {{2, 1}, {0, 1}}, Direction::kRight, 6, true, {2, 1}},
    {"an unknown method keeps the first candidate", {0, 0}, {{5, 0}, {1, 0}}, Direction::kRight, 10, true, {5, 0}},
    {"candidates on the start's column take no part in a horizontal move",
     {0, 0},
     {{0, 1}},
     Direction::kRight,
     1,
     true,
     {0, 0}},
};

TEST(KeyTargetsSearchTest, PicksTheNextButtonByMethodAndLooping) {
  for (const SearchCase& c : kCases) {
    SCOPED_TRACE(c.what);
    PlacedDelegate from(c.from.x, c.from.y);
    std::vector<std::unique_ptr<PlacedDelegate>> candidates;
    KeyTargetsSearch search(&from, c.direction, KeyTargetsSearch::SearchMethod(c.method), c.looped);
    // The start is offered like the other buttons and must not count as a candidate: with the
    // unknown method the first real candidate, (5, 0), is expected and not the start.
    search.offer(&from);
    for (const Point& p : c.candidates) {
      // The search is handed raw pointers. Growing the vector moves the unique_ptrs but not the
      // delegates they own, so pointers offered earlier stay valid until the result is read.
      candidates.push_back(std::make_unique<PlacedDelegate>(p.x, p.y));
      search.offer(candidates.back().get());
    }
    const KeyTargetsPackageDelegate::LogicPosition found = search.result()->getLogicPosition();
    EXPECT_EQ(found.x, c.expected.x);
    EXPECT_EQ(found.y, c.expected.y);
  }
}

}  // namespace

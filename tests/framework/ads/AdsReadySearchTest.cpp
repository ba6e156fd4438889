// The order in which a queue visits its units (types 1 to 3, rotated by the show count), the window limit of the
// ready search, and the queue's progress and window counts.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "AdsFixture.h"

namespace {

using ads_test::AdsFixture;
using ads_test::QueueRow;
using ads_test::UnitRow;

class AdsReadySearchTest : public AdsFixture {
 protected:
  // Five units u1..u5 in a queue of the type and window size, with a saved show count.
  AdsQueue* ringOfFive(int type, int subQueue, int showCount) {
    DataCoder::getInstance()->saveValue("AQ1", showCount);
    QueueRow row{1, "1|2|3|4|5", type, subQueue};
    return loadQueue(row, {{1}, {2}, {3}, {4}, {5}});
  }

  // The visiting order, found by making every unit ready and taking the found one away, one at a time.
  static std::vector<std::string> visitOrder(const AdsQueue* queue) {
    for (const AdsUnit* each : queue->units) ads()->_onPlacementReady(each->placementID, true);
    std::vector<std::string> order;
    while (AdsUnit* found = queue->getReadyUnit(0, false)) {
      order.push_back(found->name);
      ads()->_onPlacementLoadError(found->placementID, false, true);
    }
    return order;
  }

  static void makeReady(int rowID) { ads()->_onPlacementReady("p" + std::to_string(rowID), true); }
};

TEST_F(AdsReadySearchTest, WindowsVisitTheirUnitsByTypeAndShowCount) {
  struct Case {
    int type, subQueue, showCount;
    std::vector<std::string> order;
  };
  // clang-format off
  const Case cases[] = {
    {1, 2, 3,  {"u1", "u2", "u3", "u4", "u5"}},
    {2, 2, 3,  {"u2", "u3", "u4", "u5", "u1"}},  // a whole window further on per show, in a ring
    {3, 3, 1,  {"u2", "u3", "u1", "u5", "u4"}},  // each window one unit further on per show
    {2, 1, -7, {"u4", "u5", "u1", "u2", "u3"}},  // a damaged count still maps into the ring
    {3, 2, -1, {"u2", "u1", "u4", "u3", "u5"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    const AdsQueue* queue = ringOfFive(c.type, c.subQueue, c.showCount);
    EXPECT_EQ(queue->getShowCount(), c.showCount);
    EXPECT_EQ(visitOrder(queue), c.order) << "type " << c.type << ", show count " << c.showCount;
  }
}

TEST_F(AdsReadySearchTest, LimitedUnitsCountOnlyInsideTheOpenedWindows) {
  const AdsQueue* queue = loadQueue({1, "1|2|3", 1, 2}, {{1}, {2}, {3}});
  makeReady(3);
  EXPECT_EQ(queue->getReadyUnit(1, true), nullptr);
  EXPECT_EQ(queue->getReadyUnit(2, true), unit(3));
  EXPECT_EQ(queue->getReadyUnit(0, true), unit(3));   // no limit
  EXPECT_EQ(queue->getReadyUnit(1, false), unit(3));  // u3 is not invisible-mode

  const AdsQueue* invisible = loadQueue({1, "1|2|3", 1, 2}, {{1}, {2}, {3, "", 1, 2, false, false, true}});
  makeReady(3);
  EXPECT_EQ(invisible->getReadyUnit(1, false), nullptr);
  EXPECT_TRUE(invisible->isReady(2, false));
}

TEST_F(AdsReadySearchTest, AUnitSeenInsideTheLimitCountsAlsoWhereItRepeatsBeyondIt) {
  // Type 2 with one show visits raw position 2 first; one window of two spans raw positions 0 and 1.
  DataCoder::getInstance()->saveValue("AQ1", 1);
  const AdsQueue* repeated = loadQueue({1, "1|2|2", 2, 2}, {{1}, {2}});
  makeReady(2);
  EXPECT_EQ(repeated->getReadyUnit(1, true), unit(2));

  DataCoder::getInstance()->saveValue("AQ1", 1);
  const AdsQueue* beyond = loadQueue({1, "1|3|2", 2, 2}, {{1}, {2}, {3}});
  makeReady(2);
  EXPECT_EQ(beyond->getReadyUnit(1, true), nullptr);
}

TEST_F(AdsReadySearchTest, AQueueThatIsOffFindsNothing) {
  const AdsQueue* queue = loadQueue({1, "1", 0}, {{1}});
  makeReady(1);
  EXPECT_EQ(queue->getReadyUnit(0, false), nullptr);
  EXPECT_FALSE(queue->isReady(0, false));
}

TEST_F(AdsReadySearchTest, ProgressAndWindowCounts) {
  const AdsQueue* queue = loadQueue({1, "1|2|3|4|5", 1, 2}, {{1}, {2}, {3}, {4}, {5}});
  int loaded = -1;
  int count = -1;
  int windows = -1;
  EXPECT_FLOAT_EQ(queue->getLoadingProgress(&loaded, &count, &windows), 1.f);  // idle
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(windows, 0);
  EXPECT_EQ(queue->getSubQueueCount(), 3);
  EXPECT_EQ(queue->getUnitsCount(), 5);
  AdsType first = AdsType_Other;
  EXPECT_TRUE(queue->getFirstUnitType(&first));
  EXPECT_EQ(first, AdsType_Video);

  const AdsQueue* empty = loadQueue({1, ""}, {});
  EXPECT_FLOAT_EQ(empty->getLoadingProgress(nullptr, nullptr, nullptr), 1.f);
  EXPECT_FALSE(empty->getFirstUnitType(&first));
  EXPECT_EQ(empty->getSubQueueCount(), 0);
}

}  // namespace

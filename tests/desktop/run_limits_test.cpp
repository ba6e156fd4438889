/*
 * Checks when a run limited by frames, by time or by both has to end, and how the limits are put
 * into words. isLastFrame looks one frame ahead, while reached looks at what is already done.
 */
#include "desktop/run_limits.h"

#include <gtest/gtest.h>

namespace kri {
namespace {

constexpr double kInterval = 1.0 / 60.0;

TEST(RunLimitsTest, TheLastFrameIsTheOneThatReachesALimit) {
  struct Case {
    const char* name;
    long frames;
    double seconds;
    long framesDone;
    double elapsed;
    bool last;
  };
  // The frame about to be drawn is counted in: 2 + 1 reaches 3. For time the frame after it
  // matters: 1.99 + 1 / 60 = 2.007 passes 2, so this one is the last, while 1.9 + 1 / 60 = 1.917
  // still fits.
  const Case cases[] = {
      {"third of 3 frames", 3, -1.0, 2, 0.0, true},
      {"second of 3 frames", 3, -1.0, 1, 10.0, false},
      {"one frame: the first is the last", 1, -1.0, 0, 0.0, true},
      {"time: the next frame would come too late", -1, 2.0, 119, 1.99, true},
      {"time: another frame fits", -1, 2.0, 100, 1.9, false},
      {"time: a frame after the limit is still the last", -1, 2.0, 120, 2.003, true},
      {"both: frames first", 5, 10.0, 4, 0.1, true},
      {"both: time first", 500, 1.0, 4, 0.99, true},
      {"no limits", -1, -1.0, 100000, 1e6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunLimits(c.frames, c.seconds).isLastFrame(c.framesDone, c.elapsed, kInterval), c.last);
  }
}

TEST(RunLimitsTest, LimitsReachedBeforeAnyFrameAndTheirWords) {
  // 0 is a limit that is reached at once; a negative number is no limit.
  EXPECT_TRUE(RunLimits(0, -1.0).reached(0, 0.0));
  EXPECT_TRUE(RunLimits(-1, 0.0).reached(0, 0.0));
  EXPECT_TRUE(RunLimits(-1, 5.0).reached(3, 5.0));  // the time ran out while no frame was drawn
  EXPECT_FALSE(RunLimits(2, 5.0).reached(1, 4.9));
  EXPECT_FALSE(RunLimits(-1, -1.0).hasLimit());
  EXPECT_TRUE(RunLimits(-1, 5.0).hasLimit());
  EXPECT_FALSE(RunLimits(-1, 5.0).hasFrameLimit());
  EXPECT_EQ(RunLimits(120, -1.0).describe(), "120 frames");
  EXPECT_EQ(RunLimits(1, -1.0).describe(), "1 frame");
  EXPECT_EQ(RunLimits(-1, 2.5).describe(), "2.5 s");
  // With both limits, whichever comes first ends the run, hence the "or".
  EXPECT_EQ(RunLimits(3, 1.0).describe(), "3 frames or 1 s");
  EXPECT_EQ(RunLimits(-1, -1.0).describe(), "");
}

}  // namespace
}  // namespace kri

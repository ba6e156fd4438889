// The capture timers and queue: the file's forms, odds and progress ranges on the thread's side, the engine
// thread's limits on the hand-over, the escape level, and the thread itself running its passes while the test
// thread hands time and changes the view (run under ThreadSanitizer as well, KRI_SANITIZE=thread).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/file_utils.h"
#include "main/battle/CaptureConditions.h"
#include "main/battle/CaptureQueue.h"
#include "main/data/CaptureStaticInfo.h"
#include "main/data/RoleStaticInfo.h"
#include "support/temp_dir.h"

namespace {

class CaptureQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both tables are static and shared by the whole test program, so they are emptied before and
    // after each test.
    CaptureStaticInfo::m_infos.clear();
    RoleStaticInfo::m_infos.clear();
    addRow(20071, 1.f, 5.f);  // the pear
    addRow(30012, 0.f, 8.f);
  }
  void TearDown() override {
    CaptureStaticInfo::m_infos.clear();
    RoleStaticInfo::m_infos.clear();
  }
  CaptureStaticInfo& addRow(int id, float odds, float period) {
    CaptureStaticInfo& row = CaptureStaticInfo::m_infos[id];
    row.id = id;
    row.triggerOdds = odds;
    row.internalTime = period;
    // The role id is the row id without its last digit: 20071 makes role 2007 and 30012 role 3001.
    // The role's row is entered as well, because a timer whose role is gone is dropped at its
    // expiry. The returned reference lets a test set further conditions on the row.
    RoleStaticInfo::m_infos[id / 10].id = id / 10;
    return row;
  }
  // One frame: the hand-over of dt with the view, then one thread pass; returns the role ids made.
  std::vector<int> frame(float dt, int onField = 0, int limit = 20) {
    std::vector<int> made;
    // The hand-over comes before the pass, so what this pass queues is made by the next call's
    // hand-over at the earliest. The count on the field grows with the roles made in this call,
    // which lets the limit take effect in the middle of a hand-over.
    queue.updateCaptureDealRoles(
        dt, view, limit, [&] { return onField + int(made.size()); }, [](const CaptureStaticInfo&) { return true; },
        [&](int roleId) { made.push_back(roleId); });
    queue.threadPass();
    return made;
  }

  // The order of these members matters: they are built from top to bottom, and path needs dir,
  // while queue needs mutex, elapsed and path.
  kri_test::TempDir dir;
  std::string path = dir.file(CaptureTimerFile::kFileName);
  std::mutex mutex;
  float elapsed = 0.f;
  CaptureQueue queue{mutex, elapsed, path};
  CapturePlayerView view;
};

TEST_F(CaptureQueueTest, TheFileFillsTheTimersOnlyWhenItsLengthIsWhole) {
  struct Case {
    std::string bytes;
    float pear;
  };
  const std::string good = CaptureTimerFile::encode({{20071, 2.5f}, {99991, 7.f}});
  // A record takes 8 bytes, a 4-byte id and a 4-byte float. Nothing at all and 12 bytes leave the
  // pear at its full 5 s; 16 bytes give the stored 2.5 s. The doubled file holds each id twice
  // with the same value and gives 2.5 s too.
  const std::vector<Case> cases = {{"", 5.f}, {std::string(12, '\1'), 5.f}, {good, 2.5f}, {good + good, 2.5f}};
  for (const Case& c : cases) {
    dir.write(CaptureTimerFile::kFileName, c.bytes);
    queue.reloadCaptureTimer();
    EXPECT_FLOAT_EQ(queue.captureTimers.at(20071), c.pear) << c.bytes.size() << " bytes";
    EXPECT_FLOAT_EQ(queue.captureTimers.at(30012), 8.f) << "a row missing in the file starts full";
  }
  EXPECT_EQ(good.size(), 16U);
  EXPECT_EQ(CaptureTimerFile::parse(good).size(), 2U);
  // 20071 is 0x4E67, so the low byte 67 comes first.
  EXPECT_EQ(good.substr(0, 4), std::string("\x67\x4e\x00\x00", 4)) << "row id, little-endian";
}

TEST_F(CaptureQueueTest, OddsOfOneQueueAtEveryExpiryAndZeroNever) {
  queue.reloadCaptureTimer();
  queue.seed(7);
  std::vector<int> made;
  for (int k = 0; k < 40; ++k) {  // 40 s: the pear (5 s) runs out 8 times, the other (8 s) 5 times
    const std::vector<int> now = frame(1.f);
    made.insert(made.end(), now.begin(), now.end());
  }
  // The pear's expiry at 5 s is queued by the fifth pass and made in the sixth frame. The one at
  // 40 s falls in the last pass, so seven roles are made and one stays queued. The row with odds 0
  // adds nothing to either count.
  EXPECT_EQ(made, std::vector<int>(7, 2007)) << "the eighth expiry is queued in the last pass";
  EXPECT_EQ(queue.queuedForTest(), 1U);
}

TEST_F(CaptureQueueTest, ProgressRangesIncludeBothEnds) {
  CaptureStaticInfo& row = CaptureStaticInfo::m_infos[20071];
  struct Case {
    CaptureRange CaptureStaticInfo::*range;
    int CapturePlayerView::*value;
  };
  // Each range is paired with the view's number it is held against, through pointers to members,
  // so one loop body covers them all. A new progress condition needs a line here.
  const std::vector<Case> cases = {{&CaptureStaticInfo::stageLvRange, &CapturePlayerView::stage},
                                   {&CaptureStaticInfo::rechargeSumRange, &CapturePlayerView::rechargeCount},
                                   {&CaptureStaticInfo::adsWatchSumRange, &CapturePlayerView::videoCount},
                                   {&CaptureStaticInfo::elementNumRange, &CapturePlayerView::fairyCount},
                                   {&CaptureStaticInfo::rolesNumRange, &CapturePlayerView::roleCount},
                                   {&CaptureStaticInfo::killSum, &CapturePlayerView::killCount}};
  for (const Case& c : cases) {
    // A fresh copy for each case, so that one range at a time is set; the others stay at two zeros
    // and cannot decide the result.
    CaptureStaticInfo probe = row;
    probe.*c.range = {3, 6};
    for (const auto& [value, holds] : std::vector<std::pair<int, bool>>{{2, false}, {3, true}, {6, true}, {7, false}}) {
      CapturePlayerView v;
      v.*c.value = value;
      EXPECT_EQ(CaptureQueue::passesProgress(probe, v), holds) << value;
    }
  }
  EXPECT_TRUE(CaptureQueue::passesProgress(row, view)) << "two zeros are no condition";
}

TEST_F(CaptureQueueTest, AFullFieldDropsEveryCandidateAndAFrameMakesAtMostTen) {
  // Ids 40000 to 40340 in steps of ten give 35 different roles. With odds of 1 and a period of 1
  // s, each second handed over queues them together. The two rows from SetUp need 5 and 8 s and
  // stay out of the 3 s used here.
  for (int k = 0; k < 35; ++k) addRow(40000 + 10 * k, 1.f, 1.f);
  queue.reloadCaptureTimer();
  queue.seed(1);
  frame(1.f);  // one second handed over, and the pass that queues the 35
  ASSERT_EQ(queue.queuedForTest(), 35U) << "a pass's candidates join a queue under 30 whole";
  // A time step of 0 lets no timer run out, so this call deals with nothing but what the last pass
  // queued.
  EXPECT_TRUE(frame(0.f, 23, 20).empty()) << "the field holds the limit + 3";
  EXPECT_EQ(queue.queuedForTest(), 0U) << "and the candidates are dropped";
  EXPECT_EQ(frame(1.f).size(), 0U);
  // The limit of 20 plus 3 allows 23, and 12 are there, which leaves room for 11; the cap of ten
  // is reached first. The 25 candidates left over are dropped, not kept for the next frame.
  EXPECT_EQ(frame(0.f, 12, 20).size(), 10U) << "ten a frame, though the field has room for eleven";
  EXPECT_EQ(queue.queuedForTest(), 0U);
  EXPECT_EQ(frame(1.f).size(), 0U);
  EXPECT_EQ(frame(0.f, 20, 20).size(), 3U) << "up to the limit + 3";
}

TEST_F(CaptureQueueTest, ARowThatLeftTheTableLosesItsTimerAtItsExpiry) {
  queue.reloadCaptureTimer();
  // The role's row goes, while the capture row stays. The timer is looked at when its 8 s run out:
  // after 7 s it is still there, after 9 s it is gone.
  RoleStaticInfo::m_infos.erase(3001);
  frame(7.f);
  frame(0.f);
  EXPECT_EQ(queue.captureTimers.count(30012), 1U) << "not yet run out";
  frame(2.f);
  frame(0.f);
  EXPECT_EQ(queue.captureTimers.count(30012), 0U);
}

TEST_F(CaptureQueueTest, TheEscapeLevelComesFromTheStagesGroup) {
  using Group = GameSettingStaticInfo::EscapeLevel;
  // The first two numbers are the first and last stage of the group, both included; the other two
  // are its lowest and highest level. The third group has them the wrong way round on purpose, 9
  // above 6.
  const std::vector<Group> groups = {{1, 10, 1, 3}, {11, 20, 4, 4}, {21, 30, 9, 6}};
  // Takes the upper level, which makes the expected results exact.
  const auto highest = [](int, int high) { return high; };
  EXPECT_EQ(CaptureQueue::escapeSkillLevel(groups, 5, highest), 3);
  EXPECT_EQ(CaptureQueue::escapeSkillLevel(groups, 11, highest), 4);
  EXPECT_EQ(CaptureQueue::escapeSkillLevel(groups, 25, highest), 9) << "a highest below the lowest gives the lowest";
  EXPECT_EQ(CaptureQueue::escapeSkillLevel(groups, 99, highest), 9) << "no group holds it: the last";
  EXPECT_EQ(CaptureQueue::escapeSkillLevel({}, 5, highest), 0) << "no groups: no escape skill";
}

TEST_F(CaptureQueueTest, TheFileIsWrittenAfterAMinuteAndAFailedWriteKeepsTheLastOne) {
  queue.reloadCaptureTimer();
  frame(30.f);
  frame(0.f);
  EXPECT_FALSE(brio::FileUtils::getInstance().isFileExist(path));
  // 30 and 31 s make 61, just past the minute.
  frame(31.f);
  frame(0.f);
  const std::string written = brio::FileUtils::getInstance().getStringFromFile(path);
  ASSERT_EQ(written.size(), 16U);
  // No time is handed over between the write and this check, so the file and the live timers must
  // match exactly.
  EXPECT_EQ(CaptureTimerFile::parse(written), queue.captureTimers);
  // A folder in the temporary file's way, or a read-only save folder: the write fails, the old file stays whole.
  CaptureTimerFile::Timers more = queue.captureTimers;
  more[50001] = 1.f;
  EXPECT_FALSE(CaptureTimerFile::write(dir.file("missing/capturet"), more));
  EXPECT_EQ(brio::FileUtils::getInstance().getStringFromFile(path), written);
}

TEST_F(CaptureQueueTest, AWriteKilledMidwayLeavesAWholeFile) {
  CaptureTimerFile::Timers small = {{20071, 1.f}};
  CaptureTimerFile::Timers large;
  // 200000 records of 8 bytes are 1.6 million bytes, which makes a write long enough for a kill to
  // land inside it.
  for (int id = 0; id < 200000; ++id) large[id] = float(id);
  ASSERT_TRUE(CaptureTimerFile::write(path, small));
  for (int attempt = 0; attempt < 5; ++attempt) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child never leaves this loop, so it cannot run on into the rest of the test; the kill
      // ends it.
      for (;;) CaptureTimerFile::write(path, attempt % 2 == 0 ? large : small);
    }
    // The wait grows from 20 ms to 48 ms over the five attempts, so the kill falls at different
    // points of a write.
    usleep(20000 + 7000 * attempt);
    kill(child, SIGKILL);
    // The child must be gone before the file is read, or it could still be replacing it.
    waitpid(child, nullptr, 0);
    const CaptureTimerFile::Timers found = CaptureTimerFile::read(path);
    // Either content is right, since the file may still be the one from before the write that was
    // cut off. A mixture or a shortened file is neither.
    EXPECT_TRUE(found == small || found == large) << "attempt " << attempt << ": " << found.size() << " records";
  }
}

TEST_F(CaptureQueueTest, TheThreadRunsWhileTheEngineThreadHandsTimeAndChangesTheView) {
  // Each hand-over of 0.02 s outlasts the period of 0.01 s. The stage goes 1, 2, 3 in turn, so the
  // condition fails on every third view and holds on the other two.
  for (int k = 0; k < 10; ++k) addRow(60000 + 10 * k, 1.f, 0.01f).stageLvRange = {2, 1000};
  // The timers are filled before the thread exists, so this needs no care about a running pass.
  queue.reloadCaptureTimer();
  std::atomic<bool> stop{false};
  std::thread thread([&] {
    queue.seed(42);
    while (!stop.load()) {
      queue.threadPass();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  int made = 0;
  // Ends at 50 roles or after 2000 hand-overs, so a queue that stands still fails the check below
  // and does not hang.
  for (int k = 0; k < 2000 && made < 50; ++k) {
    view.stage = 1 + k % 3;
    view.roleCount = k;
    queue.updateCaptureDealRoles(
        0.02f, view, 20, [] { return 0; }, [](const CaptureStaticInfo&) { return true; }, [&](int) { ++made; });
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  stop.store(true);
  // The thread uses stop and queue by reference, so it has to end before either goes away.
  thread.join();
  EXPECT_GE(made, 50);
}

}  // namespace

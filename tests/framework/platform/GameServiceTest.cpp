// Leaderboards and achievements through the Java stand-in: the two tables, best scores in both directions, unlock
// rules, failed uploads kept, saved, reloaded after a restart and sent again, and upload-all mode with its end when
// every upload is answered or the time-out passes.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ServiceFixture.h"
#include "support/log_capture.h"

namespace {

using Calls = std::vector<std::string>;
using Scores = std::unordered_map<std::string, long long>;
using Names = std::unordered_set<std::string>;

// "stage" ranks higher scores first, "speed" lower ones; the second "stage" is a repeat and is ignored.
constexpr const char* kLeaderboards = R"({
  "stage": {"type": 1, "sort": 0, "androidID": "lb.stage", "iosID": "ios.stage"},
  "speed": {"type": "2", "sort": "1", "androidID": "lb.speed", "iosID": "-"},
  "broken": 5,
  "stage": {"androidID": "lb.repeat"}
})";

// One achievement without a threshold, one per comparison at 10, and two comparisons the table gets wrong.
constexpr const char* kAchievements = R"({
  "first_win": {"type": 3, "androidID": "ach.first", "iosID": "ios.first", "needValue": 0, "needCompare": 1},
  "at_least": {"androidID": "ach.c0", "needValue": 10, "needCompare": 0},
  "at_most": {"androidID": "ach.c1", "needValue": 10, "needCompare": 1},
  "above": {"androidID": "ach.c2", "needValue": 10, "needCompare": 2},
  "below": {"androidID": "ach.c3", "needValue": "10", "needCompare": "3"},
  "equal": {"androidID": "ach.c4", "needValue": 10.0, "needCompare": 4},
  "seven": {"androidID": "ach.c7", "needValue": 10, "needCompare": 7},
  "negative": {"androidID": "ach.cn", "needValue": 10, "needCompare": -1}
})";

class GameServiceTest : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    writeTable(GameServiceTables::kLeaderboardsPath, kLeaderboards);
    writeTable(GameServiceTables::kAchievementsPath, kAchievements);
  }

  static GameService* service() { return GameService::getInstance(); }

  // A new run of the program: the service is made again from the tables and the save store.
  static GameService* restart() {
    GameService::destroyInstance();
    return GameService::getInstance();
  }

  // Tables read again, nothing saved or read from the save store: every best 0, every achievement locked.
  static GameService* withoutSaving() {
    service()->setEnableSaveSystem(false);
    service()->reloadStaticInfos();
    return service();
  }

  static long long bestOf(const char* board) { return service()->getLeaderboardInfo(board)->bestScore; }

  // Sends the score or unlock with the next upload failing, and waits for its answer.
  static void failUpload(const char* board, long long score) {
    script("nextUploadFails");
    service()->uploadScore(board, score);
    drainAnswers();
  }
  static void failUnlock(const char* achievement) {
    script("nextUploadFails");
    service()->unlockAchievement(achievement);
    drainAnswers();
  }

  static Scores savedFailedScores() {
    Scores saved;
    DataCoder::getInstance()->loadMap(GameService::kKeyFailedScores, saved);
    return saved;
  }
  static Names savedFailedAchievements() {
    Names saved;
    DataCoder::getInstance()->loadSet(GameService::kKeyFailedAchievements, saved);
    return saved;
  }
};

TEST_F(GameServiceTest, TablesReadEveryCellAndUnknownComparisonsBecomeAtLeast) {
  EXPECT_EQ(service()->getAllLeaderboardsInfos().size(), 2u);
  const GameServiceLeaderboardsInfo* stage = service()->getLeaderboardInfo("stage");
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->name, "stage");
  EXPECT_FALSE(stage->sort);
  EXPECT_EQ(stage->androidID, "lb.stage");  // the first of the two rows named stage
  EXPECT_EQ(stage->iosID, "ios.stage");
  EXPECT_EQ(stage->type, 1);
  EXPECT_EQ(stage->bestScore, 0);
  const GameServiceLeaderboardsInfo* speed = service()->getLeaderboardInfo("speed");
  ASSERT_NE(speed, nullptr);
  EXPECT_TRUE(speed->sort);
  EXPECT_EQ(speed->type, 2);
  EXPECT_EQ(service()->getLeaderboardInfo("broken"), nullptr);

  EXPECT_EQ(service()->getAllAchievementsInfos().size(), 8u);
  const GameServiceAchievementsInfo* first = service()->getAchievementInfo("first_win");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->androidID, "ach.first");
  EXPECT_EQ(first->iosID, "ios.first");
  EXPECT_EQ(first->type, 3);
  EXPECT_EQ(first->needValue, 0.f);
  EXPECT_EQ(first->needCompare, GameServiceNeedCompare_AtMost);
  EXPECT_FALSE(first->unlocked);
  EXPECT_EQ(service()->getAchievementInfo("below")->needValue, 10.f);
  EXPECT_EQ(service()->getAchievementInfo("below")->needCompare, GameServiceNeedCompare_Below);
  EXPECT_EQ(service()->getAchievementInfo("seven")->needCompare, GameServiceNeedCompare_AtLeast);
  EXPECT_EQ(service()->getAchievementInfo("negative")->needCompare, GameServiceNeedCompare_AtLeast);
}

TEST_F(GameServiceTest, MissingOrBrokenTablesLeaveNoRows) {
  for (const char* table : {"", "[1]", "{oops"}) {
    SCOPED_TRACE(table);
    writeTable(GameServiceTables::kLeaderboardsPath, table);
    writeTable(GameServiceTables::kAchievementsPath, table);
    service()->reloadStaticInfos();
    EXPECT_TRUE(service()->getAllLeaderboardsInfos().empty());
    EXPECT_TRUE(service()->getAllAchievementsInfos().empty());
    EXPECT_FALSE(service()->uploadScore("stage", 5));
    EXPECT_FALSE(service()->unlockAchievement("first_win"));
  }
  EXPECT_EQ(callsOf("GameService."), Calls{});
}

TEST_F(GameServiceTest, BestScoresFollowEachBoardsDirectionAndEveryScoreIsSent) {
  const struct {
    const char* name;
    const char* board;
    std::vector<long long> scores;
    std::vector<long long> bestAfterEach;
  } cases[] = {
      {"lower is better", "speed", {50, 80, 30}, {50, 50, 30}},
      {"higher is better", "stage", {50, 80, 60}, {50, 80, 80}},
      {"a best of 0 counts as none", "speed", {0, 5, 9}, {0, 5, 5}},
      {"negative scores compare signed", "stage", {-5, -9, -2}, {-5, -5, -2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    withoutSaving();
    const std::string id = service()->getLeaderboardInfo(c.board)->androidID;
    Calls expectedCalls;
    for (std::size_t i = 0; i < c.scores.size(); ++i) {
      EXPECT_TRUE(service()->uploadScore(c.board, c.scores[i]));
      EXPECT_EQ(bestOf(c.board), c.bestAfterEach[i]) << "after " << c.scores[i];
      expectedCalls.push_back("GameService.uploadScore(" + id + "," + std::to_string(c.scores[i]) + ")");
    }
    EXPECT_EQ(callsOf("GameService."), expectedCalls);
    drainAnswers();
  }

  // Only a better score is sent by checkValueToUploadScore.
  withoutSaving();
  service()->uploadScore("speed", 50);
  callsOf("GameService.");
  EXPECT_FALSE(service()->checkValueToUploadScore("speed", 80));
  EXPECT_EQ(callsOf("GameService."), Calls{});
  EXPECT_TRUE(service()->checkValueToUploadScore("speed", 40));
  EXPECT_EQ(callsOf("GameService."), Calls{"GameService.uploadScore(lb.speed,40)"});
  EXPECT_FALSE(service()->uploadScore("unknown", 1));
  EXPECT_FALSE(service()->checkValueToUploadScore("unknown", 1));
  drainAnswers();
}

TEST_F(GameServiceTest, BestScoresAndUnlocksSurviveARestart) {
  service()->uploadScore("stage", 12);
  service()->uploadScore("speed", 0);  // a best of 0 is not kept
  service()->unlockAchievement("first_win");
  drainAnswers();
  const GameService* again = restart();
  EXPECT_EQ(again->getLeaderboardInfo("stage")->bestScore, 12);
  EXPECT_EQ(again->getLeaderboardInfo("speed")->bestScore, 0);
  EXPECT_TRUE(again->isAchievementUnlocked("first_win"));
  EXPECT_FALSE(again->isAchievementUnlocked("above"));

  // With saving off nothing is written, and nothing is read back.
  service()->setEnableSaveSystem(false);
  service()->uploadScore("stage", 40);
  service()->unlockAchievement("above");
  drainAnswers();
  EXPECT_EQ(restart()->getLeaderboardInfo("stage")->bestScore, 12);
  EXPECT_FALSE(service()->isAchievementUnlocked("above"));
}

TEST_F(GameServiceTest, SavedRecordsHoldNamesEndedByZeroAndScoresAsEightBytesLittleEndian) {
  service()->uploadScore("stage", 0x0102030405LL);
  service()->unlockAchievement("above");
  failUpload("speed", 300);
  const auto record = [](const char* key) {
    DataIO bytes;
    EXPECT_EQ(DataCoder::getInstance()->getUserFileDefault(key, bytes), UserFileKeyStatus_Saved) << key;
    return std::string(reinterpret_cast<const char*>(bytes.getData()), bytes.getSize());
  };
  using namespace std::string_literals;
  EXPECT_EQ(record(GameService::kKeyBestScores), "speed\0\x2c\x01\0\0\0\0\0\0stage\0\x05\x04\x03\x02\x01\0\0\0"s);
  EXPECT_EQ(record(GameService::kKeyUnlocked), "above\0"s);
  EXPECT_EQ(record(GameService::kKeyFailedScores), "speed\0\x2c\x01\0\0\0\0\0\0"s);
  failUnlock("below");
  EXPECT_EQ(record(GameService::kKeyFailedAchievements), "below\0"s);
}

TEST_F(GameServiceTest, UnlockRulesCompareTheValueWithEachNeedCompare) {
  const struct {
    const char* achievement;
    float value;
    bool unlocks;
  } cases[] = {
      {"first_win", -5.f, true},  // needValue 0: any value
      {"at_least", 9.5f, false}, {"at_least", 10.f, true}, {"at_most", 10.5f, false}, {"at_most", 10.f, true},
      {"above", 10.f, false},    {"above", 10.5f, true},   {"below", 10.f, false},    {"below", 9.5f, true},
      {"equal", 10.5f, false},   {"equal", 10.f, true},    {"seven", 9.5f, false},    {"seven", 10.f, true},
      {"negative", 9.f, false},  {"negative", 10.f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.achievement << " with " << c.value);
    withoutSaving()->checkValueToUnlockAchievement(c.achievement, c.value);
    EXPECT_EQ(service()->isAchievementUnlocked(c.achievement), c.unlocks);
    const Calls expected = c.unlocks ? Calls{"GameService.unlockAchievement(" +
                                             service()->getAchievementInfo(c.achievement)->androidID + ")"}
                                     : Calls{};
    EXPECT_EQ(callsOf("GameService."), expected);
  }
  service()->checkValueToUnlockAchievement("unknown", 1.f);
  EXPECT_FALSE(service()->isAchievementUnlocked("unknown"));
  // An unlocked achievement is not sent again by the check.
  service()->checkValueToUnlockAchievement("negative", 11.f);
  EXPECT_EQ(callsOf("GameService."), Calls{});
  drainAnswers();
}

TEST_F(GameServiceTest, UnlockingTwiceSendsTwiceAndSavesOnce) {
  EXPECT_TRUE(service()->unlockAchievement("above"));
  const std::string record = DataCoder::getInstance()->getUserDataPath() +
                             DataCoder::encodeFileName(GameService::kKeyUnlocked);
  ASSERT_EQ(std::remove(record.c_str()), 0) << "the unlock was not saved";
  EXPECT_TRUE(service()->unlockAchievement("above"));
  EXPECT_NE(std::remove(record.c_str()), 0) << "saved again although it was unlocked";
  EXPECT_EQ(callsOf("GameService."),
            (Calls{"GameService.unlockAchievement(ach.c2)", "GameService.unlockAchievement(ach.c2)"}));
  EXPECT_FALSE(service()->unlockAchievement("unknown"));
  drainAnswers();
}

TEST_F(GameServiceTest, FailedScoresKeepTheBestFailureUntilAnAtLeastAsGoodUploadSucceeds) {
  const struct {
    const char* name;
    const char* board;
    std::vector<long long> failures;
    long long kept;
    long long successThatLeavesIt;
    long long successThatClearsIt;
  } cases[] = {
      {"higher is better", "stage", {80, 60}, 80, 70, 80},
      {"lower is better", "speed", {80, 60}, 60, 70, 60},
      {"a later better failure replaces it", "stage", {60, 80}, 80, 79, 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    withoutSaving();
    const kri_test::LogCapture log;
    for (long long score : c.failures) failUpload(c.board, score);
    EXPECT_EQ(service()->getFailedScores(), (Scores{{c.board, c.kept}}));
    EXPECT_EQ(log.count({"GameService: failed upload score ", std::string(" in ") + c.board}),
              static_cast<int>(c.failures.size()));
    service()->uploadScore(c.board, c.successThatLeavesIt);
    drainAnswers();
    EXPECT_EQ(service()->getFailedScores(), (Scores{{c.board, c.kept}}));
    service()->uploadScore(c.board, c.successThatClearsIt);
    drainAnswers();
    EXPECT_EQ(service()->getFailedScores(), Scores{});
  }

  // Results with score 0, or for an id no board has, change nothing.
  withoutSaving();
  failUpload("stage", 80);
  GameService::onPlatformUploadScoreFinished("lb.stage", 0, false);
  GameService::onPlatformUploadScoreFinished("lb.stage", 0, true);
  GameService::onPlatformUploadScoreFinished("lb.nobody", 99, true);
  GameService::onPlatformUploadAchievementFinished("ach.nobody", false);
  kri_test::pumpFrames(1);
  EXPECT_EQ(service()->getFailedScores(), (Scores{{"stage", 80}}));
  EXPECT_EQ(service()->getFailedAchievements(), Names{});
}

TEST_F(GameServiceTest, FailedUnlocksAreKeptUntilOneSucceeds) {
  const kri_test::LogCapture log;
  failUnlock("above");
  failUnlock("above");
  EXPECT_EQ(service()->getFailedAchievements(), Names{"above"});
  EXPECT_EQ(log.count({"GameService: failed unlock achievement above"}), 2);
  EXPECT_EQ(savedFailedAchievements(), Names{"above"});
  service()->unlockAchievement("above");
  drainAnswers();
  EXPECT_EQ(service()->getFailedAchievements(), Names{});
  EXPECT_EQ(savedFailedAchievements(), Names{});
}

TEST_F(GameServiceTest, FailedUploadsAreSavedReloadedAfterARestartAndSentAgain) {
  failUpload("stage", 80);
  failUnlock("first_win");
  failUnlock("below");
  EXPECT_EQ(savedFailedScores(), (Scores{{"stage", 80}}));
  // A failure of a board or achievement the tables no longer hold, from an older version of the game.
  DataCoder::getInstance()->saveSet(GameService::kKeyFailedAchievements,
                                    std::set<std::string>{"first_win", "below", "gone"});

  GameService* again = restart();
  EXPECT_EQ(again->getFailedScores(), (Scores{{"stage", 80}}));
  EXPECT_EQ(again->getFailedAchievements(), (Names{"first_win", "below", "gone"}));
  callsOf("GameService.");
  const kri_test::LogCapture log;
  script("nextUploadFails");  // the first upload of the retry fails again
  again->uploadAllSavedScoresAndAchievements();
  EXPECT_TRUE(again->isUploadAllMode());
  EXPECT_EQ(again->getFailedScores(), Scores{});  // taken out while the retry runs
  again->uploadAllSavedScoresAndAchievements();   // a second start does nothing
  Calls sent = callsOf("GameService.");
  EXPECT_EQ(std::set<std::string>(sent.begin(), sent.end()),
            (std::set<std::string>{"GameService.unlockAchievement(ach.first)", "GameService.unlockAchievement(ach.c3)",
                                   "GameService.uploadScore(lb.stage,80)"}));
  EXPECT_EQ(sent.size(), 3u);
  drainAnswers();

  EXPECT_FALSE(again->isUploadAllMode());
  const std::string failedFirst = sent[0] == "GameService.unlockAchievement(ach.first)" ? "first_win" : "below";
  EXPECT_EQ(again->getFailedAchievements(), Names{failedFirst});
  EXPECT_EQ(again->getFailedScores(), Scores{});
  EXPECT_EQ(log.count({"GameService: failed unlock achievement " + failedFirst + " under [Upload All Mode]"}), 1);
  EXPECT_EQ(savedFailedAchievements(), Names{failedFirst});
  EXPECT_EQ(savedFailedScores(), Scores{});
  EXPECT_TRUE(again->isAchievementUnlocked("first_win"));

  // The next retry sends the one left, and then nothing is left.
  again->uploadAllSavedScoresAndAchievements();
  drainAnswers();
  EXPECT_EQ(restart()->getFailedAchievements(), Names{});
}

TEST_F(GameServiceTest, ScoreFailuresInUploadAllModeAreKeptWithoutComparison) {
  failUpload("stage", 80);
  callsOf("GameService.");
  const kri_test::LogCapture log;
  script("nextUploadFails");
  service()->uploadAllSavedScoresAndAchievements();
  drainAnswers();
  EXPECT_FALSE(service()->isUploadAllMode());
  EXPECT_EQ(service()->getFailedScores(), (Scores{{"stage", 80}}));
  EXPECT_EQ(log.count({"GameService: failed upload score 80 in stage under [Upload All Mode]"}), 1);
  EXPECT_EQ(restart()->getFailedScores(), (Scores{{"stage", 80}}));
}

TEST_F(GameServiceTest, UploadAllWithNothingToSendEndsAtOnce) {
  service()->uploadAllSavedScoresAndAchievements();
  EXPECT_FALSE(service()->isUploadAllMode());
  EXPECT_EQ(callsOf("GameService."), Calls{});

  // Only names the tables no longer hold: they are dropped, and the lists saved without them.
  DataCoder::getInstance()->saveMap(GameService::kKeyFailedScores, Scores{{"gone", 5}});
  DataCoder::getInstance()->saveSet(GameService::kKeyFailedAchievements, Names{"gone too"});
  restart()->uploadAllSavedScoresAndAchievements();
  EXPECT_FALSE(service()->isUploadAllMode());
  EXPECT_EQ(callsOf("GameService."), Calls{});
  EXPECT_EQ(savedFailedScores(), Scores{});
  EXPECT_EQ(savedFailedAchievements(), Names{});
}

TEST_F(GameServiceTest, UploadAllTimesOutAndPutsTheUnansweredUploadsBack) {
  failUnlock("first_win");
  failUpload("stage", 80);
  callsOf("GameService.");

  script("nextUploadDropped");  // the achievement, sent first, is never answered
  service()->uploadAllSavedScoresAndAchievements();
  drainAnswers();
  EXPECT_TRUE(service()->isUploadAllMode()) << "ended before its last answer";
  EXPECT_EQ(service()->getFailedScores(), Scores{});

  // A failure outside the retry, saved while it runs, keeps the unanswered upload in the save store.
  failUnlock("at_least");
  EXPECT_EQ(savedFailedAchievements(), (Names{"first_win", "at_least"}));

  const kri_test::LogCapture log;
  kri_test::pumpFrames(1, GameService::kUploadAllTimeoutSeconds - 1.f);
  EXPECT_TRUE(service()->isUploadAllMode());
  kri_test::pumpFrames(1, 2.f);
  EXPECT_FALSE(service()->isUploadAllMode());
  EXPECT_EQ(log.count({"GameService: upload all timed out: 0 scores and 1 achievements unanswered"}), 1);
  EXPECT_EQ(service()->getFailedAchievements(), (Names{"first_win", "at_least"}));
  EXPECT_EQ(restart()->getFailedAchievements(), (Names{"first_win", "at_least"}));
  EXPECT_EQ(service()->getFailedScores(), Scores{});
}

TEST_F(GameServiceTest, ResultsFromAnyThreadWaitForTheEngineThread) {
  std::thread java([] { GameService::onPlatformUploadScoreFinished("lb.speed", 70, false); });
  java.join();
  EXPECT_EQ(service()->getFailedScores(), Scores{});
  kri_test::pumpFrames(1);
  EXPECT_EQ(service()->getFailedScores(), (Scores{{"speed", 70}}));
}

TEST_F(GameServiceTest, ShowCallsOpenThePlatformPages) {
  service()->showLeaderboard("speed");
  service()->showLeaderboard("unknown");
  service()->showAllLeaderboards();
  service()->showAchievements();
  service()->loginGameService();
  EXPECT_EQ(callsOf("GameService."), (Calls{"GameService.showLeaderboard(lb.speed)",
                                            "GameService.showAllLeaderboards()", "GameService.showAchievements()"}));
}

}  // namespace

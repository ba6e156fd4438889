/*
 * Checks the web clock of GameUtils and the saved timers built on it, against a local HTTP server
 * and device clocks that the tests move by hand. A usable reply sets the web time, which then
 * follows the steady clock alone and is written to a 32-byte file. After restart() the time
 * service fails, so a web time can only come from that file, and only if the steady and system
 * clocks have moved together since. The timer tests start with the web time set and measure every
 * duration by it, so clock->advance() is what makes their timers progress.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../GameUtilsFixture.h"
#include "engine/core/event_dispatcher.h"
#include "support/file_bytes.h"
#include "support/log_capture.h"

namespace {

using gameutils_test::GameUtilsFixture;
using gameutils_test::kTimePath;
using gameutils_test::kWebNow;
using namespace std::chrono_literals;

constexpr long long kDay = 86400000LL;

// Reads the 64-bit value number index, low byte first: index 1 takes bytes 8 to 15. Each byte
// passes through unsigned char because a plain char may be signed, and a byte of 0x80 or more
// would then fill all higher bits with ones. The caller makes sure that bytes is long enough.
std::int64_t fieldOf(const std::string& bytes, int index) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) {
    bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[index * 8 + i])) << (8 * i);
  }
  return static_cast<std::int64_t>(bits);
}

// The inverse of fieldOf: four values of 8 bytes, low byte first, in the order of the parameters.
// Shifting the unsigned form keeps negative values such as -5 intact, so that the tests can write
// them too.
std::string fileWith(std::int64_t steady, std::int64_t system, std::int64_t begin, std::int64_t sync) {
  std::string bytes;
  for (std::int64_t value : {steady, system, begin, sync}) {
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>(static_cast<std::uint64_t>(value) >> (8 * i)));
  }
  return bytes;
}

class WebClockTest : public GameUtilsFixture {
 protected:
  // Counts "RefreshWebTimeFin" from now on.
  void countRefreshEvents() {
    brio::Director::getInstance().getEventDispatcher()->addCustomEventListener(
        GameUtils::kEventWebTimeRefreshed, [this](brio::EventCustom*) { ++refreshEvents; });
  }

  // refreshWebTime with a callback, run until it answered; the answer.
  long long refreshAndWait(GameUtils* utils) {
    // -1 stands for "no answer yet". 0 cannot, because a failed request answers 0.
    long long answer = -1;
    utils->refreshWebTime([&answer](long long ms) { answer = ms; }, -1.f);
    EXPECT_TRUE(kri_test::pumpUntil([&answer] { return answer != -1; }));
    return answer;
  }

  // Ends this run's singleton and starts the next one, as a restart of the app would (the time service fails).
  GameUtils* restart() {
    GameUtils::destroyInstance();
    // Set before startUtils(), which sends a time request of its own; a web time found after a
    // restart then stems from the saved file.
    server.setRoute(kTimePath, kri_test::LoopbackRoute{500, "", {}, {}, false});
    return startUtils();
  }

  int refreshEvents = 0;
};

TEST_F(WebClockTest, TimeServiceSetsAClockThatFollowsOnlyTheSteadyClock) {
  answerTimeWith(kWebNow);
  // The listener must be in place before startUtils(), because the first refresh happens while it
  // runs.
  countRefreshEvents();
  GameUtils* utils = startUtils();
  EXPECT_EQ(utils->getWebTime(), kWebNow);
  EXPECT_EQ(utils->getWebBeginTime(), kWebNow);
  EXPECT_TRUE(utils->isSimpleClockAvailable());
  EXPECT_EQ(refreshEvents, 1);

  clock->setSystemMillis(kWebNow + 30 * kDay);  // the user moves the device's date
  EXPECT_EQ(utils->getWebTime(), kWebNow);
  clock->advance(6000);
  EXPECT_EQ(utils->getWebTime(), kWebNow + 6000);

  const auto requests = server.requests();
  // Reading the time sends nothing: the single request is the one made by startUtils().
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].body, "");
  EXPECT_EQ(kri_test::readFile(GameUtils::webClockFilePath()).size(), GameUtils::kWebClockFileSize);
}

TEST_F(WebClockTest, UnusableRepliesAreFailedRequestsAndLeaveTheClockUnset) {
  GameUtils* utils = startUtils();
  struct Case {
    int status;
    std::string body;
  } cases[] = {
      {200, "not a time"},
      {200, "1500000000.5 1"},            // 2017: before 2020
      {200, "99999999999999999999.0 1"},  // overflows 64-bit milliseconds
      {200, "9300000000000000.0 1"},      // seconds whose milliseconds overflow
      {404, "1709294400.0 1"},
      {503, "1709294400.0 1"},
  };
  // The body starts with seconds: 9300000000000000 fits 64 bits, but times 1000 it is 9.3e18,
  // above the limit of about 9.22e18. The last two bodies hold a usable time, so only the status
  // makes them fail.
  for (const Case& c : cases) {
    server.setRoute(kTimePath, kri_test::LoopbackRoute{c.status, c.body, {}, {}, false});
    EXPECT_EQ(refreshAndWait(utils), 0) << c.status << " " << c.body;
    EXPECT_EQ(utils->getWebTime(), 0) << c.body;
    // A failed request has to leave the in-flight state as well, or the clock would seem to be
    // refreshing forever.
    EXPECT_FALSE(utils->isInRefreshWebTime());
  }
  // Neither a web time nor a timer "cd" exists here, and the missing web time is what gets
  // reported. With a web time, an unknown timer answers -2.
  EXPECT_EQ(utils->getSimpleAntiClockTime("cd"), GameUtils::kNoWebTime);
}

TEST_F(WebClockTest, AFailingTimeServiceIsToldOnceUntilItAnswers) {
  // Created before startUtils() so that it also catches the line of the very first failure.
  const kri_test::LogCapture log(brio::LogLevel::Info);
  GameUtils* utils = startUtils();  // its first request fails
  EXPECT_EQ(refreshAndWait(utils), 0);
  const std::vector<std::string> told{"GameUtils: the time service gave no web time"};
  // Two requests have failed by now, yet there is one line.
  EXPECT_EQ(log.lines(), told);
  answerTimeWith(kWebNow);
  EXPECT_EQ(refreshAndWait(utils), kWebNow);
  server.setRoute(kTimePath, kri_test::LoopbackRoute{500, "", {}, {}, false});
  EXPECT_EQ(refreshAndWait(utils), 0);
  // The good answer in between ends the silence, so the failure after it is told again: three
  // failures, two lines.
  EXPECT_EQ(log.count({"the time service gave no web time"}), 2);
  for (const kri_test::LogLine& line : log.entries()) EXPECT_EQ(line.level, brio::LogLevel::Info) << line.message;
}

TEST_F(WebClockTest, OverlappingRequestsStayInFlightUntilTheLastReply) {
  GameUtils* utils = startUtils();
  // The delay of 150 ms keeps the first request open while the calls below are made.
  server.setRoute(kTimePath, kri_test::LoopbackRoute{200, "1709294400.5 1", {}, 150ms, false});
  // Counted after startUtils(), whose own request does not belong to the difference checked at the
  // end.
  const std::size_t before = server.requestCount();
  std::vector<long long> answers;
  utils->refreshWebTime([&](long long ms) { answers.push_back(ms); }, -1.f);
  utils->refreshWebTime(GameUtils::WebTimeCallback(), -1.f);  // served by the running request: not sent
  utils->refreshSimpleClockAvailable();                       // likewise
  // A call with a callback is sent even while another request runs, unlike the two calls above
  // without one. Four calls thus make two requests.
  utils->refreshWebTime([&](long long ms) { answers.push_back(ms); }, -1.f);
  EXPECT_TRUE(utils->isInRefreshWebTime());

  // The requests in flight are counted, not just flagged: the first reply must not end the state
  // while the second is still out.
  ASSERT_TRUE(kri_test::pumpUntil([&] { return answers.size() == 1; }));
  EXPECT_TRUE(utils->isInRefreshWebTime()) << "the second request still runs";
  ASSERT_TRUE(kri_test::pumpUntil([&] { return answers.size() == 2; }));
  EXPECT_FALSE(utils->isInRefreshWebTime());
  EXPECT_EQ(answers, (std::vector<long long>{kWebNow, kWebNow}));
  EXPECT_EQ(server.requestCount() - before, 2u);
}

TEST_F(WebClockTest, SavedClockIsAcceptedOnlyWhileBothClocksMovedTogether) {
  struct Case {
    const char* what;
    long long steadyMove;
    long long systemMove;
    bool steadyRestarted;
    bool accepted;
  } cases[] = {
      // Less than 10 s apart: accepted.
      {"both moved a minute", 60000, 60000, false, true},
      {"system 9,999 ms ahead", 60000, 69999, false, true},
      {"system 9,999 ms behind", 60000, 50001, false, true},
      // 10 s apart, or the steady clock started again: refused.
      {"system 10,000 ms ahead", 60000, 70000, false, false},
      {"device restarted", 0, 60000, true, false},
  };
  for (const Case& c : cases) {
    answerTimeWith(kWebNow);
    GameUtils* utils = startUtils();
    ASSERT_EQ(utils->getWebTime(), kWebNow);
    const std::string saved = kri_test::readFile(GameUtils::webClockFilePath());
    ASSERT_EQ(saved.size(), 32u);
    // The test clock stands still between the save and this check, so the saved times must equal
    // the current ones exactly.
    EXPECT_EQ(fieldOf(saved, 0), brio::Clock::steadyMillis());
    EXPECT_EQ(fieldOf(saved, 1), brio::Clock::systemMillis());
    EXPECT_EQ(fieldOf(saved, 2), kWebNow);
    EXPECT_EQ(fieldOf(saved, 3), brio::Clock::steadyMillis());

    const long long system = brio::Clock::systemMillis();
    // Each clock is set on its own here, because advance() would move both by the same amount.
    if (c.steadyRestarted) {
      clock->setSteadyMillis(5);
    } else {
      clock->setSteadyMillis(brio::Clock::steadyMillis() + c.steadyMove);
    }
    clock->setSystemMillis(system + c.systemMove);
    // Registered after the first start, so that only the restart is counted.
    countRefreshEvents();
    refreshEvents = 0;
    utils = restart();
    EXPECT_EQ(utils->isSimpleClockAvailable(), c.accepted) << c.what;
    // The restored time follows the steady clock: with 60,000 ms steady and 69,999 ms system, the
    // web time is kWebNow + 60,000.
    EXPECT_EQ(utils->getWebTime(), c.accepted ? kWebNow + c.steadyMove : 0) << c.what;
    EXPECT_EQ(refreshEvents, c.accepted ? 1 : 0) << c.what;
    GameUtils::destroyInstance();
    // Drops the listener that this case added; with it left in place, the next accepted case would
    // count its one event twice.
    brio::Director::resetForTests();
  }
}

TEST_F(WebClockTest, TornOrEmptyClockFileIsRefused) {
  // No usable time is served in this test, so the clock is unset and each refused file must leave
  // it at 0.
  GameUtils* utils = startUtils();
  const long long steady = brio::Clock::steadyMillis();
  const long long system = brio::Clock::systemMillis();
  const std::string whole = fileWith(steady, system, kWebNow, steady);
  // 31 bytes lack only the last byte and 16 bytes end exactly between two fields. Neither may be
  // read as far as it goes.
  const std::string cases[] = {
      whole.substr(0, 31),
      whole.substr(0, 16),
      "",
      fileWith(steady, system, 0, steady),
      fileWith(steady, system, -5, steady),
      fileWith(steady, system, kWebNow, INT64_MAX / 2),  // steady time overflows in nanoseconds
      fileWith(INT64_MIN, system, kWebNow, steady),      // differences overflow
  };
  for (const std::string& bytes : cases) {
    kri_test::writeFile(GameUtils::webClockFilePath(), bytes);
    EXPECT_FALSE(utils->refreshWebTimeFromSaveData()) << bytes.size();
    EXPECT_EQ(utils->getWebTime(), 0);
  }
  // The same instance accepts the whole file, which shows that the refusals came from the bytes
  // and not from an earlier failure.
  kri_test::writeFile(GameUtils::webClockFilePath(), whole);
  EXPECT_TRUE(utils->refreshWebTimeFromSaveData());
  EXPECT_EQ(utils->getWebTime(), kWebNow);
}

TEST_F(WebClockTest, LocalClockIsAdoptedOnlyWhileUnsetAndWritesNoFile) {
  countRefreshEvents();
  GameUtils* utils = startUtils();
  utils->useLocalTimeInsteadOfWebTime();
  const long long local = GameUtils::getLocalTime();
  EXPECT_EQ(utils->getWebTime(), local);
  EXPECT_EQ(refreshEvents, 1);
  // If the second call adopted the local time again, the clock would jump a day ahead and a second
  // event would be sent.
  clock->setSystemMillis(local + kDay);
  utils->useLocalTimeInsteadOfWebTime();
  EXPECT_EQ(utils->getWebTime(), local);
  EXPECT_EQ(refreshEvents, 1);
  // The local time is not saved, so a later start cannot restore the device's date as a web time.
  EXPECT_FALSE(std::ifstream(GameUtils::webClockFilePath()).good());
}

class SavedTimersTest : public WebClockTest {
 protected:
  void SetUp() override {
    WebClockTest::SetUp();
    answerTimeWith(kWebNow);
    utils = startUtils();
    // A fatal failure in SetUp keeps the test body from running, so every timer test can count on
    // a set web clock.
    ASSERT_EQ(utils->getWebTime(), kWebNow);
  }

  GameUtils* utils = nullptr;
};

TEST_F(SavedTimersTest, TimersAnswerMinusOneAndSaveNothingBeforeAnyWebTime) {
  // Ended before its file is removed, so that no live instance can write the file again. restart()
  // then calls destroyInstance() once more with no instance left.
  GameUtils::destroyInstance();
  std::remove(GameUtils::webClockFilePath().c_str());
  utils = restart();
  ASSERT_FALSE(utils->isSimpleClockAvailable());
  utils->startSimpleAntiClockTimerWithSeconds("cd", 10, true);
  utils->startSimpleClockTimer("up", true);
  EXPECT_EQ(utils->getSimpleAntiClockTime("cd"), -1);
  EXPECT_EQ(utils->cutSimpleAntiClockTimerLeftDuration("cd", 5), -1);
  EXPECT_EQ(utils->setSimpleAntiClockTimerLeftDuration("cd", 5), -1);
  EXPECT_EQ(utils->getSimpleClockTime("up"), -1);
  EXPECT_EQ(utils->gainSimpleClockTimer("up", 5), -1);
  EXPECT_FALSE(utils->logWebDayImpression("ad"));
  EXPECT_EQ(utils->getLocalDayByWebTime(), 0);
  for (const char* key : {GameUtils::kKeyCountDownStarts, GameUtils::kKeyCountDownDurations,
                          GameUtils::kKeyCountUpStarts, GameUtils::kKeyDayFirstImpressions}) {
    // Without a web time the starts must not even write an empty record: the keys stay as if never
    // used.
    EXPECT_EQ(DataCoder::getInstance()->checkKey(key), UserFileKeyStatus_NeverSaved) << key;
  }
}

TEST_F(SavedTimersTest, CountDownReadsCutsAndSetsWithinItsDuration) {
  // -2 means that there is no such timer, as opposed to -1 for no web time.
  EXPECT_EQ(utils->getSimpleAntiClockTime("cd"), -2);
  EXPECT_EQ(utils->cutSimpleAntiClockTimerLeftDuration("cd", 1), -2);
  EXPECT_EQ(utils->setSimpleAntiClockTimerLeftDuration("cd", 1), -2);

  utils->startSimpleAntiClockTimerWithMilliSeconds("cd", 10000, true);
  clock->advance(6000);
  EXPECT_EQ(utils->getSimpleAntiClockTime("cd"), 4000);
  clock->advance(4000);
  EXPECT_EQ(utils->getSimpleAntiClockTime("cd"), 0);
  clock->advance(50000);
  EXPECT_EQ(utils->getSimpleAntiClockTime("cd"), 0) << "never negative";

  struct Case {
    const char* what;
    long long cut;
    long long expectLeft;
  } cuts[] = {{"cut 3 s", 3000, 6000}, {"negative cut stops at now", -20000, 10000}};
  // Each case restarts the timer and lets 1 s pass, leaving 9000 ms. Cutting 3000 leaves 6000. A
  // cut of -20000 would leave 29000, but the start cannot move past now, so the full 10000 remain.
  for (const Case& c : cuts) {
    utils->startSimpleAntiClockTimerWithMilliSeconds("cd", 10000, true);
    clock->advance(1000);
    EXPECT_EQ(utils->cutSimpleAntiClockTimerLeftDuration("cd", c.cut), c.expectLeft) << c.what;
    EXPECT_EQ(utils->getSimpleAntiClockTime("cd"), c.expectLeft) << c.what;
  }

  struct SetCase {
    long long ms;
    long long expectLeft;
  } sets[] = {{50000, 10000}, {-1, 0}, {2500, 2500}};
  // These cases share one timer and do not restart it. The value is held between 0 and the
  // duration of 10000, and a timer set to 0 can still be set back to 2500.
  for (const SetCase& c : sets) {
    EXPECT_EQ(utils->setSimpleAntiClockTimerLeftDuration("cd", c.ms), c.expectLeft);
    EXPECT_EQ(utils->getSimpleAntiClockTime("cd"), c.expectLeft);
  }
}

TEST_F(SavedTimersTest, RestartFlagDecidesWhetherTheStartMoves) {
  utils->startSimpleAntiClockTimerWithSeconds("cd", 10, true);
  clock->advance(4000);
  utils->startSimpleAntiClockTimerWithSeconds("cd", 20, false);  // keeps its start, takes the new duration
  // 20,000 ms of new duration less the 4,000 ms since the old start.
  EXPECT_EQ(utils->getSimpleAntiClockTime("cd"), 16000);
  utils->startSimpleAntiClockTimerWithSeconds("cd", 30, true);
  EXPECT_EQ(utils->getSimpleAntiClockTime("cd"), 30000);

  utils->startSimpleClockTimer("up", true);
  clock->advance(3000);
  utils->startSimpleClockTimer("up", false);
  EXPECT_EQ(utils->getSimpleClockTime("up"), 3000);
  utils->startSimpleClockTimer("up", true);
  EXPECT_EQ(utils->getSimpleClockTime("up"), 0);
  EXPECT_EQ(utils->setSimpleClockTimer("up", -5), 0);
  EXPECT_EQ(utils->setSimpleClockTimer("up", 7000), 7000);
  EXPECT_EQ(utils->gainSimpleClockTimer("up", 1000), 8000);
  // 8000 - 60000 would be negative, so the start stops at now and the elapsed time at 0.
  EXPECT_EQ(utils->gainSimpleClockTimer("up", -60000), 0) << "the start never lies after now";

  utils->removeSimpleAntiClockTimer("cd");
  utils->removeSimpleClockTimer("up");
  EXPECT_EQ(utils->getSimpleAntiClockTime("cd"), -2);
  EXPECT_EQ(utils->getSimpleClockTime("up"), -2);
}

TEST_F(SavedTimersTest, TimersRunOnAcrossARestart) {
  utils->startSimpleAntiClockTimerWithSeconds("shop", 10, true);
  utils->startSimpleClockTimer("played", true);
  utils->startSimpleAntiClockTimerWithSeconds("gone", 10, true);
  // The removal has to be saved as well, or "gone" would come back with 6000 ms left after the
  // restart.
  utils->removeSimpleAntiClockTimer("gone");
  clock->advance(4000);  // the app is closed for 4 s without a device restart

  utils = restart();
  ASSERT_TRUE(utils->isSimpleClockAvailable()) << "web clock restored from its file";
  EXPECT_EQ(utils->getSimpleAntiClockTime("shop"), 6000);
  EXPECT_EQ(utils->getSimpleClockTime("played"), 4000);
  EXPECT_EQ(utils->getSimpleAntiClockTime("gone"), -2);
}

TEST_F(SavedTimersTest, DayImpressionsCountOncePerWebDayAndSurviveARestart) {
  EXPECT_EQ(utils->getTodayNextWebDayImpressionIndex("ad"), 1);
  EXPECT_TRUE(utils->logWebDayImpression("ad"));
  EXPECT_FALSE(utils->logWebDayImpression("ad"));
  EXPECT_EQ(utils->getWebDayImpressionsCount("ad"), 1);
  // 0 means that today is already counted; before the first impression the index was 1.
  EXPECT_EQ(utils->getTodayNextWebDayImpressionIndex("ad"), 0);
  // The day of the first impression counts as day 1, so three days later the answer is 4.
  EXPECT_EQ(utils->getWebDaysSinceFirstImpression("ad"), 1);

  // Both clocks move by a full day, so the saved web clock is still accepted after the restart.
  clock->advance(kDay);
  utils = restart();
  EXPECT_EQ(utils->getTodayNextWebDayImpressionIndex("ad"), 2);
  EXPECT_TRUE(utils->logWebDayImpression("ad"));
  EXPECT_EQ(utils->getWebDayImpressionsCount("ad"), 2);
  clock->advance(2 * kDay);
  EXPECT_EQ(utils->getWebDaysSinceFirstImpression("ad"), 4);
  EXPECT_EQ(utils->getWebDayImpressionsCount("never"), 0);
  EXPECT_EQ(utils->getWebDaysSinceFirstImpression("never"), 0);
}

TEST_F(SavedTimersTest, SubImpressionsBelongToOneDay) {
  EXPECT_EQ(utils->getOneDaySubImpressionCount("video"), 0);
  utils->gainOneDaySubImpressionCount("video", 2);
  // A gain of 0 must neither reset nor raise the count: 2 + 0 + 1 = 3.
  utils->gainOneDaySubImpressionCount("video", 0);
  utils->gainOneDaySubImpressionCount("video", 1);
  EXPECT_EQ(utils->getOneDaySubImpressionCount("video"), 3);

  utils = restart();
  EXPECT_EQ(utils->getOneDaySubImpressionCount("video"), 3) << "same day after a restart";
  clock->advance(kDay);
  // Reading on a new day clears the count and saves that, which the restart below confirms.
  EXPECT_EQ(utils->getOneDaySubImpressionCount("video"), 0);
  utils = restart();
  EXPECT_EQ(utils->getOneDaySubImpressionCount("video"), 0) << "the cleared day was saved";
}

TEST(LocalTimeTest, TimeZoneFoldsHourFieldsIntoPlusMinusTwelve) {
  struct Case {
    int local;
    int utc;
    int hours;
  } cases[] = {{23, 1, -2}, {1, 23, 2}, {12, 0, 12}, {0, 12, -12}, {5, 5, 0}, {9, 1, 8}, {0, 13, 11}};
  // The difference local - utc is brought within 12 by adding or taking 24: 23 - 1 = 22 becomes
  // -2, and 0 - 13 = -13 becomes 11. Exactly 12 and -12 stay as they are.
  for (const Case& c : cases) {
    EXPECT_EQ(GameUtils::timeZoneHoursFrom(c.local, c.utc), c.hours) << c.local << " " << c.utc;
  }
}

TEST(LocalTimeTest, FormatFoldsMissingUnitsIntoSmallerOnes) {
  // Starting at -1 makes an output that was not written show up in the comparisons.
  int s = -1, m = -1, h = -1, d = -1;
  EXPECT_EQ(GameUtils::formatTimeWithSeconds(90061, &s, &m, &h, &d), 1);
  EXPECT_EQ(std::vector<int>({d, h, m, s}), std::vector<int>({1, 1, 1, 1}));
  // 90061 s is 1 day, 1 hour, 1 minute and 1 second. With no place for days, the day becomes 24
  // hours: 25. Without hours either, it is 25 * 60 + 1 = 1501 minutes.
  GameUtils::formatTimeWithSeconds(90061, &s, &m, &h, nullptr);
  EXPECT_EQ(std::vector<int>({h, m, s}), std::vector<int>({25, 1, 1}));
  GameUtils::formatTimeWithSeconds(90061, &s, &m, nullptr, nullptr);
  EXPECT_EQ(std::vector<int>({m, s}), std::vector<int>({1501, 1}));

  long long rest = -1;
  GameUtils::formatTimeWithMilliSeconds(90061250LL, &s, &m, &h, &d, &rest);
  EXPECT_EQ(std::vector<long long>({d, h, m, s, rest}), std::vector<long long>({1, 1, 1, 1, 250}));
  // With no place for seconds, the 1 s goes down into the rest: 1000 + 250 = 1250. Days and hours
  // go into the minutes at the same time.
  GameUtils::formatTimeWithMilliSeconds(90061250LL, nullptr, &m, nullptr, nullptr, &rest);
  EXPECT_EQ(m, 1501);
  EXPECT_EQ(rest, 1250);
}

}  // namespace

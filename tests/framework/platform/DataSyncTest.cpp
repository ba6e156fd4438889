// The cloud save through the Java stand-in: request ids and their time-out actions, every request's one answer
// (from the cloud or from its time-out), the safe write by version, request records left for a player, login
// changes, and the data-sync id map with its lookups from Java threads.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ServiceFixture.h"
#include "engine/core/file_utils.h"
#include "engine/core/node.h"
#include "support/file_bytes.h"

namespace {

using Calls = std::vector<std::string>;

constexpr const char* kDataSync = "com/verinutils/lib/DataSync";
constexpr const char* kPlayer = "desktop-player";  // the stand-in's signed-in player
// Tests that want a real answer use this one, so that the time-out cannot answer first.
constexpr float kTimeout = 30.f;                   // long enough for every answer of the stand-in
// Must fall between the frame counts that the tests step: 4 frames of kStep give 0.4 s, still
// open, and 7 give 0.7 s, timed out.
constexpr float kShortTimeout = 0.5f;
constexpr float kStep = 0.1f;  // seconds of one hand-stepped frame

// What one request's callback received: how often, and the last values.
struct Answer {
  // A count and not a flag, so that a second answer to the same request is noticed.
  int calls = 0;
  std::int64_t version = 0;
  std::string data;
  bool success = false;
  // Not owned: it points at the list that DataSync itself keeps.
  DataSync::Records* records = nullptr;
  bool gotRecords = false;

  // The callbacks made here hold the address of this Answer, so it must stay alive and in place
  // until the request is answered.
  DataSync::ReadCallback read() {
    return [this](std::int64_t v, const std::string& d) {
      ++calls;
      version = v;
      data = d;
    };
  }
  // Leaves data alone, which lets a test tell a version-only answer from a full read.
  DataSync::VersionCallback versionOnly() {
    return [this](std::int64_t v) {
      ++calls;
      version = v;
    };
  }
  DataSync::WriteCallback write() {
    return [this](bool ok) {
      ++calls;
      success = ok;
    };
  }
  DataSync::RequestListCallback list() {
    return [this](DataSync::Records* r) {
      ++calls;
      records = r;
      gotRecords = r != nullptr;
    };
  }
};

// Each helper starts a request on the native side and then pumps frames until the Java side's
// answer has reached the callback. Nothing here blocks on an answer without pumping.
class DataSyncTest : public ServiceFixture {
 protected:
  // Fetched anew on each use, because some tests destroy the instance midway and a kept pointer
  // would dangle.
  static DataSync* sync() { return DataSync::getInstance(); }

  // Pass a higher count to wait for further answers to the same Answer object. A missed answer is
  // recorded as a failure but does not end the test.
  static void waitFor(const Answer& answer, int calls = 1) {
    EXPECT_TRUE(pumpUntil([&answer, calls] { return answer.calls >= calls; })) << "no answer from the stand-in";
  }

  // Returns void because ASSERT_TRUE needs that. A failure leaves this helper only, and the
  // calling test runs on.
  static void loginToCloud() {
    sync()->login();
    ASSERT_TRUE(pumpUntil([] { return sync()->isLogin(); })) << "the stand-in did not sign in";
  }

  // The cloud's save written with this version and data, and its answer delivered.
  static void writeRemote(std::int64_t version, const std::string& data) {
    Answer written;
    sync()->writeUserData(version, data, written.write(), kTimeout);
    waitFor(written);
    ASSERT_TRUE(written.success);
  }

  // Returning a copy is fine here: the callback that holds the local's address has already run by
  // then.
  static Answer readRemote() {
    Answer answer;
    sync()->readUserData(answer.read(), kTimeout);
    waitFor(answer);
    return answer;
  }

  // The node that carries the time-out action of each open request, found by its tag.
  static brio::Node* notificationNode() { return brio::Director::getInstance().getNotificationNode(); }

  // The lookup as the Java layer makes it: through the export, on the calling thread.
  static std::string javaLookup(const std::string& dataSyncId) {
    return brio::jni::callStaticString(kDataSync, "readDataSyncIdToPlatformId",
                                       "(Ljava/lang/String;)Ljava/lang/String;", dataSyncId);
  }

  // The file behind the saved id map: the key's encoded name in the user data folder. Tests delete
  // it and look for it to see whether a save took place.
  std::string platformIdsFile() const {
    return DataCoder::getInstance()->getUserDataPath() + DataCoder::encodeFileName(DataSync::kKeyPlatformIds);
  }
};

TEST_F(DataSyncTest, RequestsTakeConsecutiveIdsAndTheirTimeOutsStopWithTheAnswers) {
  loginToCloud();
  // Discards the calls made by the login, so that the comparison below sees only the two requests.
  kri_test::takeCalls();
  Answer first;
  Answer second;
  sync()->readUserData(first.read(), kTimeout);
  sync()->writeUserData(3, "blob", second.write(), kTimeout);
  EXPECT_EQ(callsOf("DataSync."), (Calls{"DataSync.readUserData(1)", "DataSync.writeUserData(2,3,blob)"}));

  // The tag is the negated id minus 627345, so id 1 gives -627346 and id 2 gives -627347. Each
  // open request thus has its own action to stop.
  EXPECT_EQ(DataSync::timeoutTagOf(1), -627346);
  ASSERT_NE(notificationNode(), nullptr);
  EXPECT_NE(notificationNode()->getActionByTag(-1 - 627345), nullptr);
  EXPECT_NE(notificationNode()->getActionByTag(-2 - 627345), nullptr);

  waitFor(first);
  waitFor(second);
  EXPECT_EQ(notificationNode()->getActionByTag(-1 - 627345), nullptr) << "the answer stops the time-out";
  EXPECT_EQ(notificationNode()->getActionByTag(-2 - 627345), nullptr);
  // The read went out before the write, so it sees a cloud without a save. That is version 0 and
  // differs from kNoVersion, which means that no answer could be had.
  EXPECT_EQ(first.version, 0);
  EXPECT_TRUE(second.success);

  const Answer read = readRemote();
  EXPECT_EQ(read.version, 3);
  EXPECT_EQ(read.data, "blob");
  EXPECT_EQ(callsOf("DataSync.cancelPlatformWrite"), Calls{}) << "only a timed-out read cancels the write";
}

TEST_F(DataSyncTest, EveryRequestWithoutAnAnswerGetsItsTimeOutValuesOnce) {
  loginToCloud();
  // Groups the requests by what a time-out must deliver: no version, no list, or false. Read and
  // List also expect one cancelPlatformWrite call, Write expects none.
  enum Kind { Read, List, Write };
  const struct {
    const char* name;
    std::function<void(Answer&)> start;
    Kind kind;
  } cases[] = {
      {"read", [](Answer& a) { sync()->readUserData(a.read(), kShortTimeout); }, Read},
      {"version read", [](Answer& a) { sync()->readUserDataVersion(a.versionOnly(), kShortTimeout); }, Read},
      {"other player", [](Answer& a) { sync()->readOtherUserData("friend", a.read(), kShortTimeout); }, Read},
      {"request list", [](Answer& a) { sync()->clearAndReadUserRequest(3, a.list(), kShortTimeout); }, List},
      {"write", [](Answer& a) { sync()->writeUserData(2, "x", a.write(), kShortTimeout); }, Write},
      {"push",
       [](Answer& a) {
         sync()->pushOtherUserRequest("friend", {1, 2, "x"}, a.write(), kShortTimeout);
       },
       Write},
      {"delete", [](Answer& a) { sync()->deleteUserRequest(3, "-r1", a.write(), kShortTimeout); }, Write},
  };
  // Follows the ids that DataSync hands out. Each case starts exactly one request and the login
  // takes no id, so the cases use 1 to 7.
  std::int32_t id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to be set again in each case, since it swallows one request only.
    script("nextSyncRequestDropped");
    kri_test::takeCalls();
    Answer answer;
    // These start values all differ from what a time-out delivers, so a field that the callback
    // failed to set cannot pass by chance.
    answer.version = 99;
    answer.data = "untouched";
    answer.success = true;
    c.start(answer);
    ++id;
    // Four frames make 0.4 s, short of the 0.5 s limit. The three after that reach 0.7 s, which
    // leaves room for rounding in the summed float steps.
    kri_test::pumpFrames(4, kStep);
    EXPECT_EQ(answer.calls, 0) << "before the time-out";
    kri_test::pumpFrames(3, kStep);
    ASSERT_EQ(answer.calls, 1);
    if (c.kind == Read) {
      EXPECT_EQ(answer.version, DataSync::kNoVersion);
      // The version callback carries no data, so the start text must still be there. Comparing
      // with a std::string compares the characters and not the pointers.
      EXPECT_EQ(answer.data, c.name == std::string("version read") ? "untouched" : "");
    }
    if (c.kind == List) {
      EXPECT_FALSE(answer.gotRecords);
    }
    if (c.kind == Write) {
      EXPECT_FALSE(answer.success);
    }
    EXPECT_EQ(callsOf("DataSync.cancelPlatformWrite").size(), c.kind == Write ? 0u : 1u);

    // A late answer of the cloud finds no callback.
    brio::jni::callStaticVoid(kDataSync, "onReadUserDataFinished", "(IJLjava/lang/String;)V", id, std::int64_t{7},
                              "late");
    // Both kinds of answer are sent for the same id, so the case's own kind is covered whenever it
    // is a read or a write.
    brio::jni::callStaticVoid(kDataSync, "onWriteUserDataFinished", "(IZ)V", id, true);
    // Answers from Java are handled while frames run, so without these frames the check below
    // would pass before the late ones had a chance to arrive.
    kri_test::pumpFrames(10, kStep);
    EXPECT_EQ(answer.calls, 1);
  }
}

TEST_F(DataSyncTest, AnswersForIdsWithoutAnOpenRequestAreDropped) {
  Answer answer;
  sync()->readUserData(answer.read(), kTimeout);
  waitFor(answer);  // logged out: -1
  EXPECT_EQ(answer.version, DataSync::kNoVersion);
  // Id 1 was open and is already answered, while 42 was never given out. Both must be dropped, and
  // so must the write answer for id 1, which belonged to a read.
  sync()->onReadUserDataFinished(1, 5, "again", false);
  sync()->onReadUserDataFinished(42, 5, "unknown", false);
  sync()->onWriteUserDataFinished(1, true, false);
  EXPECT_EQ(answer.calls, 1);
  EXPECT_EQ(answer.version, DataSync::kNoVersion);
}

// A safe write first reads the remote version and writes only if that is lower than its own. The
// local version is 5 throughout, so 4 and -7 are overwritten while 5 and 9 stay. The -7 case needs
// a signed comparison: read as unsigned it would look far newer.
TEST_F(DataSyncTest, SafeWriteWritesOnlyOverAnOlderRemoteVersion) {
  const struct {
    const char* name;
    std::int64_t remote;
    bool writes;
  } cases[] = {
      {"remote older", 4, true},
      {"remote equal", 5, false},
      {"remote newer", 9, false},
      {"remote far older, signed", -7, true},
  };
  loginToCloud();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeRemote(c.remote, "old");
    kri_test::takeCalls();
    Answer answer;
    sync()->safeWriteUserData(5, "new", answer.write(), kTimeout);
    waitFor(answer);
    // True in the cases without a write as well: a cloud that is already as new or newer counts as
    // success.
    EXPECT_TRUE(answer.success);
    EXPECT_EQ(callsOf("DataSync.writeUserData").size(), c.writes ? 1u : 0u);
    const Answer remote = readRemote();
    EXPECT_EQ(remote.version, c.writes ? 5 : c.remote);
    EXPECT_EQ(remote.data, c.writes ? "new" : "old");
  }
}

TEST_F(DataSyncTest, SafeWriteReportsFalseWithoutARemoteVersion) {
  // Logged out, the cloud answers -1; then signed in, the version read gets no answer and times out.
  Answer loggedOut;
  // The -1 that comes back is numerically below 5 but means no version at all, so it must end in
  // false and not in a write.
  sync()->safeWriteUserData(5, "new", loggedOut.write(), kTimeout);
  waitFor(loggedOut);
  EXPECT_FALSE(loggedOut.success);

  loginToCloud();
  // The dropped request is the version read, the first step of the safe write, so the write itself
  // must never start.
  script("nextSyncRequestDropped");
  kri_test::takeCalls();
  Answer dropped;
  sync()->safeWriteUserData(5, "new", dropped.write(), kShortTimeout);
  kri_test::pumpFrames(7, kStep);
  ASSERT_EQ(dropped.calls, 1);
  EXPECT_FALSE(dropped.success);
  EXPECT_EQ(callsOf("DataSync.writeUserData"), Calls{});
  EXPECT_EQ(readRemote().version, 0) << "nothing was written";
}

TEST_F(DataSyncTest, RequestRecordsComeBackAsTheyWereLeftAndTheListIsThenEmpty) {
  loginToCloud();
  const DataSyncRequestUnit units[] = {
      {3, 42, "plain"}, {3, -1, "say \"hi\", -then={x}=y \\ \u00e9\n"},  // the list's own marks inside a text
  };
  for (const DataSyncRequestUnit& unit : units) {
    Answer pushed;
    // Sent to the signed-in player's own id, so that the same session can read the records back.
    // Both units carry 3 in t, the list number that is read below.
    sync()->pushOtherUserRequest(kPlayer, unit, pushed.write(), kTimeout);
    waitFor(pushed);
    ASSERT_TRUE(pushed.success);
  }

  Answer read;
  sync()->clearAndReadUserRequest(3, read.list(), kTimeout);
  waitFor(read);
  ASSERT_NE(read.records, nullptr);
  // The callback receives DataSync's own list and not a copy, so later reads of list 3 change what
  // this pointer shows.
  EXPECT_EQ(read.records, &sync()->getUserRequestList(3));
  ASSERT_EQ(read.records->size(), 2u);
  for (const auto& [key, unit] : {std::pair{"-r1", units[0]}, std::pair{"-r2", units[1]}}) {
    SCOPED_TRACE(key);
    // Fatal, because at() throws on a missing key.
    ASSERT_EQ(read.records->count(key), 1u);
    const DataSyncRequestUnit& got = read.records->at(key);
    EXPECT_EQ(got.t, unit.t);
    EXPECT_EQ(got.i, unit.i);
    EXPECT_EQ(got.d, unit.d);
  }

  Answer again;
  sync()->clearAndReadUserRequest(3, again.list(), kTimeout);
  waitFor(again);
  ASSERT_NE(again.records, nullptr);
  EXPECT_TRUE(again.records->empty()) << "an answer without records empties the list";

  // A local entry in the list that the cloud knows nothing about: if the failed read cleared or
  // replaced the list, it would be gone.
  sync()->getUserRequestList(3)["-kept"] = {1, 1, "local"};
  sync()->logout();
  // Logging out completes only while frames are pumped. A read sent before that could still
  // succeed.
  ASSERT_TRUE(pumpUntil([] { return !sync()->isLogin(); }));
  Answer failed;
  sync()->clearAndReadUserRequest(3, failed.list(), kTimeout);
  waitFor(failed);
  // Null is also the start value, but the wait above has shown that the callback ran.
  EXPECT_EQ(failed.records, nullptr);
  EXPECT_EQ(sync()->getUserRequestList(3).count("-kept"), 1u) << "a failed read leaves the list";
}

// Each change is awaited before the next call, so the order of the pairs is fixed. The second
// login happens while already signed in and is still reported, as {true, true}.
TEST_F(DataSyncTest, LoginChangesReachTheCallbackWithTheFlagBeforeAndAfter) {
  std::vector<std::pair<bool, bool>> changes;
  sync()->setOnLoginStatusChangeCallback([&changes](bool was, bool is) { changes.emplace_back(was, is); });
  loginToCloud();
  sync()->login();
  ASSERT_TRUE(pumpUntil([&changes] { return changes.size() == 2; }));
  sync()->logout();
  ASSERT_TRUE(pumpUntil([&changes] { return changes.size() == 3; }));
  EXPECT_EQ(changes, (std::vector<std::pair<bool, bool>>{{false, true}, {true, true}, {true, false}}));
  EXPECT_FALSE(sync()->isLogin());
}

TEST_F(DataSyncTest, PlatformIdsAreSavedOncePerChangeAndReadBackAtStart) {
  loginToCloud();  // the stand-in maps its player on login
  // The pair may arrive after the login flag, so it is awaited on its own.
  ASSERT_TRUE(pumpUntil([] { return !sync()->readDataSyncIdToPlatformId(kPlayer).empty(); }));
  EXPECT_EQ(javaLookup(kPlayer), "desktop-platform-player");
  EXPECT_EQ(javaLookup("nobody"), "");

  sync()->saveDataSyncIdToPlatformId("a", "1");
  // With the file gone, its return is the proof of a save. Repeating the pair ("a", "1") must not
  // bring it back, while the new value "2" must.
  ASSERT_TRUE(brio::FileUtils::getInstance().removeFile(platformIdsFile()));
  sync()->saveDataSyncIdToPlatformId("a", "1");
  EXPECT_FALSE(brio::FileUtils::getInstance().isFileExist(platformIdsFile())) << "the same pair is not saved again";
  sync()->saveDataSyncIdToPlatformId("a", "2");
  EXPECT_TRUE(brio::FileUtils::getInstance().isFileExist(platformIdsFile()));

  // Dropping the instance acts as a program restart: the next sync() has to load the map from the
  // file.
  DataSync::destroyInstance();
  EXPECT_EQ(sync()->readDataSyncIdToPlatformId("a"), "2");
  // The file was deleted after this pair was first saved, so finding it here shows that a save
  // writes the whole map and not just the changed pair.
  EXPECT_EQ(sync()->readDataSyncIdToPlatformId(kPlayer), "desktop-platform-player");
}

TEST_F(DataSyncTest, PlatformIdLookupsFromJavaThreadsMeetUpdatesOnTheEngineThread) {
  // Saved and then destroyed, so that the Java thread's lookup is the first use of DataSync and
  // has to load the map itself.
  sync()->saveDataSyncIdToPlatformId("first", "made");
  DataSync::destroyInstance();
  std::string madeByJava;
  std::thread([&madeByJava] { madeByJava = javaLookup("first"); }).join();
  EXPECT_EQ(madeByJava, "made") << "a lookup before any native use reads the saved map";

  constexpr int kKeys = 8;
  constexpr int kRounds = 40;
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::atomic<int> lookups{0};
  std::vector<std::thread> javaThreads;
  for (int t = 0; t < 4; ++t) {
    javaThreads.emplace_back([&] {
      while (!stop.load()) {
        for (int k = 0; k < kKeys; ++k) {
          const std::string answer = javaLookup("id" + std::to_string(k));
          // An empty answer is fine, as the key may not be saved yet, and so is the value of any
          // round. It must carry the key's own prefix, though: "id3" may give "p3-17" but never
          // "p4-17" or a damaged text.
          if (!answer.empty() && answer.rfind("p" + std::to_string(k) + "-", 0) != 0) ++wrong;
          ++lookups;
        }
      }
    });
  }
  for (int round = 0; round < kRounds; ++round) {
    for (int k = 0; k < kKeys; ++k) {
      const std::string from = "id" + std::to_string(k);
      const std::string to = "p" + std::to_string(k) + "-" + std::to_string(round);
      if (round % 2 == 0) {
        sync()->saveDataSyncIdToPlatformId(from, to);
      } else {  // as the Java layer saves: through the export, handed to the engine thread
        brio::jni::callStaticVoid(kDataSync, "saveDataSyncIdToPlatformId", "(Ljava/lang/String;Ljava/lang/String;)V",
                                  from, to);
      }
    }
    // Runs the saves that were handed over in an odd round before the next even round saves
    // directly. Otherwise an older value could land on top of a newer one.
    kri_test::pumpFrames(1);
  }
  stop = true;
  // Joined before any check, since destroying a thread that is still joinable ends the program.
  for (std::thread& thread : javaThreads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  // Guards against a run in which the threads never got to look anything up, which would make the
  // zero above meaningless.
  EXPECT_GT(lookups.load(), 0);
  for (int k = 0; k < kKeys; ++k) {
    // The last round is 39, an odd one, so the final values came through the Java export: "id3"
    // ends as "p3-39".
    EXPECT_EQ(javaLookup("id" + std::to_string(k)), "p" + std::to_string(k) + "-" + std::to_string(kRounds - 1));
  }
}

}  // namespace

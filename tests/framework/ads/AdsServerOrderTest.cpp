// The ads-server order against a loopback server: the request (path, body, time-out), the second server, replies
// of every kind and their log lines, the conversion into the five saved copies, and which copies the next reload
// adopts.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "AdsFixture.h"
#include "framework/ads/AdsServerCopies.h"
#include "framework/ads/AdsServerOrder.h"
#include "framework/net/HttpSender.h"
#include "framework/save/DataIO.h"
#include "framework/tables/VerinValueMap.h"
#include "support/file_bytes.h"
#include "support/frames.h"
#include "support/loopback_http_server.h"

namespace {

using ads_test::AdsFixture;
using kri_test::LoopbackRoute;

// The ads settings hold only the folder of each server, "/main/" and "/second/" here. The request
// adds the file name, so these full paths are where replies must be set and what the recorded
// requests are compared with.
constexpr const char* kMain = "/main/advertisA.json";
constexpr const char* kSecond = "/second/advertisA.json";

// A whole order: queue 7 of units 101, 102 and an empty slot, three unit entries (one without a type), three
// scene entries (one without a queue, one empty), and multi-line extra arguments with a quote.
const std::string kData = R"({
  "version": "1,7,2",
  "four": {"7": {"idData": "101,102,0,", "state": "2",
                 "keydata": "{\"subQueue\": 2, \"subTimeout\": \"5\", \"initLoad\": 1, \"id\": \"ignored\"}"}},
  "thr": {"101": "v_a,{\"type\": 1, \"placementID\": \"pa\", \"platform\": 3}",
          "102": "v \"b\",{\"type\": \"1\", \"placementID\": \"pb\"}",
          "103": "v_c,{\"placementID\": \"pc\"}"},
  "one": {"a": "Gift \"Box\",7", "b": "Offline", "c": ""},
  "two": {"x": "mode:server\r\nquote:say \"hi\"\nlast:1"}
})";

// The data goes in as raw JSON text, not as a quoted string, so it must be a complete JSON value
// itself. Result code 1 marks the reply as good.
std::string replyWith(const std::string& data) { return R"({"resultCode": 1, "data": )" + data + "}"; }

// Both ads servers are one loopback server under two paths, so its request list shows which one
// was asked and in what order. SetUp only writes the packaged tables. Each test calls
// reloadStaticInfos itself, which lets it rewrite the settings first or check what happens before
// they are loaded.
class AdsServerOrderTest : public AdsFixture {
 protected:
  // The packaged settings have version 3, which decides in the tests below whether a reply is
  // accepted. The scene "Packaged" and the argument "packaged:yes" exist only in these tables, so
  // finding or missing them tells which source a reload used.
  void SetUp() override {
    AdsFixture::SetUp();
    writeSettings(m_server.url("/main/"), m_server.url("/second/"), 3, "packaged:yes");
    writeScenes({{"Packaged", 1}});
    writeQueues({{1, "1"}});
    writeUnits({{1}});
    HttpSender::getInstance()->init();
    // This address differs from both ads servers, so a test can see that an order leaves the
    // game's own server setting alone.
    HttpSender::getInstance()->setServerURL("http://127.0.0.1:9/game/");
  }

  // Asks for the order and runs frames until its last reply is handled.
  void order() {
    // The in-flight state covers the whole order: when the main server fails, it lasts until the
    // second server's reply is handled too. One call can therefore stand for two requests.
    ads()->requireServerAdsOrder();
    EXPECT_TRUE(kri_test::pumpUntil([] { return !ads()->isServerOrderInFlight(); }, std::chrono::seconds(10)));
  }

  // With the same body on both paths the outcome does not depend on whether the main or the second
  // server gives the last reply.
  void answerBoth(const std::string& body) {
    m_server.setBody(kMain, body);
    m_server.setBody(kSecond, body);
  }

  static bool copyExists(const char* file) {
    return brio::FileUtils::getInstance().isFileExist(AdsServerCopies::pathOf(file));
  }
  // Five means a complete set and 0 means none. A number in between would not tell which copy is
  // missing, so tests about a single copy use copyExists.
  static int copiesPresent() {
    int present = 0;
    for (const char* file : {AdsServerCopies::kVersionFile, AdsServerCopies::kGroupFile, AdsServerCopies::kUnitsFile,
                             AdsServerCopies::kSceneFile, AdsServerCopies::kArgsFile}) {
      present += copyExists(file) ? 1 : 0;
    }
    return present;
  }
  // This suits the queue, unit and scene copies, which are plain JSON. The version copy is encoded
  // and has to be read through DataCoder. A parse error is reported, but the document is still
  // returned, so the caller goes on with it.
  static rapidjson::Document copy(const char* file) {
    rapidjson::Document doc;
    const std::string text = kri_test::readFile(AdsServerCopies::pathOf(file));
    doc.Parse(text.c_str(), text.size());
    EXPECT_FALSE(doc.HasParseError()) << file << ": " << text;
    return doc;
  }

  // As a member, the server exists before SetUp runs, which needs its address for the settings.
  // Every test gets a new fixture object, so the request count starts at zero each time.
  kri_test::LoopbackHttpServer m_server;
};

TEST_F(AdsServerOrderTest, TheRequestPostsTheAppIdToTheMainServerWithAThreeSecondTimeOut) {
  ads()->reloadStaticInfos();
  // The second path has no reply set. Exactly one request in the list shows that a good main reply
  // ends the order.
  m_server.setBody(kMain, replyWith(kData));
  const kri_test::LogCapture log;
  order();
  const auto requests = m_server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, kMain);
  EXPECT_EQ(requests[0].body, "gameId=12&table=5");
  EXPECT_EQ(HttpSender::getInstance()->getTimeoutForConnect(), 3);
  EXPECT_EQ(HttpSender::getInstance()->getTimeoutForRead(), 3);
  EXPECT_EQ(HttpSender::getInstance()->getServerURL(), "http://127.0.0.1:9/game/");  // the game's server stays
  EXPECT_EQ(log.count({"AdsGroupController: Request order succeed!"}), 1);
  EXPECT_EQ(copiesPresent(), 5);
  // The tables in use do not change before the next reload.
  EXPECT_NE(ads()->getAdsScene("Packaged"), nullptr);
  // The reply carries server version 7, but the settings in use still say 3: saving an order and
  // adopting it are separate steps.
  EXPECT_EQ(ads()->getAdsSetting().version, 3);
}

TEST_F(AdsServerOrderTest, AFailingMainServerHandsTheRequestToTheSecond) {
  ads()->reloadStaticInfos();
  // The status alone makes the main server count as failed; its body "down" would not parse as an
  // order either.
  m_server.setRoute(kMain, LoopbackRoute{500, "down", {}, {}, false});
  m_server.setBody(kSecond, replyWith(kData));
  const kri_test::LogCapture log;
  order();
  const auto requests = m_server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].path, kSecond);
  // The second server must get the same body, as it answers in place of the main one.
  EXPECT_EQ(requests[1].body, requests[0].body);
  // The indexes differ by exactly one, so the success line directly follows the failure line, with
  // nothing logged between the two requests.
  EXPECT_EQ(log.indexOf("AdsGroupController: Main server request failed!") + 1,
            log.indexOf("AdsGroupController: Request order succeed!"));
  EXPECT_EQ(copiesPresent(), 5);
}

TEST_F(AdsServerOrderTest, AMainServerUnreachableForThreeSecondsCountsAsFailed) {
  const kri_test::LoopbackStalledPort stalled;
  ASSERT_NE(stalled.port(), 0);
  writeSettings("http://127.0.0.1:" + std::to_string(stalled.port()) + "/main/", m_server.url("/second/"));
  ads()->reloadStaticInfos();
  m_server.setBody(kSecond, replyWith(kData));
  const auto start = std::chrono::steady_clock::now();
  ads()->requireServerAdsOrder();
  // The main address points at the stalled port, so the first request this server sees can only be
  // the one for the second server. Its arrival marks the moment the main server was given up.
  ASSERT_TRUE(kri_test::pumpUntil([&] { return m_server.requestCount() > 0; }, std::chrono::seconds(10)));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The lower bound rules out a connection that was refused at once, which would pass on to the
  // second server without waiting. The upper bound rules out the longer time-out of the other
  // requests.
  EXPECT_GT(seconds, 2.5);
  EXPECT_LT(seconds, 4.8);  // the game's other requests wait 5 s
  // The request has arrived, but its reply still has to be handled before the copies can be
  // counted.
  EXPECT_TRUE(kri_test::pumpUntil([] { return !ads()->isServerOrderInFlight(); }));
  EXPECT_EQ(copiesPresent(), 5);
}

TEST_F(AdsServerOrderTest, BothServersFailingKeepTheCopiesAndTheNextCallAsksAgain) {
  ads()->reloadStaticInfos();
  const kri_test::LogCapture log;
  order();  // no routes: 404 twice
  EXPECT_EQ(m_server.requestCount(), 2u);
  EXPECT_EQ(log.count({"AdsGroupController: Main server request failed!"}), 1);
  EXPECT_EQ(log.count({"AdsGroupController: Request order failed!"}), 1);
  EXPECT_EQ(copiesPresent(), 0);
  m_server.setBody(kMain, replyWith(kData));
  order();
  // Two requests came from the failed order and one from this one. The failure has cleared the
  // in-flight state, and the new order starts at the main server again, whose good reply makes a
  // fourth request needless.
  EXPECT_EQ(m_server.requestCount(), 3u);
}

TEST_F(AdsServerOrderTest, ARequestInFlightTakesNoSecond) {
  ads()->reloadStaticInfos();
  // The delay of 300 ms keeps the first order open while the second call is made.
  m_server.setRoute(kMain, LoopbackRoute{200, replyWith(kData), {}, std::chrono::milliseconds(300), false});
  ads()->requireServerAdsOrder();
  ads()->requireServerAdsOrder();
  EXPECT_TRUE(ads()->isServerOrderInFlight());
  ASSERT_TRUE(kri_test::pumpUntil([] { return !ads()->isServerOrderInFlight(); }));
  // The count is taken after the order has ended, so the second call was dropped and not put off
  // until later.
  EXPECT_EQ(m_server.requestCount(), 1u);
}

TEST_F(AdsServerOrderTest, NoRequestGoesOutBeforeTheSettingsOrToAnEmptyServer) {
  m_server.setBody(kSecond, replyWith(kData));
  ads()->requireServerAdsOrder();  // as the loading scene may, before the ads start
  EXPECT_FALSE(ads()->isServerOrderInFlight());
  // Some frames have to run before the count means anything, as a request that was only queued
  // would not have reached the server yet.
  kri_test::pumpFrames(10);
  EXPECT_EQ(m_server.requestCount(), 0u);

  // An empty main address counts as a failed main server without any request: the failure line is
  // logged, and the single request goes to the second path.
  writeSettings("", m_server.url("/second/"));
  ads()->reloadStaticInfos();
  const kri_test::LogCapture log;
  order();
  ASSERT_EQ(m_server.requestCount(), 1u);
  EXPECT_EQ(m_server.requests()[0].path, kSecond);
  EXPECT_EQ(log.count({"Main server request failed!"}), 1);
}

// The numbers are need, server and control in this order, and missing ones are 0. Dropped empty
// pieces move the later ones forward, so "1,,2" gives need 1, server 2, control 0. In "x,2,3,4"
// the x still takes the first place as 0, and the fourth piece is ignored.
TEST_F(AdsServerOrderTest, VersionTextsReadUpToThreeNumbers) {
  struct Case {
    const char* text;
    int need, server, control;
  };
  // clang-format off
  const Case cases[] = {
    {"1,3,0",   1, 3, 0},
    {",5",      5, 0, 0},  // the empty piece is dropped
    {"1,,2",    1, 2, 0},
    {"7",       7, 0, 0},
    {"",        0, 0, 0},
    {"x,2,3,4", 0, 2, 3},
  };
  // clang-format on
  for (const Case& c : cases) {
    rapidjson::Document doc;
    // The raw literal ends with the opening quote of the value, and the last piece closes it, so
    // "1,3,0" becomes {"version": "1,3,0"}.
    doc.Parse((std::string(R"({"version": ")") + c.text + "\"}").c_str());
    const AdsServerOrder::Version version = AdsServerOrder::readVersion(VerinValueMap(doc));
    EXPECT_EQ(version.need, c.need) << c.text;
    EXPECT_EQ(version.server, c.server) << c.text;
    EXPECT_EQ(version.control, c.control) << c.text;
  }
}

// The settings have version 3. A reply that needs 4 is refused, and so is one with server version
// 2, while 3 is equal and accepted. A reply without "four" logs success and leaves the five copies
// in place, but one that has "four" and lacks "thr", "one" or "two" leaves none of them.
TEST_F(AdsServerOrderTest, RepliesOfEveryKindAndWhatTheyLeave) {
  struct Case {
    const char* what;
    std::string body;
    const char* line;  // the log line of the reply
    int copiesAfter;   // of the five of an earlier good reply
  };
  // The 200 nested arrays sit inside the text of a keydata cell, so the reply as a whole stays
  // shallow and parses. The depth appears only when the cell's own text is read, far over the
  // limit of 16.
  std::string deep(200, '[');
  deep += std::string(200, ']');
  // clang-format off
  const Case cases[] = {
    {"not JSON",        "<html>",                                   "Request order failed!", 5},
    {"result code 0",   R"({"resultCode": 0, "data": {}})",         "Request order failed!", 5},
    {"needs more",      replyWith(R"({"version": "4,5,0", "four": {}, "thr": {}, "one": {}, "two": {}})"),
                        "Server version need 4, but this version is 3, exit!", 5},
    {"older",           replyWith(R"({"version": "1,2,0", "four": {}, "thr": {}, "one": {}, "two": {}})"),
                        "Server version is 2, but this version is higher 3, exit!", 5},
    {"no queues",       replyWith(R"({"version": "1,3,0", "thr": {}, "one": {}, "two": {}})"),
                        "Request order succeed!", 5},
    {"no units",        replyWith(R"({"version": "1,3,0", "four": {}, "one": {}, "two": {}})"),
                        "Request order succeed!", 0},
    {"no scenes",       replyWith(R"({"version": "1,3,0", "four": {}, "thr": {}, "two": {}})"),
                        "Request order succeed!", 0},
    {"no arguments",    replyWith(R"({"version": "1,3,0", "four": {}, "thr": {}, "one": {}})"),
                        "Request order succeed!", 0},
    {"cells too deep",  replyWith(R"({"version": "1,3,0", "four": {"1": {"keydata": "{\"a\": )" + deep +
                                  R"(}"}}, "thr": {}, "one": {}, "two": {}})"),
                        "Server order refused: a cell nests deeper than 16 levels!", 5},
  };
  // clang-format on
  ads()->reloadStaticInfos();
  for (const Case& c : cases) {
    // A good order comes first in every round, because some cases remove the copies. Without it,
    // the count after a case would depend on the case before.
    answerBoth(replyWith(kData));
    order();
    ASSERT_EQ(copiesPresent(), 5);
    answerBoth(c.body);
    // The capture starts only now, so the success line of the good order above is not counted for
    // the case.
    const kri_test::LogCapture log;
    order();
    EXPECT_EQ(log.count({std::string("AdsGroupController: ") + c.line}), 1) << c.what;
    EXPECT_EQ(copiesPresent(), c.copiesAfter) << c.what;
  }
}

TEST_F(AdsServerOrderTest, AReplyIsSavedInTheLayoutOfThePackagedTables) {
  ads()->reloadStaticInfos();
  m_server.setBody(kMain, replyWith(kData));
  order();

  const rapidjson::Document queues = copy(AdsServerCopies::kGroupFile);
  const rapidjson::Value& queue = queues["7"];
  // The id is the entry's key "7"; the "id" inside keydata does not replace it. The type comes
  // from "state", the trailing comma of "101,102,0," adds no slot, and number cells such as
  // subQueue 2 are saved as texts.
  EXPECT_STREQ(queue["id"].GetString(), "7");
  EXPECT_STREQ(queue["type"].GetString(), "2");
  EXPECT_STREQ(queue["order"].GetString(), "101|102|0");
  EXPECT_STREQ(queue["subQueue"].GetString(), "2");
  EXPECT_STREQ(queue["subTimeout"].GetString(), "5");
  EXPECT_STREQ(queue["initLoad"].GetString(), "1");

  const rapidjson::Document units = copy(AdsServerCopies::kUnitsFile);
  EXPECT_STREQ(units["101"]["id"].GetString(), "101");
  // A unit entry is its name, a comma and a JSON text with the cells. Only the first comma
  // separates, as the cells contain commas themselves.
  EXPECT_STREQ(units["101"]["name"].GetString(), "v_a");
  EXPECT_STREQ(units["102"]["name"].GetString(), "v \"b\"");
  EXPECT_FALSE(units["103"].HasMember("id"));  // no type: no unit when read
  EXPECT_STREQ(units["103"]["placementID"].GetString(), "pc");

  const rapidjson::Document scenes = copy(AdsServerCopies::kSceneFile);
  // A scene entry is "name,queue id", and the name becomes the key. "Offline" has no comma and
  // gets queue id 0, which means no queue.
  EXPECT_STREQ(scenes["Gift \"Box\""]["queueID"].GetString(), "7");
  EXPECT_STREQ(scenes["Offline"]["queueID"].GetString(), "0");
  EXPECT_EQ(scenes.MemberCount(), 2u);  // the empty entry is skipped

  DataIO version;
  ASSERT_TRUE(DataCoder::getInstance()->readDataFromEncodeBinFile(
      AdsServerCopies::pathOf(AdsServerCopies::kVersionFile), version, true));
  const std::string bytes(reinterpret_cast<const char*>(version.getData()), version.getSize());
  // The file holds three 32-bit numbers, lowest byte first: 1, 7 and 2 from "1,7,2". The length 12
  // must be given, since the text would otherwise end at the first zero byte.
  EXPECT_EQ(bytes, std::string("\x01\0\0\0\x07\0\0\0\x02\0\0\0", 12));
}

TEST_F(AdsServerOrderTest, TheNextReloadAdoptsCopiesThatAreNotOlder) {
  ads()->reloadStaticInfos();
  m_server.setBody(kMain, replyWith(kData));
  order();

  // The packaged version is now 7, equal to the saved server version, and equal is enough for the
  // copies to be adopted.
  writeSettings(m_server.url("/main/"), "", 7, "packaged:yes");
  ads()->reloadStaticInfos();
  const AdsSetting& setting = ads()->getAdsSetting();
  EXPECT_TRUE(setting.useServerCopies);
  EXPECT_EQ(setting.version, 7);
  EXPECT_EQ(setting.versionNeed, 1);
  EXPECT_EQ(setting.controlVersion, 2);
  EXPECT_EQ(ads()->getAdsSettingExtraArgs("mode"), "server");
  EXPECT_EQ(ads()->getAdsSettingExtraArgs("quote"), "say \"hi\"");  // every line of the coded text survives
  EXPECT_EQ(ads()->getAdsSettingExtraArgs("last"), "1");
  EXPECT_EQ(ads()->getAdsSettingExtraArgs("packaged"), "");
  // The copies replace the packaged tables and are not merged with them: both the packaged scene
  // and the packaged argument are gone.
  EXPECT_EQ(ads()->getAdsScene("Packaged"), nullptr);
  ASSERT_NE(ads()->getAdsScene("Gift \"Box\""), nullptr);
  const AdsQueue* queue = ads()->getQueue(7);
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(queue->type, 2);
  EXPECT_EQ(queue->subQueue, 2);
  ASSERT_EQ(queue->units.size(), 3u);
  // Row id 101 times 100 plus 0 for its first clone gives 10100. The 0 at the end of the order
  // keeps its place as the empty unit with key 0.
  EXPECT_EQ(queue->units[0]->cloneKey, 10100);
  EXPECT_EQ(queue->units[0]->platform, 3);
  EXPECT_EQ(queue->units[1]->name, "v \"b\"");
  EXPECT_EQ(queue->units[2]->cloneKey, 0);

  // Version 8 is higher than the saved 7, so the package wins, although all the copies are still
  // there.
  writeSettings(m_server.url("/main/"), "", 8, "packaged:yes");
  ads()->reloadStaticInfos();
  EXPECT_FALSE(ads()->getAdsSetting().useServerCopies);
  EXPECT_EQ(ads()->getAdsSetting().version, 8);
  EXPECT_NE(ads()->getAdsScene("Packaged"), nullptr);
  EXPECT_EQ(ads()->getQueue(7), nullptr);
}

// The packaged version 7 equals that of the copies, so only the damage to one file can keep them
// from being adopted. Settings, scenes and queues must then all come from the package, never some
// from each source.
TEST_F(AdsServerOrderTest, AnIncompleteSetOfCopiesFallsBackToThePackageAsAWhole) {
  struct Case {
    const char* what;
    const char* file;
    const char* content;  // nullptr: removed
  };
  // clang-format off
  const Case cases[] = {
    {"units removed",     AdsServerCopies::kUnitsFile, nullptr},
    {"scenes broken",     AdsServerCopies::kSceneFile, "{\"Gift"},
    {"arguments removed", AdsServerCopies::kArgsFile,  nullptr},
  };
  // clang-format on
  writeSettings(m_server.url("/main/"), "", 7, "packaged:yes");
  ads()->reloadStaticInfos();
  m_server.setBody(kMain, replyWith(kData));
  for (const Case& c : cases) {
    // The order is asked for again in each round to repair the copy that the previous case removed
    // or broke.
    order();
    if (c.content == nullptr) {
      brio::FileUtils::getInstance().removeFile(AdsServerCopies::pathOf(c.file));
    } else {
      kri_test::writeFile(AdsServerCopies::pathOf(c.file), c.content);
    }
    const kri_test::LogCapture log;
    ads()->reloadStaticInfos();
    EXPECT_EQ(log.count({"Saved server order is incomplete"}), 1) << c.what;
    EXPECT_FALSE(ads()->getAdsSetting().useServerCopies) << c.what;
    // The packaged control version is 4 and the copies carry 2, so this shows that the settings
    // too went back to the package.
    EXPECT_EQ(ads()->getAdsSetting().controlVersion, 4) << c.what;
    EXPECT_EQ(ads()->getAdsSettingExtraArgs("packaged"), "yes") << c.what;
    EXPECT_NE(ads()->getAdsScene("Packaged"), nullptr) << c.what;
    EXPECT_EQ(ads()->getQueue(7), nullptr) << c.what;
  }
}

TEST_F(AdsServerOrderTest, ASaveThatBreaksOffLeavesNoVersionFile) {
  ads()->reloadStaticInfos();
  m_server.setBody(kMain, replyWith(kData));
  order();
  ASSERT_EQ(copiesPresent(), 5);
  // The scene copy's temporary file cannot be made: the write of that copy fails.
  const std::string blocker = AdsServerCopies::pathOf(AdsServerCopies::kSceneFile) + ".~tmp";
  ASSERT_TRUE(brio::FileUtils::getInstance().createDirectory(blocker));
  const kri_test::LogCapture log;
  // The first order left a complete set, so this one breaks off while replacing older copies. The
  // version file must go as well, or a mix of new and old copies could pass for a whole order.
  order();
  EXPECT_EQ(log.count({"AdsGroupController: Server order could not be saved!"}), 1);
  EXPECT_FALSE(copyExists(AdsServerCopies::kVersionFile));

  // Version 7 would be adopted if the version file were still there, so the fallback below comes
  // from its absence and not from the version comparison.
  writeSettings(m_server.url("/main/"), "", 7);
  ads()->reloadStaticInfos();
  EXPECT_FALSE(ads()->getAdsSetting().useServerCopies);
  EXPECT_NE(ads()->getAdsScene("Packaged"), nullptr);
}

}  // namespace

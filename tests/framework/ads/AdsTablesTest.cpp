// The ads tables: the settings row and its extra arguments, scenes, queues, the cloning of unit rows per queue and
// the placement index, and how missing or broken tables leave the maps.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "framework/ads/AdsSetting.h"

namespace {

using ads_test::AdsFixture;
using ads_test::QueueRow;
using ads_test::UnitRow;

// The keys follow the queue's own order, with repeated units and the empty slot (key 0) included,
// so one comparison checks content, order and gaps.
std::vector<int> keysOf(const AdsQueue* queue) {
  std::vector<int> keys;
  for (const AdsUnit* unit : queue->units) keys.push_back(unit->cloneKey);
  return keys;
}

// The same for a list from the placement index, whose order is not that of a queue.
std::vector<int> keysOf(const std::vector<AdsUnit*>& units) {
  std::vector<int> keys;
  for (const AdsUnit* unit : units) keys.push_back(unit->cloneKey);
  return keys;
}

// There is no shared setup: each test writes the tables it needs and reloads, and a table it does
// not write is missing.
class AdsTablesTest : public AdsFixture {};

// K counts the queues that already hold a clone of the row. Row 7 becomes 700 for queue 1 and 701
// for queue 2. Queue 2 names it twice but gets one clone, so both places share one unit and its
// state.
TEST_F(AdsTablesTest, EveryQueueGetsClonesOfItsOwnUnderRowIdTimes100PlusK) {
  writeSettings();
  writeScenes({{"A", 1}, {"B", 2}});
  writeQueues({{1, "5|7"}, {2, "7|5|7"}});
  writeUnits({{5}, {7}});
  ads()->reloadStaticInfos();

  EXPECT_EQ(keysOf(ads()->getQueue(1)), (std::vector<int>{500, 700}));
  EXPECT_EQ(keysOf(ads()->getQueue(2)), (std::vector<int>{701, 501, 701}));
  EXPECT_EQ(ads()->getQueue(2)->units[0], ads()->getQueue(2)->units[2]);  // the same clone twice
  EXPECT_EQ(unit(7, 1)->getQueueID(), 2);
  EXPECT_EQ(unit(5, 0)->getQueueID(), 1);
  std::set<int> keys;
  for (const auto& entry : ads()->getTables().units()) keys.insert(entry.first);
  // Key 0 is the empty unit, which is in the table although no queue here names it.
  EXPECT_EQ(keys, (std::set<int>{0, 500, 501, 700, 701}));
  EXPECT_EQ(unit(7, 1)->name, "u7");
}

TEST_F(AdsTablesTest, AZeroIdIsTheEmptySlotAndAnIdWithoutARowIsSkipped) {
  // Id 9 has no row and leaves no gap, while id 0 keeps its place between 3 and 4. This matters
  // for windows, which are counted by place.
  AdsQueue* queue = loadQueue({1, "3|0|4|9"}, {{3}, {4}});
  ASSERT_NE(queue, nullptr);
  EXPECT_EQ(keysOf(queue), (std::vector<int>{300, 0, 400}));
  const AdsUnit* empty = queue->units[1];
  EXPECT_EQ(empty->type, AdsType_Video);
  EXPECT_EQ(empty->platform, 2);
  EXPECT_TRUE(empty->placementID.empty());
  EXPECT_TRUE(ads()->getPlacementUnits("").empty());  // the empty unit is not indexed
  // The empty unit is not in the index, so a report for an empty placement cannot make it ready.
  ads()->_onPlacementReady("", true);
  EXPECT_FALSE(empty->isReady());
}

TEST_F(AdsTablesTest, UnitsSharingAPlacementAreIndexedTogetherAndADashIsNoPlacement) {
  loadQueue({1, "2|1|3"}, {{1, "shared"}, {2, "shared"}, {3, "-"}});
  // The queue names unit 2 before unit 1, yet the index lists key 100 first.
  EXPECT_EQ(keysOf(ads()->getPlacementUnits("shared")), (std::vector<int>{100, 200}));  // ascending clone key
  // A dash is read as an empty placement, but the unit is still indexed under that empty text,
  // unlike the empty unit with key 0.
  EXPECT_EQ(keysOf(ads()->getPlacementUnits("")), (std::vector<int>{300}));
  EXPECT_EQ(unit(3)->placementID, "");
  EXPECT_TRUE(ads()->getPlacementUnits("nobody").empty());
}

// Only the first colon of a line separates, so "b:x:y" gives b the value "x:y". A line without a
// colon is dropped, an empty key or value is kept, and the later "a:2" does not replace "a:1".
TEST_F(AdsTablesTest, ExtraArgumentsAreKeyValueLines) {
  struct Case {
    const char* text;
    std::map<std::string, std::string> expected;
  };
  // clang-format off
  const Case cases[] = {
    {"a:1\r\nb:x:y\n\nc\ra:2",   {{"a", "1"}, {"b", "x:y"}}},  // any mix of line ends; the first value stays
    {"no colon anywhere",       {}},
    {"k:\n:v",                  {{"k", ""}, {"", "v"}}},
    {"",                        {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    AdsSetting setting;
    // The earlier entry must vanish, even for an empty text: the call replaces the arguments and
    // does not add to them.
    setting.extraArgs["old"] = "gone";
    setting.refreshAdsSettingWithExtraArgsStr(c.text);
    const std::map<std::string, std::string> got(setting.extraArgs.begin(), setting.extraArgs.end());
    EXPECT_EQ(got, c.expected) << c.text;
  }
}

// The name of the first member does not matter, and later members are not read. Numbers are taken
// as plain numbers (versionNeed) or as texts (version).
TEST_F(AdsTablesTest, SettingsComeFromTheFirstMemberAndNumbersMayBeTexts) {
  writeTable(AdsGroupController::kSettingTable, R"({
    "row": {"appID": "12", "mainServer": "http://m/", "secondServer": "http://s/", "versionNeed": 2,
            "version": "7", "controlVersion": "9", "extraArgs": "mode:on\nlevel:3"},
    "second": {"appID": "not read"}})");
  ads()->reloadStaticInfos();
  const AdsSetting& setting = ads()->getAdsSetting();
  EXPECT_EQ(setting.appID, "12");
  EXPECT_EQ(setting.mainServer, "http://m/");
  EXPECT_EQ(setting.secondServer, "http://s/");
  EXPECT_EQ(setting.versionNeed, 2);
  EXPECT_EQ(setting.version, 7);
  EXPECT_EQ(ads()->getAdsControlVersion(), 9);
  EXPECT_FALSE(setting.useServerCopies);
  EXPECT_EQ(ads()->getAdsSettingExtraArgs("level"), "3");
  EXPECT_EQ(ads()->getAdsSettingExtraArgs("absent"), "");

  // This text is valid JSON, but its row has no cells. The settings go back to their defaults,
  // unlike after a text that does not parse, which leaves the earlier ones in use.
  writeTable(AdsGroupController::kSettingTable, R"({"row": "not an object"})");
  ads()->reloadStaticInfos();
  EXPECT_EQ(ads()->getAdsSetting().appID, "");
  EXPECT_EQ(ads()->getAdsSetting().version, 0);
  EXPECT_TRUE(ads()->getAdsSetting().extraArgs.empty());
}

TEST_F(AdsTablesTest, SettingsThatDoNotParseKeepTheEarlierOnes) {
  writeSettings("http://main/", "", 5, "k:v");
  ads()->reloadStaticInfos();
  writeTable(AdsGroupController::kSettingTable, "{ broken");
  const kri_test::LogCapture log;
  ads()->reloadStaticInfos();
  EXPECT_EQ(ads()->getAdsSetting().mainServer, "http://main/");
  EXPECT_EQ(ads()->getAdsSetting().version, 5);
  EXPECT_EQ(ads()->getAdsSettingExtraArgs("k"), "v");
  // The log line names the table, so a broken file can be found among the others.
  EXPECT_EQ(log.count({"parse json failed", "ads_setting.json"}), 1);
}

TEST_F(AdsTablesTest, MissingTablesLeaveEmptyMapsQuietlyAndABrokenOneOnlyItsOwn) {
  {
    const kri_test::LogCapture log;
    ads()->reloadStaticInfos();
    // A missing table is a normal state and must log nothing; only one that exists and does not
    // parse is reported.
    EXPECT_TRUE(log.empty());
  }
  EXPECT_EQ(ads()->getQueue(1), nullptr);
  EXPECT_EQ(ads()->getAdsScene("S"), nullptr);
  EXPECT_EQ(ads()->getTables().units().size(), 1u);  // the empty unit only
  EXPECT_TRUE(ads()->getInitUnits().empty());

  writeSettings();
  writeScenes({{"S", 1}});
  writeQueues({{1, "1|2"}});
  // The text breaks off in the middle of a row. Scenes and queues still load, but queue 1 finds no
  // rows for its ids and so has no units and is never ready.
  writeTable(AdsGroupController::kUnitsTable, R"({"1": {"id": "1", )");
  ads()->reloadStaticInfos();
  ASSERT_NE(ads()->getQueue(1), nullptr);
  EXPECT_TRUE(ads()->getQueue(1)->units.empty());
  EXPECT_FALSE(ads()->getQueue(1)->isReady(0, false));
  EXPECT_EQ(ads()->getAdsScene("S")->queueID, 1);
}

TEST_F(AdsTablesTest, RepeatedRowsKeepTheLaterCells) {
  writeSettings();
  writeTable(AdsGroupController::kSceneTable,
             R"({"1": {"id": "Gift Box", "queueID": "1"}, "2": {"id": "Gift Box", "queueID": 2}})");
  // Ids may be numbers or texts, so "a" and "b" are both queue 1, and the later one counts. Its
  // order uses a semicolon, which separates like the bar. A dash stands for an empty order.
  writeTable(AdsGroupController::kGroupTable, R"({
    "a": {"id": "1", "type": "1", "subQueue": "4", "order": "5"},
    "b": {"id": 1, "type": 2, "subQueue": "0", "subTimeout": "6", "order": "5;6"},
    "c": {"id": "2", "type": "3", "subQueue": "-3", "order": "-"}})");
  writeTable(AdsGroupController::kUnitsTable, R"({
    "x": {"id": "5", "name": "first", "limitMinutes": "10"},
    "y": {"id": "5", "name": "second"},
    "z": {"id": "6", "name": "six", "noFillWait": "30", "prior": "1", "isAutoLoad": 1, "invisibleMode": "0"},
    "w": {"name": "no id"}})");
  ads()->reloadStaticInfos();

  EXPECT_EQ(ads()->getAdsScene("Gift Box")->queueID, 2);
  const AdsQueue* queue = ads()->getQueue(1);
  EXPECT_EQ(queue->type, 2);
  EXPECT_EQ(queue->subQueue, 1);  // 0 or less counts as 1
  EXPECT_EQ(queue->subTimeout, 6);
  EXPECT_EQ(keysOf(queue), (std::vector<int>{500, 600}));
  EXPECT_EQ(ads()->getQueue(2)->subQueue, 1);
  EXPECT_TRUE(ads()->getQueue(2)->order.empty());
  EXPECT_EQ(unit(5)->name, "second");
  // The later row replaces the earlier one as a whole: the limit of 10 from the first row is gone,
  // though the second has no such cell.
  EXPECT_EQ(unit(5)->limitMinutes, 0);
  const AdsUnit* six = unit(6);
  EXPECT_EQ(six->noFillWait, 30);
  EXPECT_TRUE(six->prior);
  EXPECT_TRUE(six->isAutoLoad);
  EXPECT_FALSE(six->invisibleMode);
  EXPECT_EQ(queue->getShowCountKey(), "AQ1");
}

// Units 1 and 2 share network 3 and type 1, so only the first is initialised. Unit 3 has the same
// network but type 2 and gets an entry of its own. Networks 5 and 7 occur only in queues that do
// not count.
TEST_F(AdsTablesTest, OneUnitIsInitialisedPerNetworkAndTypeOfTheScenesQueues) {
  writeSettings();
  writeScenes({{"Video", 1}, {"Page", 2}, {"Off", 4}});
  writeQueues({{1, "1|2|0"}, {2, "3"}, {3, "4"}, {4, "5", 0}});
  writeUnits({{1, "", 1, 3}, {2, "", 1, 3}, {3, "", 2, 3}, {4, "", 1, 5}, {5, "", 1, 7}});
  ads()->reloadStaticInfos();
  std::vector<std::string> keys;
  for (const AdsUnit* init : ads()->getInitUnits()) {
    keys.push_back(std::to_string(init->platform) + "/" + std::to_string(init->type) + " " + init->name);
  }
  // The empty slot (network 2, type 1) takes part like any unit; queue 3 is named by no scene, queue 4 is off.
  EXPECT_EQ(keys, (std::vector<std::string>{"2/1 ", "3/1 u1", "3/2 u3"}));
}

}  // namespace

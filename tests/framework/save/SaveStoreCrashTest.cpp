/*
 * Kills a writer at random moments and checks that the save folder still holds whole records and a
 * complete key register. Each round continues from the last finished generation, is cut off, and
 * is then read back from disk. Since every record carries its generation number, the order of the
 * saves can be checked from what is left.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "../SaveFolderFixture.h"
#include "framework/save/DataCoder.h"
#include "framework/tables/VerinValueMap.h"
#include "support/kill_during_writes.h"

namespace {

// The writer saves generation n of every key in this order, so after a kill each key holds a whole generation,
// the keys saved earlier hold one at least as new as those saved later, and none is more than one ahead of "CNT".
std::string textOf(int n) { return "gen" + std::to_string(n) + ":" + std::string(100 + n % 700, char('a' + n % 26)); }

// Sizes change with n so that a mix of two generations shows up: n = 45 gives 145 filler
// characters, 46 vector elements and 6 map entries. The order of the saves is what the test's
// comparisons rest on; moving one means changing them too.
void saveGeneration(DataCoder* coder, int n) {
  coder->saveValue("TXT", textOf(n));
  coder->saveVector("VEC", std::vector<int>(1 + n % 300, n));
  std::map<std::string, int> map;
  for (int i = 0; i <= n % 40; ++i) map["k" + std::to_string(i)] = n;
  coder->saveMap("MAP", map);
  coder->saveValueMap("JSON", brio::ValueMap{{"n", brio::Value(n)}, {"name", brio::Value("a\"b")}});
  coder->saveValue("CNT", n);
  // Churns the register: TOG is registered and unregistered on alternate generations.
  if (n % 2 != 0) {
    coder->saveKey("TOG");
  } else {
    coder->removeKey("TOG");
  }
}

struct Seen {
  int txt = -1, vec = -1, map = -1, json = -1, cnt = -1;
};

// Takes the generation number out of each record, then rebuilds the full content expected for that
// number and compares. A torn record fails here even when its number is readable.
Seen readGeneration(DataCoder* coder) {
  Seen s;
  std::string text;
  EXPECT_EQ(coder->loadValue("TXT", &text), UserFileKeyStatus_Saved);
  // Skips "gen"; atoi then stops at the colon.
  s.txt = text.size() > 3 ? std::atoi(text.c_str() + 3) : -1;
  EXPECT_EQ(text, textOf(s.txt));

  std::vector<int> vec;
  EXPECT_EQ(coder->loadVector("VEC", vec), UserFileKeyStatus_Saved);
  s.vec = vec.empty() ? -1 : vec.front();
  EXPECT_EQ(vec, std::vector<int>(1 + s.vec % 300, s.vec));

  std::map<std::string, int> map;
  EXPECT_EQ(coder->loadMap("MAP", map), UserFileKeyStatus_Saved);
  s.map = map.empty() ? -1 : map.begin()->second;
  EXPECT_EQ(int(map.size()), 1 + s.map % 40);
  for (const auto& e : map) EXPECT_EQ(e.second, s.map);

  rapidjson::Document doc;
  EXPECT_EQ(coder->loadJsonDoc("JSON", doc), UserFileKeyStatus_Saved);
  const VerinValueMap json(doc);
  s.json = json["n"].asInt();
  EXPECT_EQ(json["name"].asString(), "a\"b");

  EXPECT_EQ(coder->loadValue("CNT", &s.cnt), UserFileKeyStatus_Saved);
  return s;
}

class SaveStoreCrash : public SaveFolderFixture {};

TEST_F(SaveStoreCrash, RecordsAndRegisterSurviveKillDuringWrite) {
  // Generation 0 gives the first round something to load and to compare with.
  saveGeneration(coder(), 0);
  std::mt19937 rng(12345);
  Seen last = readGeneration(coder());
  const int rounds = 40;
  for (int round = 0; round < rounds; ++round) {
    int n = 0;
    const bool killed = kri_test::killDuringWrites(
        [&n] {
          DataCoder::getInstance()->reloadUserData();
          // Numbering restarts from "CNT", so a generation cut off halfway is written again under
          // the same number. That keeps the other keys at most one ahead, round after round.
          DataCoder::getInstance()->loadValue("CNT", &n);
        },
        [&n] { saveGeneration(DataCoder::getInstance(), ++n); }, std::uint32_t(rng() % 4000));
    ASSERT_TRUE(killed);

    coder()->reloadUserData();
    const auto keys = coder()->getAllKeys();
    // "TOG" is left out, because its presence depends on where the kill fell.
    for (const char* key : {"TXT", "VEC", "MAP", "JSON", "CNT"}) EXPECT_EQ(keys.count(key), 1u) << key;
    const Seen now = readGeneration(coder());
    EXPECT_GE(now.txt, now.vec);
    EXPECT_GE(now.vec, now.map);
    EXPECT_GE(now.map, now.json);
    EXPECT_GE(now.json, now.cnt);
    EXPECT_LE(now.txt, now.cnt + 1);
    EXPECT_GT(now.cnt, last.cnt) << "a finished generation must survive the kill; round " << round;
    last = now;
    for (const std::string& f : brio::FileUtils::getInstance().listFiles(coder()->getUserDataPath())) {
      EXPECT_EQ(f.find(".~tmp"), std::string::npos) << f;
    }
    // Later rounds would build on a folder already known to be wrong.
    if (HasFailure()) break;
  }
}

}  // namespace

// A process killed while it saves the player's state loses at most the change being written, never a whole
// record: gold, the item bag, a shop count and a role record are set to each generation in this order, and after
// every kill each reads back whole, none more than one change ahead of the next, and no finished change is lost.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "PlayerDataFixture.h"
#include "support/kill_during_writes.h"

namespace {

struct Seen {
  int golds = -1, items = -1, boxes = -1, role = -1;
};

class PlayerStateCrashTest : public PlayerDataFixture {
 protected:
  // One change of each record, all to generation n.
  static void writeGeneration(int n) {
    values().gainGolds(n - values().getGolds().getMainNum());
    values().addItemToBag(5, n - values().getItemNumById(5));
    values().setShopBuyNum("box", n);
    const auto role = package().getRoles().at(1);
    role->nickname = "gen \"" + std::to_string(n) + "\"";
    role->setLevel(n % 40 + 1);
    package().saveRole(role);
  }

  static Seen readGeneration() {
    restart();
    Seen s;
    s.golds = values().getGolds().getMainNum();
    s.items = values().getItemNumById(5);
    s.boxes = values().getShopBuyNumByName("box");
    const auto found = package().getRoles().find(1);
    EXPECT_NE(found, package().getRoles().end()) << "the role record must never be lost";
    if (found == package().getRoles().end()) return s;
    const std::string& nickname = found->second->nickname;
    s.role = nickname.size() > 5 ? std::atoi(nickname.c_str() + 5) : -1;
    EXPECT_EQ(nickname, "gen \"" + std::to_string(s.role) + "\"");
    EXPECT_EQ(found->second->nowLv.get(), s.role % 40 + 1) << "a record is written whole";
    return s;
  }
};

TEST_F(PlayerStateCrashTest, AKillDuringASaveLosesAtMostTheLastChange) {
  addRoleRow(11);
  ASSERT_TRUE(package().addRole(makeRole(11)));
  writeGeneration(1);
  std::mt19937 rng(2027);
  Seen last = readGeneration();
  for (int round = 0; round < 25; ++round) {
    int n = 0;
    const bool killed = kri_test::killDuringWrites(
        [&n] {
          restart();
          n = values().getGolds().getMainNum();
        },
        [&n] { writeGeneration(++n); }, std::uint32_t(rng() % 3000));
    ASSERT_TRUE(killed);
    const Seen now = readGeneration();
    EXPECT_GE(now.golds, now.items);
    EXPECT_GE(now.items, now.boxes);
    EXPECT_GE(now.boxes, now.role);
    EXPECT_LE(now.golds, now.role + 1);
    EXPECT_GT(now.role, last.role) << "a finished change must survive the kill; round " << round;
    last = now;
    if (HasFailure()) break;
  }
}

}  // namespace

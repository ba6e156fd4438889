/*
 * Reads gift-box rows, tests a box's conditions and draws its waiting time. The waiting bounds are
 * cut to whole seconds while the row is read, so drawNextTime works in seconds throughout.
 */
#include "main/data/GiftBoxStaticInfo.h"

#include <algorithm>
#include <random>

#include "engine/core/random.h"
#include "main/data/GameCells.h"

bool s_giftBoxTrigger::holds(int stage, bool networkReachable) const {
  if (type == 1) return minValue <= float(stage) && float(stage) <= maxValue;
  if (type == 2) return networkReachable;
  return true;
}

int GiftBoxStaticInfo::drawNextTime() const {
  if (nextTime.empty()) return 0;
  const int first = nextTime[0], second = nextTime.size() > 1 ? nextTime[1] : first;
  // The distribution requires its lower bound first, hence the min and max; both ends can be
  // drawn, so entries 30 and 10 give 10 to 30 seconds.
  return std::uniform_int_distribution<int>(std::min(first, second), std::max(first, second))(brio::randomEngine());
}

void GiftBoxStaticInfo::_setByItemDataWithoutSetID(const VerinValueMap& row) {
  boxId = row["id"].asInt();
  note = GameCells::text(row["note"]);
  rewardDes = GameCells::text(row["rewardDes"]);
  des = GameCells::text(row["des"]);
  res = GameCells::text(row["res"]);
  StaticInfo::loadStringInfoToIntVector(GameCells::text(row["skillID"]), &skillID);
  adsMode = row["adsMode"].asInt();
  trigger.clear();
  GameCells::forEachGroup(row["trigger"], 3, [this](const GameCells::Values& g) {
    // The cell holds type, minimum, maximum, while the struct declares maxValue before minValue,
    // so g[2] goes in ahead of g[1]: "1|5|20" holds for stages 5 to 20.
    trigger.push_back({std::int8_t(g[0].asInt()), g[2].asFloat(), g[1].asFloat()});
  });
  StaticInfo::loadStringInfoToIntVector(GameCells::text(row["nextTime"]), &nextTime);
  for (int& ms : nextTime) ms /= 1000;
  disappear = GameCells::seconds(row["disappear"]);
}

// The tutorial plot of the battle, between the battle logic and the battle scene. This first form carries no plot
// of its own. Engine thread.
#pragma once

#include "main/battle/BattleLogic.h"

class BattlePlot : public BattleLogic {
 protected:
  BattlePlot() = default;
  ~BattlePlot() = default;
};

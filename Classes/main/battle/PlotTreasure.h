// The treasure and unlock plots of tutorial steps 9 and 10: the first treasure box opened from the shop and the role
// it gives saved (stage 6), the free unlock of the item windows at stages 5 and 9, and the double-gold offer at the
// stage the game settings name, each shown once per save. Engine thread.
#pragma once

#include <string>

class BattlePlot;

class PlotTreasure {
 public:
  static constexpr int kMainPlayBoxReached = 10;
  static constexpr const char* kFirstUnlockDoubleGold = "ud_startPlot_unlockDoubleGold";
  static constexpr const char* kFirstFreeDoubleGold = "ud_startPlot_freeDoubleGold";

  static void startPlot_BoxStart(BattlePlot& plot);
  static void startPlot_BoxRoleGetStep1(BattlePlot& plot);
  static void startPlot_BoxRoleGetStep2(BattlePlot& plot);
  static void startPlot_BoxRoleGetStep3(BattlePlot& plot);
  static void startPlot_CheckFiveItemUnlock(BattlePlot& plot);
  static void startPlot_CheckNextTheme(BattlePlot& plot);
  static void startPlot_CheckNineItemUnlock(BattlePlot& plot);
  static void startPlot_unlockDoubleGold(BattlePlot& plot);
  static void startPlot_freeDoubleGold(BattlePlot& plot);

 private:
  // 0.3 s on, the item window's free-unlock button gets its tip (tag, text, function name).
  static void _pointAtFreeUnlock(BattlePlot& plot, int tag, const std::string& text, const std::string& key);
};

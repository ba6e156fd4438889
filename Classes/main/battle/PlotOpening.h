// The opening plots, tutorial steps 1 and 2 to 3: the first fairy, the wall, the first enemy tapped to death while
// the apple hero is guarded, several enemies, then the first attack phase sent with the battle button. Each step
// checks that the apple and the plot's enemy are still there; a plot that cannot start restores the input and the
// spawning and stops without saving a step. Engine thread.
#pragma once

class BattlePlot;

class PlotOpening {
 public:
  static constexpr int kFirstEnemyId = 6001;
  static constexpr int kKillsToGoOn = 3;

  static void startPlot_ChooseFairy(BattlePlot& plot);
  static void onUIShow_ChooseFairy(BattlePlot& plot);
  static void onUIHide_ChooseFairy(BattlePlot& plot);
  static void startPlot_CreateWall(BattlePlot& plot);
  static void startPlot_CreateFirstEnemy(BattlePlot& plot);
  static void startPlot_ProtectApple(BattlePlot& plot);
  static void startPlot_TapEnemy(BattlePlot& plot);
  static void startPlot_ManyEnemies(BattlePlot& plot);
  static void startPlot_SwitchAttackPhase(BattlePlot& plot);

 private:
  static void _onFirstEnemyDie(BattlePlot& plot);
};

// The main-menu plots, tutorial steps 3 and 4 to 5: the apple shows the main menu and the fairy's level-up, the
// first attack phase is sent once the battle button is ready, and the first skill is pointed at once it is.
// Engine thread.
#pragma once

class BattlePlot;

class PlotMainMenu {
 public:
  static constexpr float kFirstSkillAfter = 8.f;

  static void startPlot_AppleTalkRightUI(BattlePlot& plot);
  static void startPlot_CheckAttackPhase(BattlePlot& plot);
  static void startPlot_StartAttackAndCheckBoss(BattlePlot& plot);
  static void startPlot_UseFirstSkill(BattlePlot& plot);
};

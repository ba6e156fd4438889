// The growth and capture plots, tutorial steps 5 to 8 and on to 9: the apple hero levelled up from the role bag,
// then the pear (role 2007) met, captured with the capture skill and saved from the new-role card. Engine thread.
#pragma once

class BattlePlot;

class PlotGrowth {
 public:
  static constexpr int kPearId = 2007;
  static constexpr float kPearY = 232.5f;

  static void startPlot_AppleStronger(BattlePlot& plot);
  static void startPlot_CheckAppleAutoAttackUntilNextState(BattlePlot& plot);
  static void startPlot_CheckPearOccur(BattlePlot& plot);
  static void startPlot_StartCapture(BattlePlot& plot);
  static void startPlot_CheckCaptureSuccess(BattlePlot& plot);
  static void startPlot_CheckCaptureRoleGet(BattlePlot& plot);
  static void startPlot_CheckCaptureNextStage(BattlePlot& plot);
};

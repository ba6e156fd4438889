// The fusion and rating plots, tutorial steps 11 to 15: two roles fused from the role bag at stage 11 (a full bag
// grows by one so that the fused role fits), the fused role pointed at in the bag, then the rating window asked for
// at stage 13 once input is on. Engine thread.
#pragma once

class BattlePlot;

class PlotFusion {
 public:
  static constexpr int kFusedRoleId = 2013;
  static constexpr int kMainPlayFused = 13;
  static constexpr int kMainPlayRated = 15;

  static void startPlot_MixStart(BattlePlot& plot);
  static void startPlot_CheckMixResult(BattlePlot& plot);
  static void startPlot_RateUs(BattlePlot& plot);
};

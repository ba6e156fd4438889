// The second fairy's arrival at the stage the game settings name: the fairy the player does not fight with flies in
// as "G-sfairy" under the overlay's highlight, says its line, joins the owned fairies five levels above the fighting
// one and flies off; a tip then points at the main menu, whose opening shows the new fairy in the fairy bag. The
// fairy is added even when its display or the highlight cannot be made. Engine thread.
#pragma once

class BattlePlot;

class PlotSecondFairy {
 public:
  static constexpr int kFirstFairy = 1001;
  static constexpr int kSecondFairy = 1002;
  static constexpr int kLevelsAbove = 5;
  static constexpr int kGuideStep = 102;

  static void startPlot_SecondFairyOccur(BattlePlot& plot);
  static void startPlot_MeetNewFairy(BattlePlot& plot);

  // The fairy that arrives: 1002 when the fighting fairy is 1001, else 1001.
  static int arrivingFairy();
  // Adds the fairy to the owned ones at the fighting fairy's level + 5, saved; false when it could not be added.
  static bool addArrivingFairy(int roleId);
};

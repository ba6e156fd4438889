// The game's side of the application object: what the launch and the background switches call in the game.
#pragma once

#include "framework/app/AppDelegate.h"

class GameEntryPoints {
 public:
  // Resolution from GlobalSettings, the loading scene as the first scene, the battle event bus of BattleEnvironment.
  static AppDelegate::GameEntry make();
};

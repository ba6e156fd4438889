/*
 * Fills the application's entry with three lambdas, so nothing in the game runs until the
 * application calls them; battle events are forwarded with a null third argument.
 */
#include "main/scenes/GameEntryPoints.h"

#include "main/battle/BattleEnvironment.h"
#include "main/data/GlobalSettings.h"
#include "main/scenes/LoadingScene.h"

AppDelegate::GameEntry GameEntryPoints::make() {
  AppDelegate::GameEntry entry;
  entry.refreshResolution = [] { GlobalSettings::refreshResolution(); };
  entry.createFirstScene = [] { return LoadingScene::createScene(); };
  entry.battleEvent = [](int8_t type, int8_t occur) {
    BattleEnvironment::getInstance()->dispatchBattleEvent(type, occur, nullptr);
  };
  return entry;
}

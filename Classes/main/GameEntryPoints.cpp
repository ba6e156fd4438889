/*
 * Fills the entry with callbacks that capture nothing, so the settings, scene and battle
 * environment are reached only when each callback runs.
 */
#include "main/GameEntryPoints.h"

#include "main/BattleEnvironment.h"
#include "main/GlobalSettings.h"
#include "main/LoadingScene.h"

AppDelegate::GameEntry GameEntryPoints::make() {
  AppDelegate::GameEntry entry;
  entry.refreshResolution = [] { GlobalSettings::refreshResolution(); };
  entry.createFirstScene = [] { return LoadingScene::createScene(); };
  entry.battleEvent = [](int8_t type, int8_t occur) {
    BattleEnvironment::getInstance()->dispatchBattleEvent(type, occur, nullptr);
  };
  return entry;
}

/*
 * Reloads the game tables one after another and turns template node maps into collision shapes
 * through an installed function. The manager itself holds no rows, only that function, so
 * setCollideShapeMaker has to run before a reload that needs shapes.
 */
#include "main/data/StaticInfoManager.h"

#include "engine/core/log.h"
#include "main/data/BulletStaticInfo.h"
#include "main/data/CaptureStaticInfo.h"
#include "main/data/EffectStaticInfo.h"
#include "main/data/GameSettingStaticInfo.h"
#include "main/data/GiftBoxStaticInfo.h"
#include "main/data/ItemStaticInfo.h"
#include "main/data/MixFormulaStaticInfo.h"
#include "main/data/MixResultStaticInfo.h"
#include "main/data/OpenFuntionStaticInfo.h"
#include "main/data/RechargeStaticInfo.h"
#include "main/data/RoleStaticInfo.h"
#include "main/data/SkillStaticInfo.h"
#include "main/data/StageStaticInfo.h"
#include "main/data/TreasureStaticInfo.h"

StaticInfoManager* StaticInfoManager::getInstance() {
  static StaticInfoManager* instance = [] {
    // The static local runs this once, on the first call; as the object is never deleted, it stays
    // usable while other statics are destroyed at exit.
    auto* manager = new StaticInfoManager();  // process lifetime
    manager->_init();
    return manager;
  }();
  return instance;
}

void StaticInfoManager::reloadAllStaticInfos() {
  GameSettingStaticInfo::reloadStaticInfos();
  EffectStaticInfo::reloadStaticInfos();
  SkillStaticInfo::reloadStaticInfos();
  // Runs straight after the skill rows are reloaded, so the map does not lag behind them.
  SkillStaticInfo::reloadGroupToLevelSkillMap();
  BulletStaticInfo::reloadStaticInfos();
  RoleStaticInfo::reloadStaticInfos();
  StageStaticInfo::reloadStaticInfos();
  TreasureStaticInfo::reloadStaticInfos();
  RechargeStaticInfo::reloadStaticInfos();
  ItemStaticInfo::reloadStaticInfos();
  CaptureStaticInfo::reloadStaticInfos();
  MixFormulaStaticInfo::reloadStaticInfos();
  MixResultStaticInfo::reloadStaticInfos();
  GiftBoxStaticInfo::reloadStaticInfos();
  OpenFuntionStaticInfo::reloadStaticInfos();
}

std::shared_ptr<CollideShape> StaticInfoManager::makeCollideShape(const VerinValueMap& shapeMap) const {
  BRIO_CHECK(m_collideShapeMaker);
  // The failed check does not stop the call, and invoking an empty std::function would throw, so
  // the maker is tested again.
  return m_collideShapeMaker ? m_collideShapeMaker(shapeMap) : nullptr;
}

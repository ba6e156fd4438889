/*
 * Turns a role id into an enemy on the field. A stored role is raised to the stage's level, a
 * fight record is made from it and scaled by the stage, and only then is the enemy built from that
 * record. The enemy is placed beyond the right edge, handed to the battle logic, given an escape
 * skill on request, and last marked capturable or counted.
 */
#include "main/battle/CaptureEnemyMaker.h"

#include <cmath>

#include "engine/core/node.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/BattleLogic.h"
#include "main/battle/BattleMath.h"
#include "main/battle/CaptureQueue.h"
#include "main/battle/CollideEnemy.h"
#include "main/battle/InterfaceBridge.h"
#include "main/battle/ObjectCreator.h"
#include "main/battle/SkillDynamicInfo.h"
#include "main/battle/SkillManager.h"
#include "main/data/GameSettingStaticInfo.h"
#include "main/data/GlobalSettings.h"
#include "main/data/RoleStaticInfo.h"
#include "main/data/RoleStoringInfo.h"
#include "main/data/SkillStaticInfo.h"
#include "main/data/StageStaticInfo.h"

namespace {

constexpr float kLowestY = 75.f;
constexpr float kHighestY = 390.f;
constexpr float kOffScreen = 0.6f;

void addEscapeSkill(CollideRole& enemy, int stage) {
  // Without escape groups the level is 0; when the lookup finds no row for a level, the enemy
  // simply goes without the skill.
  const int level = CaptureQueue::escapeSkillLevel(GameSettingStaticInfo::m_gameSettings->escapeLv, stage,
                                                   battle_math::uniformInt);
  const SkillStaticInfo* row = SkillStaticInfo::getSkillByGroupIdAndLevel(CaptureEnemyMaker::kEscapeSkillGroup, level);
  if (row == nullptr || !enemy.getSkillManager()) return;
  if (auto skill = ObjectCreator::createSkill(SkillDynamicInfo::create(row)))
    enemy.getSkillManager()->addSkillStatus(skill);
}

}  // namespace

int& CaptureEnemyMaker::tankSlimeCount() {
  // Handed out by reference, so a caller can clear the count as well as read it.
  static int count = 0;
  return count;
}

CollideEnemy* CaptureEnemyMaker::createOneCaptureEnemy(BattleLogic& logic, int roleId, bool withEscapeSkill) {
  const RoleStoringInfo::Shared role = RoleStoringInfo::createWithStaticID(roleId, !withEscapeSkill, false);
  if (role == nullptr) return nullptr;
  const BattleEnvironment* environment = BattleEnvironment::getInstance();
  const StageStaticInfo* stage = environment->currentStage;
  // Without a current stage the enemy is made at level 1 and the stage multipliers are skipped.
  const int stageNumber = stage != nullptr ? stage->id : 1;
  role->setLevel(stageNumber);
  const std::shared_ptr<CollideRoleRecord> record = ObjectCreator::createRoleRecord(*role);
  if (stage != nullptr) {
    // Only the hit points depend on the phase; the attack factor is the same in both.
    record->hitPoints *= environment->attackPhase ? stage->attackHP : stage->defenseHP;
    record->attackPower *= stage->attackDP;
  }
  CollideEnemy* enemy = ObjectCreator::createEnemy(record);
  if (enemy == nullptr) return nullptr;
  const brio::Node* image = enemy->getImage();
  // A mirrored image has a negative x scale; without fabs the offset would put the enemy inside
  // the right edge. At a scaled width of 100 it stands 60 beyond it.
  const float width = image != nullptr ? image->getContentSize().width * std::fabs(image->getScaleX()) : 0.f;
  const float y = battle_math::uniformReal(kLowestY, kHighestY);
  enemy->setPosition(brio::Vec2(GlobalSettings::GS_SCREEN_WIDTH + kOffScreen * width, y));
  logic.addEnemy(enemy);
  if (withEscapeSkill) addEscapeSkill(*enemy, stageNumber);
  checkToSendCapture(enemy);
  return enemy;
}

void CaptureEnemyMaker::checkToSendCapture(CollideRole* role) {
  if (role == nullptr || role->roleInfo == nullptr) return;
  // These roles leave before the mark, whether or not their id is in the counted span.
  if (role->roleInfo->phyle == kNeverCapturedPhyle) {
    if (role->roleInfo->id >= kFirstTankSlime && role->roleInfo->id <= kLastTankSlime) ++tankSlimeCount();
    return;
  }
  role->setCanBeCaptured(true);
  InterfaceBridge::getInstance()->fromInterface_onCaptureEnableChanged(nullptr);
}

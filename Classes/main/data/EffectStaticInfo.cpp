/*
 * Leads from an effect id to its row, from the row's res to a cached frame animation, and from
 * there to a one-shot or endless action. Each step builds on the one before and hands a null
 * straight on.
 */
#include "main/data/EffectStaticInfo.h"

#include "engine/core/action_composite.h"
#include "engine/render/animate.h"
#include "framework/resources/AnimLoader.h"
#include "main/data/GameCells.h"

brio::Animation* EffectStaticInfo::getFrameAnim(int id) {
  const EffectStaticInfo* row = getStaticInfoByID(id);
  return row == nullptr ? nullptr : AnimLoader::getPublicAnim(row->res);
}

brio::Animate* EffectStaticInfo::getFrameAction(int id) {
  brio::Animation* animation = getFrameAnim(id);
  return animation == nullptr ? nullptr : brio::Animate::create(animation);
}

// The null check comes first, so RepeatForever is not built around a missing action.
brio::Action* EffectStaticInfo::getFrameLoopAction(int id) {
  brio::Animate* once = getFrameAction(id);
  return once == nullptr ? nullptr : brio::RepeatForever::create(once);
}

void EffectStaticInfo::_setByItemDataWithoutSetID(const VerinValueMap& row) {
  effectType = row["effectType"].asInt();
  res = GameCells::text(row["res"]);
}

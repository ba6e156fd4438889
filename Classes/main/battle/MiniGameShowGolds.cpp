/*
 * Sums gold in one number on a scene node, then moves the node to the gold icon and hands the sum
 * over. init finds the two display nodes by name, gainGolds adds and redraws through
 * _refreshShowGolds, and startFly runs a sequence whose middle step calls _onFlyFinished. The sum
 * is read only at that step, so gold added during the flight is credited too.
 */
#include "main/battle/MiniGameShowGolds.h"

#include "editor/layout/EditorJsonMapGroup.h"
#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "framework/audio/VerinAudio.h"
#include "framework/ui/NumberAtlas.h"
#include "framework/ui/VerinLabel.h"
#include "main/data/GlobalSettings.h"
#include "main/data/UserInfo.h"
#include "main/data/UserValues.h"

namespace {

constexpr const char* kTag = "MiniGameShowGolds";
constexpr int kPulseTag = 3109;

}  // namespace

MiniGameShowGolds* MiniGameShowGolds::create() { return brio::createAutoreleased<MiniGameShowGolds>(); }

MiniGameShowGolds::~MiniGameShowGolds() = default;

bool MiniGameShowGolds::init() {
  if (!brio::Node::init()) {
    return false;
  }
  golds = 0;
  const VerinValueMap loaded = UserInfo::getInstance()->getEditorJsonMapGroup().loadNode(this, kLayoutName, true,
                                                                                         nullptr);
  // A missing layout does not fail init, because the code that uses icon and goldLabel copes with
  // null.
  if (!loaded.isMap()) {
    brio::log(brio::LogLevel::Warn, kTag, "no layout node \"%s\": the counter shows nothing", kLayoutName);
  }
  icon = findChildByNameRecursive(kIconName);
  goldLabel = findChildByNameRecursive(kLabelName);
  _refreshShowGolds();
  return true;
}

void MiniGameShowGolds::gainGolds(const SmartBigNum* amount) {
  if (amount == nullptr) {
    return;
  }
  golds += *amount;
  if (icon != nullptr) {
    // Gains can come faster than the 0.08 s pulse, so the running one is stopped first; otherwise
    // two would set the scale at once. Both targets are absolute, so restarts never add up and the
    // icon ends at 1.2.
    icon->stopActionByTag(kPulseTag);
    brio::Action* pulse = brio::Sequence::create(brio::ScaleTo::create(0.035f, 1.56f),
                                                 brio::ScaleTo::create(0.045f, 1.2f));
    pulse->setTag(kPulseTag);
    icon->runAction(pulse);
  }
  _refreshShowGolds();
}

void MiniGameShowGolds::startFly() {
  if (m_flying) {
    return;
  }
  m_flying = true;
  // MoveTo works in the parent's coordinates, so the icon position is converted to them; without a
  // parent it is used as it is.
  const brio::Vec2 target = getParent() != nullptr ? getParent()->convertToNodeSpace(GlobalSettings::GS_GOLD_ICON_POS)
                                                   : GlobalSettings::GS_GOLD_ICON_POS;
  // RemoveSelf must stay last: the callback uses this, and leaving the parent may destroy the
  // node.
  runAction(brio::Sequence::create(brio::MoveTo::create(kFlySeconds, target),
                                   brio::CallFunc::create([this] { _onFlyFinished(); }), brio::RemoveSelf::create()));
}

void MiniGameShowGolds::_onFlyFinished() {
  VerinAudio::getInstance()->playAudio("sound_mana_get");
  UserInfo::getInstance()->getUserValues().gainGolds(golds);
}

void MiniGameShowGolds::_refreshShowGolds() {
  const std::string text = golds.getString();
  if (auto* label = dynamic_cast<VerinLabel*>(goldLabel); label != nullptr) {
    label->setString(text);
  } else if (auto* atlas = dynamic_cast<NumberAtlas*>(goldLabel); atlas != nullptr) {
    atlas->setString(text);
  }
}

/*
 * Keeps a centred strip of status icons whose nodes are looked up by status name. Adding or
 * removing an icon changes the children of the icon row, after which the background is resized and
 * the row centred again from the child count, so that count is the one source of the layout. The
 * last icon is not dropped at once: it is renamed, stays counted while the strip shrinks, and is
 * either taken over by a new status or removed by a delayed callback.
 */
#include "main/battle/SkillBuffStatus.h"

#include "engine/core/action_composite.h"
#include "engine/core/action_ease.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"

namespace {
constexpr float kRowY = 30.f;
constexpr float kSlot = SkillBuffStatus::kIconSize + SkillBuffStatus::kSpacing;
constexpr float kBackgroundHeight = 38.f;
}  // namespace

SkillBuffStatus* SkillBuffStatus::create() { return brio::createAutoreleased<SkillBuffStatus>(); }

bool SkillBuffStatus::init() {
  if (!brio::Node::init()) {
    return false;
  }
  createBuffBG();
  return true;
}

void SkillBuffStatus::createBuffBG() {
  m_background = brio::Scale9Sprite::createWithSpriteFrameName(kBackgroundFrame);
  // Falls back to an empty sprite when the frame is missing, because the later calls use
  // m_background without a null check.
  if (m_background == nullptr) {
    m_background = brio::Scale9Sprite::create();
  }
  m_background->setAnchorPoint(brio::Vec2(0.5f, 0.5f));
  m_background->setPosition(0.f, kRowY);
  addChild(m_background);
  m_iconRow = brio::Node::create();
  m_iconRow->setPosition(0.f, kRowY);
  addChild(m_iconRow);
  // Has to come after the icon row exists, since the size is worked out from that row's child
  // count.
  refreshTelescopicBG();
}

int SkillBuffStatus::_iconCount() const { return static_cast<int>(m_iconRow->getChildren().size()); }

void SkillBuffStatus::addBuffStatus(const std::string& name) {
  if (m_iconRow->getChildByName(name) != nullptr) {
    return;
  }
  brio::SpriteFrame* frame = brio::SpriteFrameCache::getInstance().getSpriteFrameByName(name + ".png");
  if (m_pendingRemoval) {
    auto* fading = dynamic_cast<brio::Sprite*>(m_iconRow->getChildByName(kFadingName));
    if (fading != nullptr && frame != nullptr) {
      // Clearing the flag turns the delayed callback still waiting into a no-op, so the sprite
      // renamed below survives it.
      m_pendingRemoval = false;
      fading->setSpriteFrame(frame);
      fading->setName(name);
      doAniScale(true);
      refreshTelescopicBG();
      refreshBuffStatusPosition();
      return;
    }
  }
  if (frame == nullptr) {
    return;
  }
  // Tested before the new icon is added: only an empty row pops in, later icons just widen it.
  if (_iconCount() == 0) {
    doAniScale(true);
  }
  brio::Sprite* icon = brio::Sprite::createWithSpriteFrame(frame);
  icon->setAnchorPoint(brio::Vec2(0.5f, 0.5f));
  icon->setScale(kIconScale);
  icon->setName(name);
  m_iconRow->addChild(icon);
  refreshTelescopicBG();
  refreshBuffStatusPosition();
}

void SkillBuffStatus::removeBuffStatus(const std::string& name) {
  brio::Node* icon = m_iconRow->getChildByName(name);
  if (icon == nullptr) {
    return;  // another status's icon stays as it is
  }
  if (_iconCount() == 1) {
    doAniScale(false);
    m_pendingRemoval = true;
    // Under the fading name the icon is no longer found by its status name, so the same status can
    // be added again and take the sprite over.
    icon->setName(kFadingName);
    // Drops the callback of an earlier removal. Otherwise, with removals at 0 s and 0.2 s and a
    // takeover between them, the first callback would fire at 0.4 s and cut the second wait short.
    stopActionByTag(kDelayedRemovalTag);
    brio::Action* removal = brio::Sequence::create(brio::DelayTime::create(0.4f), brio::CallFunc::create([this]() {
                                                     if (m_pendingRemoval) {
                                                       brio::Node* fading = m_iconRow->getChildByName(kFadingName);
                                                       if (fading != nullptr) {
                                                         fading->removeFromParent();
                                                       }
                                                       m_pendingRemoval = false;
                                                       refreshTelescopicBG();
                                                       refreshBuffStatusPosition();
                                                     }
                                                   }));
    removal->setTag(kDelayedRemovalTag);
    runAction(removal);
  } else {
    icon->removeFromParent();
  }
  refreshTelescopicBG();
  refreshBuffStatusPosition();
}

void SkillBuffStatus::doAniScale(bool show) {
  if (show) {
    setScale(0.f);
    runAction(brio::EaseBackOut::create(brio::ScaleTo::create(0.4f, 1.f)));
  } else {
    runAction(brio::EaseBackIn::create(brio::ScaleTo::create(0.2f, 0.f)));
  }
}

void SkillBuffStatus::refreshTelescopicBG() {
  const int n = _iconCount();
  // Three icons give 6 + 34 * 3 = 108 in width; an empty row gets height 0.
  m_background->setContentSize(brio::Size(6.f + kSlot * static_cast<float>(n), n == 0 ? 0.f : kBackgroundHeight));
}

void SkillBuffStatus::refreshBuffStatusPosition() {
  const int n = _iconCount();
  // Icons sit at 0, 34, 68 and so on inside the row, so the row is shifted to centre them: for
  // three, 16 - (102 - 2) / 2 = -34, which puts them at -34, 0 and 34.
  m_iconRow->setPositionX(kIconSize / 2.f - (kSlot * static_cast<float>(n) - kSpacing) / 2.f);
  int slot = 0;
  for (brio::Node* icon : m_iconRow->getChildren()) {
    icon->setPosition(static_cast<float>(slot) * kSlot, 0.f);
    ++slot;
  }
}

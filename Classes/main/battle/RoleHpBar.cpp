/*
 * Builds the bar by laying a loading bar over its own back picture, and turns rates from 0 to 1
 * into the loading bar's percent and back. A rate of 0.25 becomes 25 percent.
 */
#include "main/battle/RoleHpBar.h"

#include "engine/core/ref.h"
#include "engine/render/sprite_frame_cache.h"
#include "framework/ui/VerinLoadingBar.h"

RoleHpBar* RoleHpBar::create() { return brio::createAutoreleased<RoleHpBar>(); }

RoleHpBar::~RoleHpBar() = default;

bool RoleHpBar::init() {
  brio::SpriteFrame* back = brio::SpriteFrameCache::getInstance().getSpriteFrameByName(kBackFrame);
  if (back == nullptr || !brio::Sprite::init()) {
    return false;
  }
  setSpriteFrame(back);
  progress = VerinLoadingBar::createWithSpriteFrameName(kProgressFrame);
  if (progress == nullptr) {
    return false;
  }
  progress->setNormalizedPosition(brio::Vec2(0.5f, 0.5f));
  addChild(progress);
  progress->setPercent(100.f);
  return true;
}

// Needs a successful init, since progress stays null until then.
void RoleHpBar::setRate(float rate) { progress->setPercent(rate * 100.f); }

float RoleHpBar::getRate() const { return progress->getPercent() / 100.f; }

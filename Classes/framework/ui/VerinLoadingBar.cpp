/*
 * Moves a loading bar towards a target percentage. m_percent holds the target while the engine bar
 * holds the shown value; setPercent sets both, and setPercentInRate sets the target and schedules
 * _updateChangeRate, which moves the shown value each frame until the two are equal.
 */
#include "framework/ui/VerinLoadingBar.h"

#include <algorithm>

#include "framework/ui/PercentStep.h"

namespace {

constexpr const char* kChangeKey = "VerinLoadingBar.rate";

template <class Init>
VerinLoadingBar* createBar(Init initWithPicture) {
  auto* bar = new VerinLoadingBar();
  // The bar is autoreleased only once both steps succeed; until then nothing else owns it, so a
  // failure deletes it.
  if (bar->init() && initWithPicture(bar)) {
    bar->autorelease();
    return bar;
  }
  delete bar;
  return nullptr;
}

}  // namespace

VerinLoadingBar* VerinLoadingBar::createWithSpriteFrameName(const std::string& name) {
  return createBar([&](VerinLoadingBar* bar) { return bar->initWithSpriteFrameName(name); });
}

VerinLoadingBar* VerinLoadingBar::createWithFileName(const std::string& file) {
  return createBar([&](VerinLoadingBar* bar) { return bar->initWithFileName(file); });
}

bool VerinLoadingBar::init() {
  if (!brio::LoadingBar::init()) return false;
  m_inChangeRate = false;
  setPercent(0.f);
  m_changeRate = 200.f;
  return true;
}

bool VerinLoadingBar::initWithSpriteFrameName(const std::string& name) {
  loadTexture(name, TextureResType::Plist);
  return getSpriteFrame() != nullptr;
}

bool VerinLoadingBar::initWithFileName(const std::string& file) {
  loadTexture(file, TextureResType::Local);
  return getSpriteFrame() != nullptr;
}

void VerinLoadingBar::setPercent(float percent) {
  _stopChange();
  m_percent = std::clamp(percent, 0.f, 100.f);
  brio::LoadingBar::setPercent(m_percent);
}

// A rate of 0 or less would never arrive (and the rewarded-video wait waits for the bar to stop): it jumps.
void VerinLoadingBar::setPercentInRate(float percent, float ratePerSecond) {
  if (ratePerSecond <= 0.f) {
    setPercent(percent);
    return;
  }
  m_percent = std::clamp(percent, 0.f, 100.f);
  m_changeRate = ratePerSecond;
  // The scheduled function reads m_percent and m_changeRate anew each frame, so a running change
  // needs no second schedule to follow the new target.
  if (m_inChangeRate && isScheduled(kChangeKey)) return;
  m_inChangeRate = true;
  schedule([this](float seconds) { _updateChangeRate(seconds); }, 0.f, kChangeKey);
}

void VerinLoadingBar::_updateChangeRate(float seconds) {
  const float next = PercentStep::next(getPercentShown(), m_percent, m_changeRate, seconds);
  // The engine bar's setter is called directly, because this class's setPercent would stop the
  // change and replace the target.
  brio::LoadingBar::setPercent(next);
  if (next == m_percent) _stopChange();
}

void VerinLoadingBar::_stopChange() {
  m_inChangeRate = false;
  unschedule(kChangeKey);
}

/*
 * Keeps the lines in a queue, newest first, beside the layout's child list, and sizes itself by
 * adding and subtracting line heights. Each pushed line gets a callback that leads back to
 * removeToast when its fade-out ends, and the last removal takes the stack out of the scene. The
 * queue holds its own reference to each line, given up on removal or in the destructor.
 */
#include "framework/ui/NativeToastMap.h"

#include <algorithm>

#include "engine/core/action_interval.h"
#include "engine/core/log.h"
#include "framework/ui/NativeToast.h"

namespace {

constexpr const char* kTag = "NativeToast";
constexpr float kFadeSeconds = 0.3f;

}  // namespace

NativeToastMap* NativeToastMap::create() { return brio::createAutoreleased<NativeToastMap>(); }

// A line that outlives its stack (held elsewhere) no longer calls back into it.
NativeToastMap::~NativeToastMap() {
  for (NativeToastUnit* unit : m_toasts) {
    unit->setOnFadeOutFinishedCallback(nullptr);
    unit->release();
  }
  if (NativeToast::m_nowNativeToastMap == this) NativeToast::m_nowNativeToastMap = nullptr;
}

bool NativeToastMap::init() {
  if (!brio::Layout::init()) return false;
  setLayoutType(Type::Vertical);
  setAnchorPoint(brio::Vec2(0.5f, 0.f));
  setNormalizedPosition(brio::Vec2(NativeToast::kToastMapX, NativeToast::kToastMapY));
  setBackGroundColorType(BackGroundColorType::Solid);
  setBackGroundColor(brio::Color3B::black());
  setBackGroundColorOpacity(128);
  setCascadeOpacityEnabled(true);
  setOpacity(0);
  return true;
}

void NativeToastMap::pushToast(NativeToastUnit* unit) {
  _fadeInBackground();
  const std::size_t maxLines = std::size_t(std::max(NativeToast::getMaxLineCount(), 1));
  // Runs before the new line is queued: with a limit of 5 and 5 lines held, index 4 is the oldest.
  // It stays queued while it fades, so the next push finds the following line at index 4.
  if (m_toasts.size() >= maxLines) m_toasts[maxLines - 1]->startFadeOut(kFadeSeconds);
  unit->setOnFadeOutFinishedCallback([this](NativeToastUnit* finished) { _onToastFinished(finished); });
  addChild(unit);
  unit->startFadeInOut(kFadeSeconds, NativeToast::getShowTime(), kFadeSeconds);
  unit->retain();
  m_toasts.push_front(unit);
  brio::log(brio::LogLevel::Info, kTag, "%s", unit->getLabel()->getString().c_str());
  // The width only grows, so removing a wide line does not narrow the stack.
  m_widestLine = std::max(m_widestLine, unit->getContentSize().width);
  setContentSize(brio::Size(m_widestLine, getContentSize().height + unit->getContentSize().height));
}

void NativeToastMap::_fadeInBackground() {
  stopActionByTag(NativeToastUnit::kFadeOutTag);
  // A burst of lines shares one fade-in instead of restarting it.
  if (getOpacity() == 255 || getActionByTag(kFadeInTag) != nullptr) return;
  brio::Action* fadeIn = brio::FadeIn::create(kFadeSeconds);
  fadeIn->setTag(kFadeInTag);
  runAction(fadeIn);
}

// Removing the last line removes the stack, which may be its parent's last hold on it: nothing runs after that.
void NativeToastMap::removeToast(NativeToastUnit* unit) {
  const auto held = std::find(m_toasts.begin(), m_toasts.end(), unit);
  if (held == m_toasts.end()) return;
  // The unit's height is read first, since the release below may free it.
  const float height = std::max(0.f, getContentSize().height - unit->getContentSize().height);
  setContentSize(brio::Size(m_widestLine, height));
  m_toasts.erase(held);
  unit->removeFromParent();
  unit->release();
  if (m_toasts.empty()) removeFromParent();
}

/*
 * Turns a text and a colour into a finished line and hands it to the stack of the running scene.
 * The stack is looked up by tag on every call, so a new scene gets its own stack and the
 * remembered pointer moves to it. The static settings are read when a line or stack is made,
 * except the background, which also changes a stack already shown.
 */
#include "framework/ui/NativeToast.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "framework/save/DataCoder.h"

namespace {

constexpr const char* kTag = "NativeToast";

}  // namespace

float NativeToast::m_showTime = 3.f;
bool NativeToast::m_showBackground = true;
int NativeToast::m_maxLineCount = 5;
float NativeToast::m_maxLineLength = 640.f;
NativeToastMap* NativeToast::m_nowNativeToastMap = nullptr;

void NativeToast::showToast(const std::string& text, const brio::Color4B& colour) {
  NativeToastMap* map = _findOrMakeToastMap();
  if (map == nullptr) return;
  NativeToastUnit* unit = NativeToastUnit::create();
  if (unit == nullptr) {
    brio::log(brio::LogLevel::Error, kTag, "the line cannot be made (its font does not load): %s", text.c_str());
    return;
  }
  // The order matters: the wrap width and text determine the label's size, the unit then copies
  // that size, and pushToast adds it to the stack's height.
  unit->getLabel()->setMaxLineWidth(m_maxLineLength);
  unit->getLabel()->setString(text);
  unit->getLabel()->setTextColor(colour);
  unit->refreshContentSizeByLabel();
  map->pushToast(unit);
}

// The running scene's stack, made when it has none; null without a running scene, or when the stack's tag is taken
// by another node.
NativeToastMap* NativeToast::_findOrMakeToastMap() {
  brio::Scene* scene = brio::Director::getInstance().getRunningScene();
  if (scene == nullptr) return nullptr;
  brio::Node* tagged = scene->getChildByTag(kToastMapTag);
  if (tagged != nullptr) {
    // A foreign node with this tag gives null, which is also stored as the current stack, so the
    // caller shows nothing.
    auto* map = dynamic_cast<NativeToastMap*>(tagged);
    if (map == nullptr)
      brio::log(brio::LogLevel::Error, kTag, "the scene's child of tag %d is not a toast stack", kToastMapTag);
    return m_nowNativeToastMap = map;
  }
  NativeToastMap* map = NativeToastMap::create();
  if (map == nullptr) return nullptr;
  // A new stack starts with a solid background, so only the switched-off setting has to be
  // applied.
  if (!m_showBackground) map->setBackGroundColorType(brio::Layout::BackGroundColorType::None);
  scene->addChild(map, kToastMapZOrder, kToastMapTag);
  return m_nowNativeToastMap = map;
}

void NativeToast::showToastWithTextID(const std::string& textId, const brio::Color4B& colour) {
  showToast(DataCoder::getInstance()->getStringByTextID(textId), colour);
}

// At least 1, because the stack uses the count minus one as an index.
void NativeToast::setMaxLineCount(int count) { m_maxLineCount = std::max(count, 1); }

void NativeToast::setShowBackground(bool show) {
  if (show == m_showBackground) return;
  m_showBackground = show;
  brio::Scene* scene = brio::Director::getInstance().getRunningScene();
  // Looks only, without making a stack; one made later picks up the stored flag.
  auto* map = scene != nullptr ? dynamic_cast<NativeToastMap*>(scene->getChildByTag(kToastMapTag)) : nullptr;
  if (map == nullptr) return;
  map->setBackGroundColorType(show ? brio::Layout::BackGroundColorType::Solid
                                   : brio::Layout::BackGroundColorType::None);
}

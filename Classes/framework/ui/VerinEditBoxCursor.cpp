#include "framework/ui/VerinEditBoxCursor.h"

#include "engine/core/action_composite.h"
#include "engine/core/action_interval.h"

VerinEditBoxCursor* VerinEditBoxCursor::create() { return brio::createAutoreleased<VerinEditBoxCursor>(); }

bool VerinEditBoxCursor::init() {
  if (!brio::Label::init()) return false;
  setSystemFontSize(20.f);
  setString("|");
  setAnchorPoint(brio::Vec2(0.1f, 0.42f));
  setVisible(false);
  m_started = false;
  return true;
}

void VerinEditBoxCursor::setSystemFontSize(float size) {
  brio::TTFConfig config = getTTFConfig();
  config.fontFilePath = brio::Label::findSystemFont("");
  config.fontSize = size;
  setTTFConfig(config);
}

void VerinEditBoxCursor::start() {
  if (getActionByTag(kBlinkTag) == nullptr) {
    brio::Action* blink = brio::RepeatForever::create(brio::Blink::create(kBlinkSeconds, 1));
    blink->setTag(kBlinkTag);
    runAction(blink);
  }
  m_started = true;
  resume();
}

void VerinEditBoxCursor::stop() {
  m_started = false;
  pause();
  setVisible(false);
}

void VerinEditBoxCursor::resume() {
  if (m_started) brio::Label::resume();
}

// Fixture of the tutorial overlay's tests: the button fixture's scene (960 x 640 points, synthetic touches, stepped
// frames) with the overlay made fresh for each test, a swallowing touch listener and a key listener behind
// everything that count what the overlay lets through, and the overlay, its default tips and the framework's
// utility singleton (which holds the global input switches) destroyed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ButtonFixture.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener_keyboard.h"
#include "engine/net/http_client.h"
#include "engine/render/animation_cache.h"
#include "framework/net/HttpSender.h"
#include "framework/ui/NoviceGuide.h"
#include "framework/ui/NoviceGuideTipsTypes.h"
#include "framework/util/GameUtils.h"

namespace ui_test {

class GuideTest : public ButtonTest {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    // The start-up web-time request of the utility singleton goes to a port nobody listens on.
    HttpSender::getInstance()->setWebTimeURL("http://127.0.0.1:9/ts.php");
    m_guide = NoviceGuide::getInstance();
    ASSERT_NE(m_guide, nullptr);
    m_touchesBelowAll = addListenerBelow();
    auto* keys = brio::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](brio::KeyCode key, brio::Event*) { m_keysBelow.push_back(key); };
    brio::Director::getInstance().getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
  }

  void TearDown() override {
    NoviceGuideTipsTypes::destroyInstance();
    NoviceGuide::destroyInstance();
    brio::AnimationCache::destroyInstance();
    GameUtils::destroyInstance();
    brio::HttpClient::destroyInstance();
    ButtonTest::TearDown();
  }

  // A plain node of that size, its lower-left corner at corner, named, in parent (the scene when null).
  brio::Node* addPanel(const std::string& name, const brio::Rect& box, brio::Node* parent = nullptr) {
    brio::Node* panel = brio::Node::create();
    panel->setName(name);
    panel->setContentSize(box.size);
    place(panel, box.origin, parent != nullptr ? parent : m_scene);
    return panel;
  }

  // A step of no tip kind: no target, no touch passes, keys blocked, the chain's next id.
  static NoviceGuideInfo plainStep(int id, int nextID = -1) {
    NoviceGuideInfo step;
    step.id = id;
    step.nextID = nextID;
    step.targetMode = 2;
    step.runWhenClosed = true;
    return step;
  }

  static bool inputOn() {
    GameUtils* utils = GameUtils::getInstance();
    return utils->isGlobalTouchEnabled() && utils->isGlobalKeyboardEnabled();
  }
  int currentId() const { return m_guide->getLastGuideInfo() != nullptr ? m_guide->getLastGuideInfo()->id : -1; }
  // Touches that reached the listener behind everything so far.
  int touchesBelow() const { return *m_touchesBelowAll; }

  NoviceGuide* m_guide = nullptr;
  int* m_touchesBelowAll = nullptr;
  std::vector<brio::KeyCode> m_keysBelow;
};

}  // namespace ui_test

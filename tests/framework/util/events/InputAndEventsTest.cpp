#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "../GameUtilsFixture.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "framework/util/Series.h"

namespace {

using gameutils_test::GameUtilsFixture;

TEST(SeriesTest, SwitchIsOnOnlyWhileAllFourSourcesAllow) {
  Series series;
  EXPECT_FALSE(series.isAllOn());
  struct Step {
    std::uint8_t index;
    bool on;
    bool changed;
    bool allOn;
  } steps[] = {
      {SeriesSet::kAllSources, true, true, true},
      {0, false, true, false},
      {0, false, false, false},  // not counted: one "on" undoes two "off"
      {1, false, false, false},
      {0, true, false, false},
      {1, true, true, true},
      {1, true, false, true},
      {7, false, false, true},  // no such source
      {SeriesSet::kAllSources, false, true, false},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(series.set({s.index, s.on}), s.changed) << int(s.index) << s.on;
    EXPECT_EQ(series.isAllOn(), s.allOn) << int(s.index) << s.on;
  }
}

class InputAndEventsTest : public GameUtilsFixture {
 protected:
  void SetUp() override {
    GameUtilsFixture::SetUp();
    utils = startUtils();
    scene = kri_test::runNewScene();
    node = brio::Node::create();
    scene->addChild(node);
  }

  brio::EventDispatcher* dispatcher() const { return brio::Director::getInstance().getEventDispatcher(); }

  // Counts the touches that reach a listener of the node and the keys that reach a fixed-priority listener.
  void listenToInput() {
    auto* touch = brio::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [this](brio::Touch*, brio::Event*) {
      ++touches;
      return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(touch, node);
    auto* early = brio::EventListenerTouchOneByOne::create();
    early->onTouchBegan = [this](brio::Touch*, brio::Event*) {
      ++earlyTouches;
      return false;
    };
    dispatcher()->addEventListenerWithFixedPriority(early, INT_MIN + 1);
    auto* keys = brio::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](brio::KeyCode, brio::Event*) { ++keyEvents; };
    keys->onKeyReleased = [this](brio::KeyCode, brio::Event*) { ++keyEvents; };
    dispatcher()->addEventListenerWithFixedPriority(keys, -1);
  }

  // One tap and one key press and release; whether each got through.
  std::pair<bool, bool> probe() {
    const int touchesBefore = touches;
    const int keysBefore = keyEvents;
    brio::Director::getInstance().dispatchTouchBegan(1, brio::Vec2(5, 5));
    brio::Director::getInstance().dispatchTouchEnded(1, brio::Vec2(5, 5));
    brio::Director::getInstance().dispatchKey(brio::KeyCode::KEY_PAUSE, true);
    brio::Director::getInstance().dispatchKey(brio::KeyCode::KEY_PAUSE, false);
    return {touches > touchesBefore, keyEvents > keysBefore};
  }

  GameUtils* utils = nullptr;
  brio::Scene* scene = nullptr;
  brio::Node* node = nullptr;
  int touches = 0;
  int earlyTouches = 0;
  int keyEvents = 0;
};

TEST_F(InputAndEventsTest, InputPassesAtStartAndNoBlockerIsMadeUntilASwitchChanges) {
  EXPECT_TRUE(utils->isGlobalTouchEnabled());
  EXPECT_TRUE(utils->isGlobalKeyboardEnabled());
  utils->setGlobalTouchEnabled(true);
  utils->setGlobalTouchAndKeyEnabled(true);
  EXPECT_FALSE(utils->hasGlobalTouchEventListener());
  EXPECT_FALSE(utils->hasGlobalKeyboardEventListener());
  listenToInput();
  EXPECT_EQ(probe(), std::make_pair(true, true));
}

TEST_F(InputAndEventsTest, EachSourceBlocksUntilItIsItselfSwitchedOn) {
  listenToInput();
  struct Step {
    const char* what;
    void (GameUtils::*set)(bool);
    bool on;
    bool touchPasses;
    bool keysPass;
  } steps[] = {
      {"touch off", &GameUtils::setGlobalTouchEnabled, false, false, true},
      {"both off", &GameUtils::setGlobalTouchAndKeyEnabled, false, false, false},
      {"touch on, both still off", &GameUtils::setGlobalTouchEnabled, true, false, false},
      {"both on", &GameUtils::setGlobalTouchAndKeyEnabled, true, true, true},
      {"keys off", &GameUtils::setGlobalKeyboardEnabled, false, true, false},
      {"keys off again", &GameUtils::setGlobalKeyboardEnabled, false, true, false},
      {"keys on once", &GameUtils::setGlobalKeyboardEnabled, true, true, true},
  };
  for (const Step& s : steps) {
    (utils->*s.set)(s.on);
    EXPECT_EQ(utils->isGlobalTouchEnabled(), s.touchPasses) << s.what;
    EXPECT_EQ(utils->isGlobalKeyboardEnabled(), s.keysPass) << s.what;
    EXPECT_EQ(probe(), std::make_pair(s.touchPasses, s.keysPass)) << s.what;
  }
  EXPECT_EQ(earlyTouches, 4) << "the blocker runs before every other listener";
}

TEST_F(InputAndEventsTest, GlobalEventsReachFixedThenNodeListenersWithTheirPayload) {
  std::vector<std::string> got;
  int payload = 0;
  const auto fixedListener = [&](int type, const std::string& name, void* data) {
    got.push_back("fixed " + std::to_string(type) + " " + name + (data == &payload ? " data" : ""));
  };
  auto* fixed = utils->bindGlobalListener(fixedListener, -1);
  utils->bindGlobalListener(node, [&](int type, const std::string& name, void* data) {
    got.push_back("node " + std::to_string(type) + " " + name + (data == &payload ? " data" : ""));
  });
  utils->bindEnumListener(node, [&](int type, int value, const std::string& name, void*) {
    got.push_back("enum " + std::to_string(type) + " " + std::to_string(value) + " " + name);
  });
  utils->dispatchGlobalEvent(3, "open", &payload);
  utils->dispatchEnumEvent(4, 9, "step", nullptr);
  EXPECT_EQ(got, (std::vector<std::string>{"fixed 3 open data", "node 3 open data", "enum 4 9 step"}));

  got.clear();
  dispatcher()->removeEventListener(fixed);
  scene->removeChild(node);
  utils->dispatchGlobalEvent(1, "later", nullptr);
  utils->dispatchEnumEvent(1, 1, "later", nullptr);
  EXPECT_TRUE(got.empty()) << "node listeners end with their node";
}

TEST_F(InputAndEventsTest, CustomListenersFollowTheirNodeAndSeeTheData) {
  int value = 0;
  void* seen = nullptr;
  utils->bindCustomListener(node, "PaySuccess", [&](brio::EventCustom* event) { seen = event->getUserData(); });
  utils->dispatchCustomEvent("PaySuccess", &value);
  EXPECT_EQ(seen, &value);
  seen = nullptr;
  scene->removeChild(node);
  utils->dispatchCustomEvent("PaySuccess", &value);
  EXPECT_EQ(seen, nullptr);
}

TEST_F(InputAndEventsTest, OneShotListenersRunOnceAndKeepEachOthersBinding) {
  std::vector<std::string> got;
  utils->bindCustomListenerForUseOnce(node, "first", [&](brio::EventCustom*) { got.push_back("first"); });
  auto* second = utils->bindCustomListenerForUseOnce(node, "second",
                                                     [&](brio::EventCustom*) { got.push_back("second"); });
  EXPECT_EQ(node->getUserData(), second);

  utils->dispatchCustomEvent("first", nullptr);
  utils->dispatchCustomEvent("first", nullptr);
  EXPECT_EQ(got, (std::vector<std::string>{"first"}));
  EXPECT_EQ(node->getUserData(), second) << "the first one's removal leaves the second bound";
  EXPECT_TRUE(dispatcher()->hasEventListener(second));

  utils->dispatchCustomEvent("second", nullptr);
  utils->dispatchCustomEvent("second", nullptr);
  EXPECT_EQ(got, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(node->getUserData(), nullptr);
}

TEST_F(InputAndEventsTest, OneShotListenerMayRemoveItsNode) {
  int calls = 0;
  node->retain();
  utils->bindCustomListenerForUseOnce(node, "close", [&](brio::EventCustom*) {
    ++calls;
    scene->removeChild(node);
  });
  utils->dispatchCustomEvent("close", nullptr);
  utils->dispatchCustomEvent("close", nullptr);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(node->getUserData(), nullptr);
  node->release();
}

TEST_F(InputAndEventsTest, DelayedCallsFireAfterTheirDelayAndDieWithTheirNode) {
  std::vector<std::string> fired;
  auto* doomed = brio::Node::create();
  scene->addChild(doomed);
  EXPECT_NE(utils->delayCall(node, 0.1f, [&] { fired.push_back("node"); }), nullptr);
  utils->delayCall(doomed, 0.1f, [&] { fired.push_back("doomed"); });
  utils->_delayCallOnNowScene(0.1f, [&] { fired.push_back("scene"); });
  utils->startEngineThreadCheck();
  utils->_delayCallOnNotify(0.1f, [&] { fired.push_back("notify"); });
  EXPECT_EQ(utils->delayCall(nullptr, 0.1f, [] {}), nullptr);

  frame();
  scene->removeChild(doomed);
  EXPECT_TRUE(fired.empty());
  for (int i = 0; i < 10; ++i) frame();
  std::sort(fired.begin(), fired.end());
  EXPECT_EQ(fired, (std::vector<std::string>{"node", "notify", "scene"}));
}

}  // namespace

// Every action kind of the registry built from its map and run on a stepped clock: positions, scales, colours and
// the other properties at chosen times; the eases' curves; nested repeats; the events a script may not send; and the
// log line of a piece that builds nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ActionsFixture.h"
#include "editor/actions/EditorActionNodeStaticInfo.h"
#include "editor/actions/EditorActionSetting.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener_custom.h"
#include "engine/net/http_client.h"
#include "engine/render/animation.h"
#include "engine/render/sprite.h"
#include "framework/resources/AnimLoader.h"
#include "framework/ui/ParticleNode.h"
#include "framework/util/GameUtils.h"
#include "support/frames.h"
#include "support/log_capture.h"

namespace {

// The tests write an action map as JSON, run it on a node and read the node after some frames. In
// a map P is the family of the piece (1 interval, 2 instant, 4 ease, 8 repeat, 32 sequence), ID
// the kind within it, D the seconds, T the tag, CH the children, and 0, 1 and so on the arguments,
// written as strings. The running scene comes from the base fixture.
class ActionKindsTest : public ActionsTest {
 protected:
  // A sprite of the running scene at (10, 0), white, fully opaque, scale 1, no rotation.
  brio::Sprite* addSprite() {
    brio::Sprite* sprite = brio::Sprite::create();
    // Away from the origin, so that a move to a point and a move by an offset can be told apart:
    // to 110 and by 100 both end at x = 110.
    sprite->setPosition(10, 0);
    m_scene->addChild(sprite);
    return sprite;
  }

  // Builds and runs the map at top level on node; false when it builds nothing.
  bool run(brio::Node* node, const std::string& map) {
    return EditorActionSetting::_loadEachActionForNodeRecursively(true, json(map), node) != nullptr;
  }

  // Steps the clock by s seconds in frames of 0.05 s.
  static void seconds(float s) { kri_test::pumpFrames(int(s / 0.05f + 0.5f), 0.05f); }
};

bool near(float a, float b, float tolerance = 1.5f) { return std::abs(a - b) <= tolerance; }

// An interval map of kind id lasting 1 s with its arguments (a JSON fragment, may be empty).
std::string interval(int id, const std::string& args) {
  // The comma goes in only with arguments, since a trailing one would not be valid JSON. Kind 7
  // without arguments gives {"P": "1", "ID": "7", "D": "1"}.
  return R"({"P": "1", "ID": ")" + std::to_string(id) + R"(", "D": "1")" + (args.empty() ? "" : ", " + args) + "}";
}

// A move by (100, 0) over 1 s inside the ease of kind id, with its argument (may be empty).
std::string eased(int id, const std::string& argument = "") {
  // The ease has no D of its own; the time is the 1 s of the move it wraps.
  return R"({"P": "4", "ID": ")" + std::to_string(id) + R"(", "0": ")" + argument +
         R"(", "CH": {"0": {"P": "1", "ID": "1", "D": "1", "0": "100", "1": "0"}}})";
}

TEST_F(ActionKindsTest, IntervalKindsAtHalfTimeAndAtTheirEnd) {
  struct Case {
    int id;
    const char* args;
    // May be null, where the state half way is not checked.
    std::function<bool(brio::Sprite*)> half;  // after 0.5 s
    std::function<bool(brio::Sprite*)> end;   // after 1.1 s
  };
  // For kinds where checking x is enough: starting from 10, half of the 100 units gives 60.
  const auto x = [](float v) { return [v](brio::Sprite* s) { return near(s->getPositionX(), v); }; };
  // The expected numbers follow from the sprite's starting state: white changed by (-255, 0, -100)
  // is (0, 255, 155), and a quarter turn about (0, 0) takes (10, 0) to (0, -10). For a scale an
  // empty second argument means the first one on both axes. Kind 18's points make a cubic curve
  // from (10, 0): half way x is (10 + 3 * 10 + 3 * 110 + 110) / 8 = 60 and y is (3 * 40 + 3 * 40)
  // / 8 = 30.
  const std::vector<Case> cases{
      {0, R"("0": "110", "1": "50")",
       [](brio::Sprite* s) { return near(s->getPositionX(), 60) && near(s->getPositionY(), 25); },
       [](brio::Sprite* s) { return s->getPosition() == brio::Vec2(110, 50); }},
      {1, R"("0": "100", "1": "0")", x(60), x(110)},
      {2, R"("0": "3", "1": "")",
       [](brio::Sprite* s) { return near(s->getScaleX(), 2, 0.1f) && near(s->getScaleY(), 2, 0.1f); },
       [](brio::Sprite* s) { return s->getScaleX() == 3 && s->getScaleY() == 3; }},
      {3, R"("0": "3", "1": "0.5")", [](brio::Sprite* s) { return near(s->getScaleX(), 2, 0.1f); },
       [](brio::Sprite* s) { return s->getScaleX() == 3 && s->getScaleY() == 0.5f; }},
      {4, R"("0": "0")", [](brio::Sprite* s) { return near(s->getOpacity(), 128, 8); },
       [](brio::Sprite* s) { return s->getOpacity() == 0; }},
      {5, R"("0": "90", "1": "")", [](brio::Sprite* s) { return near(s->getRotation(), 45, 3); },
       [](brio::Sprite* s) { return near(s->getRotation(), 90, 0.01f); }},
      {5, R"("0": "10", "1": "20", "2": "30")", nullptr,
       [](brio::Sprite* s) { return s->getRotation3D() == brio::Vec3(10, 20, 30); }},
      {6, R"("0": "90")", [](brio::Sprite* s) { return near(s->getRotation(), 45, 3); },
       [](brio::Sprite* s) { return near(s->getRotation(), 90, 0.01f); }},
      {7, "", [](brio::Sprite* s) { return s->getNumberOfRunningActions() == 1; },
       [](brio::Sprite* s) { return s->getNumberOfRunningActions() == 0; }},
      {9, R"("0": "110", "1": "0", "2": "50", "3": "1")",
       [](brio::Sprite* s) { return near(s->getPositionX(), 60, 3) && near(s->getPositionY(), 50, 3); },
       [](brio::Sprite* s) { return s->getPosition() == brio::Vec2(110, 0); }},
      {10, R"("0": "100", "1": "0", "2": "50", "3": "2")",
       [](brio::Sprite* s) { return near(s->getPositionY(), 0, 3); },  // between the two jumps
       [](brio::Sprite* s) { return s->getPosition() == brio::Vec2(110, 0); }},
      {11, R"("0": "0", "1": "255", "2": "511")", [](brio::Sprite* s) { return near(s->getColor().r, 128, 8); },
       [](brio::Sprite* s) { return s->getColor() == brio::Color3B(0, 255, 255); }},
      {12, R"("0": "-255", "1": "0", "2": "-100")", [](brio::Sprite* s) { return near(s->getColor().r, 128, 8); },
       [](brio::Sprite* s) { return s->getColor() == brio::Color3B(0, 255, 155); }},
      {14, R"("0": "20", "1": "10")",
       [](brio::Sprite* s) { return near(s->getSkewX(), 10, 1) && near(s->getSkewY(), 5, 1); },
       [](brio::Sprite* s) { return s->getSkewX() == 20 && s->getSkewY() == 10; }},
      {15, R"("0": "20", "1": "10")", [](brio::Sprite* s) { return near(s->getSkewX(), 10, 1); },
       [](brio::Sprite* s) { return s->getSkewX() == 20 && s->getSkewY() == 10; }},
      {16, R"("0": "0", "1": "0", "2": "90")", nullptr,
       [](brio::Sprite* s) { return near(s->getPositionX(), 0, 0.5f) && near(s->getPositionY(), -10, 0.5f); }},
      {18, R"("0": "10,40", "1": "110,40", "2": "110,0")",
       [](brio::Sprite* s) { return near(s->getPositionX(), 60, 3) && near(s->getPositionY(), 30, 3); },
       [](brio::Sprite* s) { return s->getPosition() == brio::Vec2(110, 0); }},
      {19, R"("0": "", "1": "", "2": "100")", x(22.5f), x(110)},  // "100" is (100, 0); t cubed at half time
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(interval(c.id, c.args));
    brio::Sprite* sprite = addSprite();
    ASSERT_TRUE(run(sprite, interval(c.id, c.args)));
    seconds(0.5f);
    if (c.half) {
      EXPECT_TRUE(c.half(sprite));
    }
    // 0.5 s is 10 frames and 0.6 s another 12, so the clock now stands 0.1 s past the end. A
    // finished action has set its final value, which is why many of the end checks compare
    // exactly.
    seconds(0.6f);
    EXPECT_TRUE(c.end(sprite));
    // Taken away so that finished cases do not pile up in the scene.
    sprite->removeFromParent();
  }
}

TEST_F(ActionKindsTest, BlinkAndAnimate) {
  brio::Sprite* blinking = addSprite();
  // Two blinks in 0.8 s take 0.4 s each, with the sprite hidden in the first half: at 0.5 s the
  // second blink is 0.1 s old. At 0.9 s the action is over and must leave the sprite visible.
  ASSERT_TRUE(run(blinking, R"({"P": "1", "ID": "13", "D": "0.8", "0": "2"})"));
  seconds(0.5f);
  EXPECT_FALSE(blinking->isVisible()) << "the first half of the second blink";
  seconds(0.4f);
  EXPECT_TRUE(blinking->isVisible());

  brio::Animation* animation = brio::Animation::create();
  animation->setDelayPerUnit(0.5f);
  // Registered before the map runs, because the map carries just the animation's name, with no
  // time or frames.
  AnimLoader::addPublicAnim(animation, "blink_twice");
  brio::Sprite* sprite = addSprite();
  ASSERT_TRUE(run(sprite, R"({"P": "1", "ID": "8", "0": "blink_twice"})"));
  // Checks that an action was started, not what it shows.
  EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionKindsTest, InstantKindsActOnTheirNode) {
  struct Case {
    const char* map;
    // Puts the sprite into a state the kind has to change, where a fresh sprite would pass the
    // check by itself.
    std::function<void(brio::Sprite*)> before;
    std::function<bool(brio::Sprite*)> after;
  };
  // For kinds whose effect shows on a fresh sprite, and for those that must leave it as it is.
  const auto none = [](brio::Sprite*) {};
  const std::vector<Case> cases{
      {R"({"P": "2", "ID": "4"})", [](brio::Sprite* s) { s->setVisible(false); },
       [](brio::Sprite* s) { return s->isVisible(); }},
      {R"({"P": "2", "ID": "6"})", none, [](brio::Sprite* s) { return !s->isVisible(); }},
      {R"({"P": "2", "ID": "7", "0": "1"})", none, [](brio::Sprite* s) { return s->isFlippedX() && !s->isFlippedY(); }},
      {R"({"P": "2", "ID": "8", "0": "1"})", none, [](brio::Sprite* s) { return s->isFlippedY() && !s->isFlippedX(); }},
      {R"({"P": "2", "ID": "12", "0": "5", "1": "0"})",  // stops one action tagged 5
       [](brio::Sprite* s) {
         // Delays of 9 s far outlast the 0.1 s the case runs, so the count can fall only because
         // they are stopped.
         for (int i = 0; i < 2; ++i) s->runAction(brio::DelayTime::create(9))->setTag(5);
       },
       [](brio::Sprite* s) { return s->getNumberOfRunningActions() == 1; }},
      {R"({"P": "2", "ID": "12", "0": "5", "1": "1"})",  // stops every action tagged 5
       [](brio::Sprite* s) {
         for (int i = 0; i < 2; ++i) s->runAction(brio::DelayTime::create(9))->setTag(5);
         // The action tagged 6 is the one that must survive.
         s->runAction(brio::DelayTime::create(9))->setTag(6);
       },
       [](brio::Sprite* s) { return s->getNumberOfRunningActions() == 1; }},
      {R"({"P": "2", "ID": "12", "0": "", "1": "0"})",  // an empty tag stops everything
       [](brio::Sprite* s) { s->runAction(brio::DelayTime::create(9))->setTag(6); },
       [](brio::Sprite* s) { return s->getNumberOfRunningActions() == 0; }},
      // Skeleton and particle calls do nothing on another node.
      {R"({"P": "2", "ID": "10", "0": "run", "1": "0", "2": "0", "3": "1"})", none,
       [](brio::Sprite* s) { return s->isVisible(); }},
      {R"({"P": "2", "ID": "11", "0": ""})", none, [](brio::Sprite* s) { return s->isVisible(); }},
      {R"({"P": "2", "ID": "13"})", none, [](brio::Sprite* s) { return s->isVisible(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    brio::Sprite* sprite = addSprite();
    c.before(sprite);
    ASSERT_TRUE(run(sprite, c.map));
    // Two frames, enough for the instant action to run and to drop out of the count of running
    // actions.
    seconds(0.1f);
    EXPECT_TRUE(c.after(sprite));
    sprite->removeFromParent();
  }
}

TEST_F(ActionKindsTest, EventKindsSendTheNodeAsTheirData) {
  brio::EventDispatcher* dispatcher = brio::Director::getInstance().getEventDispatcher();
  // Filled by both listeners: the node has to arrive once through each.
  std::vector<void*> received;
  brio::EventListenerCustom* listener = dispatcher->addCustomEventListener(
      "l_PanelShown", [&received](brio::EventCustom* event) { received.push_back(event->getUserData()); });
  std::vector<std::string> global;
  brio::EventListenerCustom* globalListener = GameUtils::getInstance()->bindGlobalListener(
      [&global, &received](int type, const std::string& name, void* data) {
        // Type and name are joined into one string. The map's argument 1 is the type and argument
        // 0 the name, hence 3coins.
        global.push_back(std::to_string(type) + name);
        received.push_back(data);
      },
      1);
  brio::Sprite* sprite = addSprite();
  ASSERT_TRUE(run(sprite, R"({"P": "2", "ID": "2", "0": "l_PanelShown"})"));
  ASSERT_TRUE(run(sprite, R"({"P": "2", "ID": "14", "0": "coins", "1": "3"})"));
  seconds(0.1f);
  EXPECT_EQ(received, (std::vector<void*>{sprite, sprite}));
  EXPECT_EQ(global, std::vector<std::string>{"3coins"});
  // The callbacks hold references to locals of this test, so they are removed before those go.
  dispatcher->removeEventListener(listener);
  dispatcher->removeEventListener(globalListener);
  // The utilities' start-up web-time request ends with them.
  GameUtils::destroyInstance();
  // The client goes after the utilities, whose request uses it.
  brio::HttpClient::destroyInstance();
}

TEST_F(ActionKindsTest, CallTriggerFiresFromAScriptAndStopParticleStopsTheEmission) {
  brio::Sprite* listener = addSprite();
  brio::Sprite* sender = addSprite();
  int fired = 0;
  // Makes "go" callable from a script on this node; the trigger bound below runs the script that
  // calls it.
  EditorActionSetting::setEditorCallFunc(listener, "go", [&fired] { ++fired; });
  EditorActionSetting::_publicBindTrigger(listener, "StartGirlAni", json(R"({"0": {"P": "2", "ID": "1", "0": "go"}})"),
                                          true);
  // The trigger is fired from another sprite, so its name alone has to find the listening node.
  ASSERT_TRUE(run(sender, R"({"P": "2", "ID": "9", "0": "StartGirlAni"})"));
  seconds(0.1f);
  EXPECT_EQ(fired, 1);

  ParticleNode* particles = ParticleNode::create(ParticleNode::Example::Fire, 10);
  ASSERT_NE(particles, nullptr);
  m_scene->addChild(particles);
  // Has to be emitting first, or the check at the end would hold without the action.
  ASSERT_TRUE(particles->isActive());
  ASSERT_TRUE(run(particles, R"({"P": "2", "ID": "13"})"));
  seconds(0.1f);
  EXPECT_FALSE(particles->isActive());
}

TEST_F(ActionKindsTest, ScriptsCannotSendEventsWhoseListenersReadARecord) {
  brio::EventDispatcher* dispatcher = brio::Director::getInstance().getEventDispatcher();
  std::vector<std::string> heard;
  std::vector<brio::EventListenerCustom*> listeners;
  // The listeners of these events read a record from the event's data, while a script's event
  // carries its node. If one were delivered, the node would be read as that record.
  const std::vector<std::string> refused{"NextGuide",      "_Be",    "_Uc",    "_EATE", "GU_EV", "GU_EE",
                                         "CustomKeyboard", "_UGEDD", "-IB-BAD"};
  std::vector<std::string> names = refused;
  // IB-BAD and _Bee differ from refused names by one character, so the match has to be on the
  // whole name.
  names.insert(names.end(), {"SPRP", "RefreshWebTimeFin", "IB-BAD", "_Bee"});
  for (const std::string& name : names) {
    // The name is captured by value, as each listener has to report its own.
    listeners.push_back(
        dispatcher->addCustomEventListener(name, [&heard, name](brio::EventCustom*) { heard.push_back(name); }));
  }
  brio::Sprite* sprite = addSprite();
  kri_test::LogCapture log;
  for (const std::string& name : names) {
    // A refused name still builds an action; what is held back is the event.
    ASSERT_TRUE(run(sprite, R"({"P": "2", "ID": "2", "0": ")" + name + R"("})"));
  }
  seconds(0.1f);
  EXPECT_EQ(heard, (std::vector<std::string>{"SPRP", "RefreshWebTimeFin", "IB-BAD", "_Bee"}));
  for (const std::string& name : refused) {
    // The quotes are part of the search: without them a line about _Bee would also count for _Be.
    EXPECT_EQ(log.count({"EditorActionSetting", "\"" + name + "\""}), 1) << name;
  }
  for (brio::EventListenerCustom* listener : listeners) dispatcher->removeEventListener(listener);
}

TEST_F(ActionKindsTest, EasesShapeTheirChild) {
  // The eased move's x after 0.5 s, where the curve's value is known; every ease ends at 100.
  struct Case {
    int id;
    const char* argument;
    float half;
  };
  // Values of the curves at t = 0.5, times 100: kind 3 is 1 - cos 45° = 0.293, kind 9 is t squared
  // = 0.25, and kind 18 is 2 to the power -5 = 0.031. Kind 0 pulls back first, so its x is below
  // the start.
  const std::vector<Case> known{
      {3, "", 29.3f},  {4, "", 70.7f},  {5, "", 50.f},   {9, "", 25.f},   {10, "", 75.f},
      {11, "", 50.f},  {15, "2", 25.f}, {16, "2", 75.f}, {17, "2", 50.f}, {18, "", 3.1f},
      {19, "", 96.9f}, {0, "", -8.8f},  {7, "", 76.6f},
  };
  for (const Case& c : known) {
    SCOPED_TRACE(eased(c.id, c.argument));
    brio::Sprite* sprite = addSprite();
    // From 0 the x reads as the percentage of the way that the curve has covered.
    sprite->setPosition(0, 0);
    ASSERT_TRUE(run(sprite, eased(c.id, c.argument)));
    seconds(0.5f);
    // At average speed a frame covers 5 units, so 6 leaves room for a difference of one frame.
    EXPECT_NEAR(sprite->getPositionX(), c.half, 6.f);
    sprite->removeFromParent();
  }
  // Also runs the kinds whose value half way is not listed above. Whatever the curve does in
  // between, the move has to end exactly at its target.
  for (int id = 0; id <= 20; ++id) {
    SCOPED_TRACE(id);
    brio::Sprite* sprite = addSprite();
    // Kinds 15 to 17 get a number as their argument, the others an empty one. The sprite starts at
    // x = 10 here, so the end is 110.
    ASSERT_TRUE(run(sprite, eased(id, id >= 15 && id <= 17 ? "2" : "")));
    seconds(1.1f);
    EXPECT_NEAR(sprite->getPositionX(), 110, 0.01f);
    sprite->removeFromParent();
  }
}

TEST_F(ActionKindsTest, NestedRepeatsMultiply) {
  brio::Sprite* sprite = addSprite();
  // Twice a sequence of three moves by 10 over 0.1 s each, the sequence itself repeated twice: 12 moves.
  ASSERT_TRUE(run(sprite, R"({"P": "8", "ID": "0", "0": "2", "CH": {"0":
      {"P": "8", "ID": "0", "0": "2", "CH": {"0":
        {"P": "32", "ID": "0", "CH": {
          "a": {"P": "8", "ID": "0", "0": "3", "CH": {"0": {"P": "1", "ID": "1", "D": "0.1", "0": "10", "1": "0"}}}}}}}}})"));
  // 0.6 s is 6 of the 12 moves: 10 + 6 * 10 = 70.
  seconds(0.6f);
  EXPECT_NEAR(sprite->getPositionX(), 70, 1.5f) << "half way";
  seconds(0.7f);
  // 1.3 s is past the 1.2 s that 12 moves take, so one repeat too many would show as an x beyond
  // 130.
  EXPECT_NEAR(sprite->getPositionX(), 130, 0.01f);
}

TEST_F(ActionKindsTest, APieceThatBuildsNothingIsLoggedAndTheRestRuns) {
  brio::Sprite* sprite = addSprite();
  // Capturing starts before the map is loaded, so that lines written while it is being built are
  // caught too.
  kri_test::LogCapture log;
  // The pieces fail in different ways: a family and a kind that are not known, an ease without a
  // child, an ease around an instant kind, which has no duration to shape, and one member of a
  // sequence. In that sequence b moves by 0 and c by 5, so x ends at 10 + 0 + 5 = 15.
  EditorActionSetting::loadEditorActionsFromDataMap(sprite, json(R"({"A": {
      "unknown": {"P": "64", "ID": "0", "T": "1"},
      "kind": {"P": "1", "ID": "99", "T": "2"},
      "bare": {"P": "4", "ID": "3", "T": "3"},
      "wrong": {"P": "4", "ID": "3", "T": "4", "CH": {"0": {"P": "2", "ID": "4"}}},
      "seq": {"P": "32", "ID": "0", "T": "5", "CH": {
          "a": {"P": "16", "ID": "0", "T": "6"},
          "b": {"P": "1", "ID": "1", "D": "0.1", "0": "", "1": ""},
          "c": {"P": "1", "ID": "1", "D": "0.1", "0": "5"}}}}})"));
  seconds(0.3f);
  EXPECT_NEAR(sprite->getPositionX(), 15, 0.01f) << "absent arguments read 0; the sequence ran what it could";
  // Tag 5, the sequence, is not in the list: it loses one member and is still built. The closing
  // bracket ends the number, so tag 1 cannot match a tag 10.
  for (const char* tag : {"tag 1)", "tag 2)", "tag 3)", "tag 4)", "tag 6)"}) {
    EXPECT_EQ(log.count({"EditorActionSetting", "builds nothing", tag}), 1) << tag;
  }
}

}  // namespace

// The tutorial overlay on the button fixture's scene: steps by id and their chain, the raised and armed button,
// "NextGuide", the touch rectangle and the hole of each area mode, the finish-step touches, the key filter, the
// wrong-touch and wrong-key nodes, the start delay, closing, and input back on after a missing target.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GuideFixture.h"
#include "engine/core/scene.h"
#include "framework/resources/AnimLoader.h"
#include "framework/ui/NoviceGuide.h"
#include "framework/ui/SpriteButton.h"

namespace {

using brio::KeyCode;
using brio::Rect;
using brio::Vec2;

// A box runs right and up from its corner: button A covers 100 to 140 by 100 to 120, B covers 300
// to 340 by 100 to 120, and the panel covers 200 to 300 by 300 to 350. The kInside points lie
// within their boxes and kFarAway lies outside all three, so moving one box means checking every
// point against it again.
const Vec2 kCornerA(100.f, 100.f);  // buttons are 40 x 20
const Vec2 kInsideA(120.f, 110.f);
const Vec2 kCornerB(300.f, 100.f);
const Vec2 kInsideB(320.f, 110.f);
const Vec2 kFarAway(800.f, 500.f);
const Rect kPanelBox(200.f, 300.f, 100.f, 50.f);
const Vec2 kInsidePanel(250.f, 320.f);

class NoviceGuideTest : public ui_test::GuideTest {};

// Step 1 raises A and arms it, so A's click ends the step and its nextID leads to step 2. B stands
// for a button that is hooked but belongs to no step. The request without a button at the end
// finishes step 2, whose nextID of 0 stops the chain.
TEST_F(NoviceGuideTest, ARaisedButtonTakesItsPressFirstAndItsClickContinuesTheStep) {
  int clicks = 0;
  SpriteButton* a = addButton(kCornerA, &clicks);
  a->setName("btnA");
  // The label checks that raising reaches the target's children too, and that finishing the step
  // gives the whole subtree its global order of 0 back.
  brio::Node* label = brio::Node::create();
  a->addChild(label);
  SpriteButton* b = addButton(kCornerB);
  // Hooked by hand, so B counts as a guide button although no step has armed it. Its request
  // further down must therefore leave step 1 current.
  b->_setGuideHooked();
  NoviceGuideInfo raise = plainStep(1, 2);
  raise.targetMode = 0;
  raise.targetName = "btnA";
  m_guide->insertStep(raise);
  m_guide->insertStep(plainStep(2, 0));

  ASSERT_TRUE(m_guide->runStepByID(1, false));
  EXPECT_EQ(m_guide->getParent(), m_scene);
  EXPECT_EQ(m_guide->getLocalZOrder(), NoviceGuide::kSceneZOrder);
  EXPECT_TRUE(m_guide->isShown());
  EXPECT_TRUE(inputOn());
  EXPECT_EQ(m_guide->getLastTarget(), a);
  EXPECT_FLOAT_EQ(a->getGlobalZOrder(), 10.f);
  EXPECT_FLOAT_EQ(label->getGlobalZOrder(), 10.f);
  EXPECT_TRUE(a->isGuideHooked());
  EXPECT_TRUE(a->isTriggerNextGuideStep());

  tap(kInsideB);
  EXPECT_EQ(b->getStatus(), SpriteButton::SpriteButtonStatus::Normal) << "the mask swallows the touch";
  // The touch on B was swallowed, so the request is sent directly. This checks the arming rule
  // separately from the mask.
  NoviceGuide::dispatchNextStepRequest(b);
  EXPECT_EQ(currentId(), 1) << "a hooked button the step has not armed";

  tap(kInsideA);
  EXPECT_EQ(currentId(), 1) << "the click comes at the next action step";
  // A's click is delivered by an action and not inside the touch itself. Without this step the
  // count would still be 0 and step 1 still current.
  step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(currentId(), 2);
  EXPECT_FLOAT_EQ(a->getGlobalZOrder(), 0.f);
  EXPECT_FLOAT_EQ(label->getGlobalZOrder(), 0.f);
  EXPECT_FALSE(a->isTriggerNextGuideStep());

  NoviceGuide::dispatchNextStepRequest(nullptr);
  EXPECT_FALSE(m_guide->isRunning()) << "nextID 0 ends the chain";
  EXPECT_FALSE(inputOn()) << "input stays off after a finished step until the next one starts";
}

// The exclusion works by node name below the target: the panel goes up to 10 while its child named
// in excludeName keeps 0 and so stays at the mask's level of ordering.
TEST_F(NoviceGuideTest, ASubtreeNamedToBeLeftOutIsNotRaised) {
  brio::Node* panel = addPanel("panel", kPanelBox);
  brio::Node* badge = brio::Node::create();
  badge->setName("badge");
  panel->addChild(badge);
  NoviceGuideInfo raise = plainStep(1);
  raise.targetMode = 0;
  raise.targetName = "panel";
  raise.excludeName = "badge";
  m_guide->insertStep(raise);
  ASSERT_TRUE(m_guide->runStepByID(1, false));
  EXPECT_FLOAT_EQ(panel->getGlobalZOrder(), 10.f);
  EXPECT_FLOAT_EQ(badge->getGlobalZOrder(), 0.f);
}

// Every case reuses step id 1, so each insertStep replaces the record of the case before. The
// fields to read together are areaMode, the point touched, how many touches reach the node below,
// and the hole. In mode 2 touches pass over the target's box, yet the hole rectangle stays empty
// although the step supplies one.
TEST_F(NoviceGuideTest, EachAreaModeLetsTouchesThroughWhereItSaysAndCutsItsHole) {
  const struct {
    const char* what;
    int areaMode;
    Vec2 touch;
    int passed;
    Rect hole;
    std::size_t stencilChildren;
  } cases[] = {
      {"none: every touch swallowed", 0, kInsidePanel, 0, Rect(), 0},
      {"whole: every touch passes, the hole is the whole mask", 1, kFarAway, 1, Rect(0, 0, 960, 640), 1},
      {"target box: touches pass over it", 2, kInsidePanel, 1, Rect(), 1},
      {"target box: not beside it", 2, kFarAway, 0, Rect(), 1},
      {"own rectangles in the target's parent space", 3, Vec2(115.f, 75.f), 1, Rect(110, 60, 20, 20), 1},
  };
  // The holder's offset makes the conversion visible: the step's rectangle (10, 10, 20, 20) in the
  // holder's space becomes (110, 60, 20, 20) in the scene. The point (115, 75) is inside that
  // result but outside the unconverted rectangle, so it passes only if the conversion happens.
  brio::Node* holder = brio::Node::create();
  holder->setPosition(100.f, 50.f);
  m_scene->addChild(holder);
  addPanel("panel", kPanelBox);
  addPanel("inner", Rect(0, 0, 5, 5), holder);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NoviceGuideInfo step = plainStep(1);
    step.areaMode = c.areaMode;
    // Area modes 2 and 3 measure from a node and use target mode 1, with "inner" as the target in
    // mode 3 because its parent is the shifted holder. Modes 0 and 1 use target mode 2.
    step.targetMode = c.areaMode == 3 ? 1 : (c.areaMode == 2 ? 1 : 2);
    step.targetName = c.areaMode == 3 ? "inner" : "panel";
    step.touchRect = Rect(10, 10, 20, 20);
    step.holeRect = step.touchRect;
    m_guide->insertStep(step);
    ASSERT_TRUE(m_guide->runStepByID(1, false));
    // The count of touches below carries on from case to case, so only the difference across this
    // tap is compared.
    const int before = touchesBelow();
    tap(c.touch);
    EXPECT_EQ(touchesBelow() - before, c.passed);
    EXPECT_EQ(m_guide->getHoleRect(), c.hole);
    const auto& holes = m_guide->getClipper()->getStencil()->getChildren();
    ASSERT_EQ(holes.size(), c.stencilChildren);
    // Mode 0 puts nothing in the stencil, so there is no child to measure. In mode 2 there is one
    // child, of zero size.
    if (!holes.empty()) {
      EXPECT_EQ(holes[0]->getContentSize(), c.hole.size);
    }
    // Finishing empties the stencil. If a hole stayed behind, the child counts of the next case
    // would be off.
    m_guide->finishStep();
    EXPECT_TRUE(m_guide->getClipper()->getStencil()->getChildren().empty());
  }
}

// The rectangle given to enableArea decides which touches pass, and the shape node only decides
// what is cut. Here they differ on purpose: the shape is 10 x 10 near the origin, while the tap
// that passes is in the panel's box.
TEST_F(NoviceGuideTest, AnyNodeCanServeAsTheHolesShapeAndTheMaskOpacityTakesTheLowBits) {
  brio::Node* shape = addPanel("shape", Rect(5, 5, 10, 10));
  m_guide->insertStep(plainStep(1));
  ASSERT_TRUE(m_guide->runStepByID(1, false));
  m_guide->enableArea(kPanelBox, shape);
  EXPECT_EQ(shape->getParent(), m_guide->getClipper()->getStencil());
  EXPECT_EQ(m_guide->getTouchRect(), kPanelBox);
  const int before = touchesBelow();
  tap(kInsidePanel);
  EXPECT_EQ(touchesBelow() - before, 1);
  m_guide->finishStep();
  EXPECT_EQ(shape->getParent(), nullptr) << "the stencil is emptied with the step";

  // Only the low eight bits count: 0x1A0 is 416, and 416 - 256 leaves 160, which is 0xA0.
  m_guide->setLayoutOpacity(0x1A0);
  EXPECT_EQ(m_guide->getMask()->getOpacity(), 0xA0);
  EXPECT_EQ(m_guide->getMask()->getName(), NoviceGuide::kMaskName);
}

// Each touch is checked twice, right after it ends and again one step later, because mode 2
// continues inside the touch's end while modes 1 and 4 wait for the next frame. A row that
// continues at once is also true in the second column, since step 2 is still current then.
TEST_F(NoviceGuideTest, FinishingTouchesFollowTheStepsFinishMode) {
  const struct {
    const char* what;
    int mode;
    Vec2 began, ended;
    bool continuesAtOnce, continuesNextFrame;
  } cases[] = {
      {"any touch, next frame", 4, kFarAway, kFarAway, false, true},
      {"begun inside, next frame", 1, kInsidePanel, kFarAway, false, true},
      {"begun outside", 1, kFarAway, kInsidePanel, false, false},
      {"begun and ended inside, at once", 2, kInsidePanel, kInsidePanel, true, true},
      {"begun inside, ended outside", 2, kInsidePanel, kFarAway, false, false},
      {"begun outside, ended inside", 2, kFarAway, kInsidePanel, false, false},
      {"no touch finishes", 0, kInsidePanel, kInsidePanel, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NoviceGuideInfo first = plainStep(1);
    first.finishStepMode = c.mode;
    first.areaMode = 3;
    first.touchRect = kPanelBox;
    m_guide->insertStep(first);
    // Step 2 is only the place to arrive at: currentId() being 2 is how a case sees that step 1
    // was finished.
    m_guide->insertStep(plainStep(2, 0));
    ASSERT_TRUE(m_guide->runStepByID(1, false));
    const int before = touchesBelow();
    began(c.began);
    ended(c.ended);
    EXPECT_EQ(currentId() == 2, c.continuesAtOnce);
    step();
    EXPECT_EQ(currentId() == 2, c.continuesNextFrame);
    // Finishing a step and letting a touch through are separate decisions. In mode 4 a touch
    // outside the rectangle ends the step but does not reach the nodes below, whereas in mode 1 a
    // touch begun inside does both.
    if (c.mode == 4) {
      EXPECT_EQ(touchesBelow(), before) << "the mask still swallows a touch outside the rectangle";
    }
    if (c.mode == 1 && c.continuesNextFrame) {
      EXPECT_EQ(touchesBelow() - before, 1) << "not consumed";
    }
  }
}

// Each key pressed ends up in exactly one of two lists: m_keysBelow when the filter lets it
// through, or wrongKeys when it is refused. With only A allowed, A is passed and B is refused, so
// the second list holds 2 - 1 = 1 entry.
TEST_F(NoviceGuideTest, TheKeyFilterPassesKeysByTheStepsKeyMode) {
  std::vector<int> wrongKeys;
  m_guide->setKeyWrongNodeCallback([&wrongKeys](int key) {
    wrongKeys.push_back(key);
    return brio::Node::create();
  });
  const struct {
    const char* what;
    int keyMode;
    std::set<int> allowed;
    std::vector<KeyCode> passed;  // of A, B
  } cases[] = {
      {"mode 0 blocks every key", 0, {}, {}},
      {"mode 1 lets every key through", 1, {}, {KeyCode::KEY_A, KeyCode::KEY_B}},
      {"mode 2 with nothing allowed refuses every key", 2, {}, {}},
      {"mode 2 lets the allowed keys through", 2, {int(KeyCode::KEY_A)}, {KeyCode::KEY_A}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NoviceGuideInfo step = plainStep(1);
    step.keyMode = c.keyMode;
    step.allowedKeys = c.allowed;
    m_guide->insertStep(step);
    ASSERT_TRUE(m_guide->runStepByID(1, false));
    // Both lists are emptied for each case, after the step has started, so that they hold only the
    // two keys dispatched below.
    m_keysBelow.clear();
    wrongKeys.clear();
    for (const KeyCode key : {KeyCode::KEY_A, KeyCode::KEY_B}) brio::Director::getInstance().dispatchKey(key, true);
    EXPECT_EQ(m_keysBelow, c.passed);
    EXPECT_EQ(wrongKeys.size(), 2 - c.passed.size());
    if (!wrongKeys.empty()) {
      EXPECT_EQ(m_guide->getWrongTipsNode()->getParent(), m_guide);
    }
  }
}

// The callback runs once for a refused tap, not once for its beginning and again for its end, so
// two taps give two points. It receives the touched point itself, and the node it returns becomes
// a child of the overlay.
TEST_F(NoviceGuideTest, ARefusedTouchShowsTheWrongTouchNodeBuiltForItsPoint) {
  std::vector<Vec2> points;
  m_guide->setTouchWrongNodeCallback([&points](const Vec2& point) {
    points.push_back(point);
    return brio::Node::create();
  });
  m_guide->insertStep(plainStep(1));
  ASSERT_TRUE(m_guide->runStepByID(1, false));
  tap(kFarAway);
  brio::Node* first = m_guide->getWrongTipsNode();
  tap(kInsidePanel);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0], kFarAway);
  EXPECT_EQ(m_guide->getWrongTipsNode()->getParent(), m_guide);
  EXPECT_NE(m_guide->getWrongTipsNode(), first) << "the new one replaces the old";
  m_guide->removeWrongTipsNode();
  EXPECT_EQ(m_guide->getWrongTipsNode(), nullptr);
}

// With a delay, runStepByID returns true before the target has been looked up. The step is already
// current and running, but input is off, the mask is not shown and there is no last target. All of
// these change together when the delay ends, and onTrigger runs once.
TEST_F(NoviceGuideTest, AStartDelayKeepsInputBlockedAndTheMaskAwayUntilItEnds) {
  addPanel("panel", kPanelBox);
  NoviceGuideInfo delayed = plainStep(1);
  delayed.runDelay = 0.5f;
  delayed.targetMode = 0;
  delayed.targetName = "panel";
  int triggered = 0;
  delayed.onTrigger = [&triggered] { ++triggered; };
  m_guide->insertStep(delayed);
  ASSERT_EQ(m_guide->getParent(), nullptr) << "the overlay was never shown";

  EXPECT_TRUE(m_guide->runStepByID(1, false));
  EXPECT_TRUE(m_guide->isRunning());
  EXPECT_EQ(currentId(), 1);
  EXPECT_FALSE(inputOn());
  EXPECT_FALSE(m_guide->isShown());
  // The two waits bracket the delay of 0.5: 0.45 seconds is still before it and 0.55 in total is
  // past it, so no frame has to land exactly on the limit.
  pumpSeconds(0.45f);
  EXPECT_FALSE(inputOn());
  EXPECT_EQ(m_guide->getLastTarget(), nullptr);
  pumpSeconds(0.1f);
  EXPECT_TRUE(inputOn());
  EXPECT_TRUE(m_guide->isShown());
  EXPECT_EQ(m_guide->getLastTarget()->getName(), "panel");
  EXPECT_EQ(triggered, 1);
}

TEST_F(NoviceGuideTest, AnAutoContinueDelayEndsTheStepByItself) {
  NoviceGuideInfo timed = plainStep(1);
  timed.autoNextDelay = 0.3f;
  m_guide->insertStep(timed);
  m_guide->insertStep(plainStep(2, 0));
  ASSERT_TRUE(m_guide->runStepByID(1, false));
  // The waits lie on either side of 0.3 seconds: 0.25 leaves step 1 current, and 0.35 in total has
  // moved on to step 2.
  pumpSeconds(0.25f);
  EXPECT_EQ(currentId(), 1);
  pumpSeconds(0.1f);
  EXPECT_EQ(currentId(), 2);
}

// A nextID of -1 means the next higher id in the table, so 1 goes to 5 although the ids between
// are unused. A named id may skip steps, as 9 skips 5. With 0, or with 42 which is not in the
// table, the chain stops, but the finished step still gets its onFinish and stays the current one.
TEST_F(NoviceGuideTest, TheChainFollowsNextIdAndEndsAtZeroAnUnknownIdOrTheHighestId) {
  const struct {
    const char* what;
    int firstNext;
    int then;  // current id after continuing; -1 when the chain ended on step 1
  } cases[] = {{"next in id order", -1, 5}, {"named id", 9, 9}, {"zero", 0, -1}, {"unknown id", 42, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int finished = 0;
    NoviceGuideInfo first = plainStep(1, c.firstNext);
    first.onFinish = [&finished] { ++finished; };
    m_guide->insertStep(first);
    m_guide->insertStep(plainStep(5));
    m_guide->insertStep(plainStep(9));
    ASSERT_TRUE(m_guide->runStepByID(1, false));
    m_guide->runStepContinuity();
    EXPECT_EQ(finished, 1);
    if (c.then < 0) {
      EXPECT_FALSE(m_guide->isRunning());
      EXPECT_EQ(currentId(), 1) << "the finished step stays the current one";
    } else {
      EXPECT_TRUE(m_guide->isRunning());
      EXPECT_EQ(currentId(), c.then);
    }
  }
  // The table still holds ids 1, 5 and 9 from the loop. Nothing is higher than 9, so its -1 finds
  // no successor.
  ASSERT_TRUE(m_guide->runStepByID(9, false));
  m_guide->runStepContinuity();
  EXPECT_FALSE(m_guide->isRunning()) << "the highest id with nextID -1";
}

// finishStep only schedules the close, so the guide is still open until actions next run.
// hideOnFinish is off so that the overlay stays up in between, which makes its disappearance the
// work of the close. Closing also turns input back on, unlike a plain finish.
TEST_F(NoviceGuideTest, CloseOnFinishClosesOneActionUpdateLater) {
  NoviceGuideInfo closing = plainStep(1);
  closing.closeOnFinish = true;
  closing.hideOnFinish = false;
  m_guide->insertStep(closing);
  ASSERT_TRUE(m_guide->runStepByID(1, false));
  m_guide->finishStep();
  EXPECT_TRUE(m_guide->isOpen());
  EXPECT_TRUE(m_guide->isShown());
  step();
  EXPECT_FALSE(m_guide->isOpen());
  EXPECT_FALSE(m_guide->isShown());
  EXPECT_TRUE(inputOn());

  // A step with runWhenClosed off is refused while the guide is closed, and the same record runs
  // once openGuide has been called.
  NoviceGuideInfo needsOpen = plainStep(2);
  needsOpen.runWhenClosed = false;
  m_guide->insertStep(needsOpen);
  EXPECT_FALSE(m_guide->runStepByID(2, false)) << "closed";
  m_guide->openGuide();
  EXPECT_TRUE(m_guide->runStepByID(2, false));
}

// Inserting an id again replaces the record and does not merge it: the old tipsText is gone, and
// so is the lookup by the old target name "x". When two steps share a target name the lower id is
// found, 4 here although 7 was inserted first. The head of the table is the lowest id, 3.
TEST_F(NoviceGuideTest, TheStepTableReplacesWholeRecordsAndLooksUpByIdAndTarget) {
  EXPECT_FALSE(m_guide->runStepFromHead()) << "an empty table";
  EXPECT_FALSE(m_guide->runStepByID(3, false));
  NoviceGuideInfo first = plainStep(3);
  first.targetName = "x";
  first.tipsText = "guide_1";
  m_guide->insertStep(first);
  NoviceGuideInfo replacement = plainStep(3);
  m_guide->insertStep(replacement);
  EXPECT_EQ(m_guide->getGuideInfoByID(3)->tipsText, "");
  EXPECT_EQ(m_guide->getGuideInfoByTargetName("x"), nullptr);
  NoviceGuideInfo later = plainStep(7);
  later.targetName = "y";
  NoviceGuideInfo earlier = plainStep(4);
  earlier.targetName = "y";
  m_guide->insertStep(later);
  m_guide->insertStep(earlier);
  EXPECT_EQ(m_guide->getGuideInfoByTargetName("y")->id, 4);
  EXPECT_TRUE(m_guide->runStepFromHead());
  EXPECT_EQ(currentId(), 3);
}

// A failed lookup must not lock the player out: runStepByID returns false, input is on, and
// touches and keys reach what is below. The step nevertheless stays current, so a later
// "NextGuide" can still carry the chain on to step 3.
TEST_F(NoviceGuideTest, AMissingTargetLeavesInputOnAndTheOverlayHiddenAndSwallowingNothing) {
  int finished = 0;
  int triggered = 0;
  m_guide->setOnPublicFinishStepCallback([&finished](const NoviceGuideInfo&) { ++finished; });
  m_guide->insertStep(plainStep(1));
  ASSERT_TRUE(m_guide->runStepByID(1, false));  // shown by a first step
  NoviceGuideInfo lost = plainStep(2, 3);
  lost.targetMode = 0;
  lost.targetName = "nowhere";
  lost.onTrigger = [&triggered] { ++triggered; };
  m_guide->insertStep(lost);
  m_guide->insertStep(plainStep(3, 0));
  // Step 1 is still running here. Starting step 2 finishes it, which is the single finish expected
  // below; the second one comes when step 2 itself is ended.
  finished = 0;

  EXPECT_FALSE(m_guide->runStepByID(2, false));
  EXPECT_TRUE(m_guide->isRunning()) << "the step stays current and running";
  EXPECT_EQ(currentId(), 2);
  EXPECT_TRUE(inputOn());
  EXPECT_FALSE(m_guide->isShown());
  EXPECT_FALSE(m_guide->isVisible());
  EXPECT_EQ(finished, 1) << "only the first step's finish";
  EXPECT_EQ(triggered, 0);
  const int before = touchesBelow();
  tap(kFarAway);
  EXPECT_EQ(touchesBelow() - before, 1) << "the overlay swallows nothing";
  m_keysBelow.clear();
  brio::Director::getInstance().dispatchKey(KeyCode::KEY_A, true);
  EXPECT_EQ(m_keysBelow.size(), 1u);

  NoviceGuide::dispatchNextStepRequest(nullptr);
  EXPECT_EQ(currentId(), 3) << "\"NextGuide\" still ends the step";
  EXPECT_EQ(finished, 2);
  EXPECT_TRUE(m_guide->isShown());
}

// Each kind of tip fixes the finish, area and target modes together. Kinds 1 and 3 drop the
// rectangle passed in, while kinds 2 and 0 keep it as both touch area and hole.
TEST_F(NoviceGuideTest, QuickSetDerivesTheModesFromTheTipKind) {
  const Rect rect(1, 2, 3, 4);
  const struct {
    int tipsType;
    int finish, area, target;
    Rect touch, hole;
  } cases[] = {
      {1, 0, 0, 0, Rect(), Rect()}, {2, 1, 3, 1, rect, rect}, {3, 4, 0, 2, Rect(), Rect()}, {0, 0, 0, 0, rect, rect}};
  for (const auto& c : cases) {
    NoviceGuideInfo step;
    // The record is filled with other values first, so the checks below show quickSet clearing
    // keyMode, allowedKeys and onFinish, and not merely finding them at their defaults.
    step.keyMode = 2;
    step.allowedKeys = {1};
    step.autoNextDelay = 1.f;
    step.onFinish = [] {};
    step.quickSet(6, c.tipsType, "t", 1, 0.5f, rect, 7, 8, true, true, true);
    EXPECT_EQ(step.finishStepMode, c.finish) << c.tipsType;
    EXPECT_EQ(step.areaMode, c.area);
    EXPECT_EQ(step.targetMode, c.target);
    EXPECT_EQ(step.touchRect, c.touch);
    EXPECT_EQ(step.holeRect, c.hole);
    EXPECT_EQ(step.keyMode, 0);
    EXPECT_TRUE(step.allowedKeys.empty());
    EXPECT_FALSE(step.onFinish);
    EXPECT_EQ(step.targetName, "t");
  }
  // init is the weaker reset: it puts nextID back to -1 but keeps tipsText and allowedKeys, which
  // quickSet empties.
  NoviceGuideInfo kept;
  kept.tipsText = "keep";
  kept.allowedKeys = {5};
  kept.nextID = 4;
  kept.init();
  EXPECT_EQ(kept.tipsText, "keep");
  EXPECT_EQ(kept.allowedKeys, std::set<int>{5});
  EXPECT_EQ(kept.nextID, -1);
}

// For type 1 with style 0, tipsX chooses a side of the panel, 10 points away from it: 0 is below
// at y 300 - 10, 1 above at 350 + 10, 2 left at x 200 - 10, 3 right at 300 + 10, each with its own
// rotation. With style 1, tipsX and tipsY are the position itself. Type 2 with style 0 takes the
// panel's corner for 0 and the centre of touchRect, (20, 20), for 1.
TEST_F(NoviceGuideTest, TheDefaultTipsPointAtTheTarget) {
  ui_test::addFrame(NoviceGuideTipsTypes::kArrowFrame, 10, 10, [](int, int) {
    return brio::test::RGBA{255, 0, 0, 255};
  });
  for (int i = 0; i < 3; ++i) {
    ui_test::addFrame(AnimLoader::frameName(NoviceGuideTipsTypes::kHandFramePattern, i), 8, 8, [](int, int) {
      return brio::test::RGBA{255, 255, 255, 255};
    });
  }
  NoviceGuideTipsTypes::getInstance()->bindAllCallbacks();
  addPanel("panel", kPanelBox);
  const struct {
    int tipsType, tipsStyle, tipsX;
    Vec2 at;
    float rotation;
  } cases[] = {
      {1, 0, 0, Vec2(250.f, 290.f), 0.f},   {1, 0, 1, Vec2(250.f, 360.f), 180.f}, {1, 0, 2, Vec2(190.f, 325.f), 90.f},
      {1, 0, 3, Vec2(310.f, 325.f), 270.f}, {1, 1, 30, Vec2(30.f, 40.f), 0.f},    {2, 0, 0, Vec2(200.f, 300.f), 0.f},
      {2, 0, 1, Vec2(20.f, 20.f), 0.f},     {2, 1, 30, Vec2(30.f, 40.f), 0.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.tipsType << " style " << c.tipsStyle << " x " << c.tipsX);
    NoviceGuideInfo step = plainStep(1);
    step.tipsType = c.tipsType;
    step.tipsStyle = c.tipsStyle;
    step.tipsX = c.tipsX;
    step.tipsY = 40;
    step.targetMode = 1;
    step.targetName = "panel";
    step.touchRect = Rect(10, 10, 20, 20);
    m_guide->insertStep(step);
    ASSERT_TRUE(m_guide->runStepByID(1, false));
    brio::Node* tip = m_guide->getTipsNode();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getParent(), m_guide);
    EXPECT_EQ(tip->getPosition(), c.at);
    // Only the arrow that picks its side from tipsX turns; the other rows leave the rotation
    // unchecked.
    if (c.tipsType == 1 && c.tipsStyle == 0) {
      EXPECT_FLOAT_EQ(tip->getRotation(), c.rotation);
    }
    EXPECT_FLOAT_EQ(tip->getGlobalZOrder(), NoviceGuideTipsTypes::kTipGlobalZOrder);
    m_guide->finishStep();
    EXPECT_EQ(m_guide->getTipsNode(), nullptr);
    EXPECT_EQ(tip->getParent(), nullptr) << "taken away with the step";
  }
  const brio::Animation* hand = AnimLoader::getPublicAnim(NoviceGuideTipsTypes::kHandAnimation);
  ASSERT_NE(hand, nullptr) << "the hand's animation is kept as a public one";
  EXPECT_EQ(hand->getFrames().size(), 3u);
  // This combination still produces a tip node, but one without children.
  NoviceGuideInfo placeholder = plainStep(2);
  placeholder.tipsType = 3;
  placeholder.tipsStyle = 2;
  m_guide->insertStep(placeholder);
  ASSERT_TRUE(m_guide->runStepByID(2, false));
  ASSERT_NE(m_guide->getTipsNode(), nullptr);
  EXPECT_TRUE(m_guide->getTipsNode()->getChildren().empty());
}

}  // namespace

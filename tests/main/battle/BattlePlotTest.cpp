// The tutorial plot's building blocks on hand-stepped frames: the choice of plot at each battle start, the button
// tips around their target, the speech bubbles' "done", the listener nodes, the weak guides and the once-per-save
// cool-down hints.
#include "main/battle/BattlePlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "BattleSceneFixture.h"
#include "engine/core/director.h"
#include "framework/save/DataCoder.h"
#include "framework/ui/NoviceGuide.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/BattleScene.h"
#include "main/data/UserInfo.h"
#include "main/data/UserValueChangeEvent.h"
#include "support/frames.h"
#include "support/log_capture.h"

namespace {

using battle_test::BattleSceneFixture;

// The guide layouts the tips and bubbles use: a text layout with its label and a bubble whose action ends at once.
const char* const kGuideLayer = R"({"Name": "plot_test", "Tag": "1", "CHD": {
  "0": {"Name": "a_guide_text", "Type": "Node", "CHD": {"0": {"Name": "text", "Type": "VerinLabel", "ET": "x", "EFS": "20"}}},
  "1": {"Name": "a_apple_bubble", "Type": "Node", "CHD": {"0": {"Name": "text", "Type": "VerinLabel", "ET": "x", "EFS": "20"}}}
}})";

// Each test enters a real battle scene, calls one plot method on it directly, pumps frames by hand
// and then looks for the tip, bubble or listener node the method left behind. What the plots need
// from outside comes through BattlePlotHooks, which the fixture points at its own members: m_cd is
// the cool-down they read, m_flags the keys they save. A test steers a plot by changing those
// members or the attack phase between frames. The step-and-stage table needs no scene and runs as
// a plain test.
class BattlePlotTest : public BattleSceneFixture {
 protected:
  void SetUp() override {
    BattleSceneFixture::SetUp();
    brio::Director::resetForTests();
    m_running = kri_test::runNewScene();
    // The layer map belongs to a singleton and outlives the test, so it is emptied here and again
    // in TearDown. A "plot_test" layer left over would give the missing-layout case in the bubble
    // test a layout to find.
    UserInfo::getInstance()->getEditorJsonMapGroup().clear();
    BattlePlotHooks hooks;
    hooks.battleButtonCdPercent = [this] { return m_cd; };
    // A key that was never saved is inserted as false by operator[], so an unknown key reads as
    // "not shown yet".
    hooks.loadFlag = [this](const std::string& key) { return m_flags[key]; };
    hooks.saveFlag = [this](const std::string& key) { m_flags[key] = true; };
    hooks.track = [this](const std::string& name) { m_points.push_back(name); };
    BattlePlot::setPlotHooks(hooks);
  }
  void TearDown() override {
    // The hooks capture this, so they are replaced by empty ones before the fixture goes.
    BattlePlot::setPlotHooks(BattlePlotHooks());
    UserInfo::getInstance()->getEditorJsonMapGroup().clear();
    NoviceGuide::destroyInstance();
    brio::Director::resetForTests();
    BattleSceneFixture::TearDown();
  }
  // Makes the two guide layouts available under "plot_test". It is not part of SetUp because the
  // bubble test first needs a battle without them.
  void addGuideLayer() const {
    const std::string folder = m_dir.folder() + "res/editor/";
    brio::FileUtils::getInstance().createDirectory(folder);
    // On one line, the coded text file and the resource form a layer is read in are the same bytes.
    std::string layer = kGuideLayer;
    std::replace(layer.begin(), layer.end(), '\n', ' ');
    DataCoder::getInstance()->writeStringToEncodeFile(folder + "plot_test.aet", layer);
    // A lookup cached before the file was written could still miss it, so the cache is emptied
    // between writing the file and adding the layer.
    brio::FileUtils::getInstance().purgeCachedEntries();
    UserInfo::getInstance()->getEditorJsonMapGroup().addLayer("plot_test");
  }
  // A button-sized node at (x, y) on the scene, named.
  brio::Node* button(BattleScene* battle, const std::string& name, float x, float y) const {
    brio::Node* node = brio::Node::create();
    node->setName(name);
    node->setContentSize(brio::Size(100.f, 40.f));
    node->setPosition(x, y);
    battle->addChild(node);
    return node;
  }
  // The side of the target travels in tipsX: 0 is below, 1 above, 2 left and 3 right.
  static NoviceGuideInfo tip(int direction, const std::string& text) {
    NoviceGuideInfo info;
    info.tipsType = NoviceGuideInfo::kTipsButton;
    info.tipsX = direction;
    info.tipsText = text;
    return info;
  }

  brio::Scene* m_running = nullptr;
  BattleEnvironment* const m_environment = BattleEnvironment::getInstance();
  // Read through the hook at each call, so a change between two frames is what the scene sees
  // next. 0 means the battle button is ready.
  float m_cd = 0.f;
  std::map<std::string, bool> m_flags;
  std::vector<std::string> m_points;
};

// dispatchPlots takes all it needs in its input and returns the step to go on with, the weak-guide
// flag and the plots in order.
TEST(BattlePlotDispatch, ByStepStageAndPhase) {
  using P = PlotId;
  struct Case {
    int step, stage;
    bool attack;
    int stepAfter;
    bool weak;
    std::vector<P> plots;
  };
  // Neighbouring rows show which input decides. At stage 7, step 9 starts nothing while steps 10
  // and 16 unlock the double gold. At stage 9, step 5 is raised to 12, but in the attack phase
  // step 3 stays 3 and starts nothing.
  const std::vector<Case> cases = {
      {3, 2, false, 3, false, {P::AppleTalkRightUI}},
      {4, 2, false, 4, false, {P::AppleTalkRightUI}},
      {6, 3, false, 6, false, {P::AppleStronger}},
      {8, 4, false, 8, false, {P::CheckPearOccur}},
      {9, 5, false, 9, false, {P::CheckFiveItemUnlock}},
      {9, 6, false, 9, false, {P::BoxStart}},
      {9, 7, false, 9, false, {}},
      {10, 7, false, 10, false, {P::UnlockDoubleGold}},
      {16, 7, false, 16, false, {P::UnlockDoubleGold}},
      {10, 8, false, 10, true, {}},
      {5, 9, false, 12, false, {P::CheckNineItemUnlock}},  // stage 9 moves a lower step on to 12
      {12, 10, false, 12, true, {P::MultiTouch}},
      {11, 11, false, 11, false, {P::MixStart}},
      {14, 13, false, 14, true, {P::RateUs}},
      {15, 15, false, 15, true, {}},
      {15, 16, false, 15, false, {P::CheckBottomCD}},
      {15, 20, false, 15, false, {P::CheckBottomCD, P::SecondFairyOccur}},
      {17, 31, false, 17, false, {P::WeakGuideFreeBattleCD}},
      {15, 16, true, 15, false, {P::CheckBottomCD}},  // the attack phase runs only the step-15 check
      {3, 9, true, 3, false, {}},
      {15, 31, true, 15, false, {P::CheckBottomCD}},
  };
  for (const Case& c : cases) {
    PlotDispatchInput input;
    input.step = c.step;
    input.stage = c.stage;
    input.attackPhase = c.attack;
    input.doubleGoldStage = 7;
    input.secondFairyStage = 20;
    input.ownedFairies = 1;
    const PlotDispatch out = BattlePlot::dispatchPlots(input);
    const std::string label = std::to_string(c.step) + "@" + std::to_string(c.stage) + (c.attack ? " attack" : "");
    EXPECT_EQ(out.step, c.stepAfter) << label;
    EXPECT_EQ(out.weakGuideToAttack, c.weak) << label;
    EXPECT_EQ(out.plots, c.plots) << label;
  }
  // The same step and stage as the 15@20 row above, which also started SecondFairyOccur with one
  // fairy owned. A second owned fairy takes that plot away and leaves the bottom check.
  PlotDispatchInput two;
  two.step = 15;
  two.stage = 20;
  two.secondFairyStage = 20;
  two.ownedFairies = 2;
  EXPECT_EQ(BattlePlot::dispatchPlots(two).plots, std::vector<PlotId>{PlotId::CheckBottomCD}) << "two fairies owned";
}

TEST_F(BattlePlotTest, StageNineSavesStepTwelveAtTheBattleStart) {
  // -1 is no step, so the check also fails when the save hook is never called.
  int saved = -1;
  BattleLogicHooks hooks;
  hooks.mainPlayStep = [] { return 9; };
  hooks.setMainPlayStep = [&saved](int s) { saved = s; };
  hooks.currentStage = [] { return 9; };
  BattleLogic::setHooks(hooks);
  BattleScene* battle = enterBattle(m_running);
  battle->onBattleStartPlots();
  EXPECT_EQ(saved, 12);
}

TEST_F(BattlePlotTest, ButtonTipsSitOnEachSideOfTheirTarget) {
  addGuideLayer();
  BattleScene* battle = enterBattle(m_running);
  brio::Node* target = button(battle, "l_Target", 400.f, 300.f);  // world box (400, 300) to (500, 340)
  struct Case {
    int direction;
    brio::Vec2 tip, text;
  };
  // The target's centre is (450, 320). The tip sits 10 points off the middle of the chosen edge,
  // so below it is y = 300 - 10 = 290, and its text lies 80 points further the same way, given
  // relative to the tip.
  const std::vector<Case> cases = {
      {0, {450.f, 290.f}, {0.f, -80.f}},
      {1, {450.f, 350.f}, {0.f, 80.f}},
      {2, {390.f, 320.f}, {-80.f, 0.f}},
      {3, {510.f, 320.f}, {80.f, 0.f}},
  };
  for (const Case& c : cases) {
    brio::Node* node = battle->_createButtonGuideArrow(tip(c.direction, "tap_war"), target);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getPosition(), c.tip) << c.direction;
    brio::Node* text = node->getChildByName("a_guide_text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getPosition(), c.text) << c.direction;
  }
}

TEST_F(BattlePlotTest, ATipPastTheRightEdgeMovesBackExceptNewFruit) {
  addGuideLayer();
  BattleScene* battle = enterBattle(m_running);
  const float width = brio::Director::getInstance().getWinSize().width;
  // The button reaches from width - 60 to width + 40, so a tip on its right would start at width +
  // 50, already past the edge before its text is added.
  brio::Node* target = button(battle, "l_Edge", width - 60.f, 300.f);
  const std::string longText = "a long text id that runs past the edge";
  brio::Node* moved = battle->_createButtonGuideArrow(tip(3, longText), target);
  brio::Node* text = moved->getChildByName("a_guide_text");
  // The text's box is in the tip's space, so the tip's own x is added to get its right end. That
  // end must stay 5 points inside the window; 0.01 allows for float rounding.
  EXPECT_LE(moved->getPosition().x + text->getBoundingBox().getMaxX(), width - 5.f + 0.01f);
  brio::Node* fruit = battle->_createButtonGuideArrow(tip(3, "new_fruit"), target);
  EXPECT_EQ(fruit->getChildByName("a_guide_text")->getPosition(), brio::Vec2(80.f, 0.f));
  brio::Node* lone = battle->_createButtonGuideArrow(tip(0, "tap_war"), nullptr);
  EXPECT_EQ(lone->getPosition(), brio::Vec2()) << "no target and no highlighted node: unplaced";
}

TEST_F(BattlePlotTest, BubblesCallDoneOnceEvenWithoutLayoutOrSpeaker) {
  BattleScene* battle = enterBattle(m_running);
  brio::Node* apple = button(battle, "G-apple", 200.f, 200.f);
  // One counter runs through all the cases. Each must add exactly one, so a late second call from
  // an earlier bubble would upset the counts after it.
  int done = 0;
  {
    const kri_test::LogCapture log(brio::LogLevel::Warn);
    battle->_showBubble(apple, "a_apple_bubble", "protect_apple", 0, [&done] { ++done; });
    EXPECT_EQ(done, 1) << "a missing layout";
    EXPECT_EQ(log.size(), 1u);
  }
  battle->_showBubble(nullptr, "a_apple_bubble", "protect_apple", 0, [&done] { ++done; });
  EXPECT_EQ(done, 2) << "the speaker is gone";
  // From here on the layout exists; the cases above had to run before this call.
  addGuideLayer();
  battle->_showBubble(apple, "a_apple_bubble", "protect_apple", 17, [&done] { ++done; });
  EXPECT_EQ(done, 2) << "waits for the bubble";
  kri_test::pumpFrames(3);
  EXPECT_EQ(done, 3) << "a layout action that never calls \"done\" ends the bubble when it is over";
  kri_test::pumpFrames(3);
  EXPECT_EQ(done, 3);
  // Leaving the parent drops the parent's reference. This one keeps the node alive, so that the
  // pointer handed to _showBubble is still valid.
  const brio::RefPtr<brio::Node> captured(apple);
  apple->removeFromParent();  // taken off the field before its line
  EXPECT_EQ(battle->_showBubble(apple, "a_apple_bubble", "protect_apple", 0, [&done] { ++done; }), nullptr);
  EXPECT_EQ(done, 4) << "a speaker off the field says nothing";
}

TEST_F(BattlePlotTest, AListenerNodeIsAddedOnceAndEndsWhenItsHandlerIsDone) {
  BattleScene* battle = enterBattle(m_running);
  int heard = 0;
  // The handler's result tells the node whether it is finished: false for the golds event keeps it
  // listening, true for the stage event ends it.
  const auto handler = [&heard](const UserValueChangeEvent& e) {
    ++heard;
    return e.type == UserValueType::Stage;
  };
  EXPECT_TRUE(battle->_addListenerNode(BattlePlot::kTagListenFirstAttack, handler));
  // The refused handler must not be registered either: with two listeners the two events below
  // would count 4 and not 2.
  EXPECT_FALSE(battle->_addListenerNode(BattlePlot::kTagListenFirstAttack, handler)) << "one listener per tag";
  const UserValues& values = UserInfo::getInstance()->getUserValues();
  values.dispatchUserValuesChangedEvent(UserValueType::Golds, UserValueOccur::Changed, nullptr);
  EXPECT_NE(battle->getChildByTag(BattlePlot::kTagListenFirstAttack), nullptr);
  values.dispatchUserValuesChangedEvent(UserValueType::Stage, UserValueOccur::Changed, nullptr);
  EXPECT_EQ(heard, 2);
  kri_test::pumpFrames(1);
  EXPECT_EQ(battle->getChildByTag(BattlePlot::kTagListenFirstAttack), nullptr);
  values.dispatchUserValuesChangedEvent(UserValueType::Stage, UserValueOccur::Changed, nullptr);
  EXPECT_EQ(heard, 2) << "gone with its node";
}

TEST_F(BattlePlotTest, TheWeakAttackGuideShowsOnlyWhenTheBattleButtonIsReady) {
  BattleScene* battle = enterBattle(m_running);
  button(battle, "l_OffenseBtn", 300.f, 100.f);
  m_cd = 50.f;
  battle->_weakGuideToAttack();
  battle->_weakGuideToAttack();
  // The tip hangs on the object UI layer and not on the battle node, so it is looked up there.
  brio::Node* tip = battle->objectUILayer->getChildByTag(BattlePlot::kTagFollowArrow);
  ASSERT_NE(tip, nullptr);
  kri_test::pumpFrames(1);
  // While the button cools down the tip is hidden but kept, and a later frame with m_cd at 0 shows
  // the same node again. Only the attack phase removes it.
  EXPECT_FALSE(tip->isVisible()) << "cooling down";
  m_cd = 0.f;
  kri_test::pumpFrames(1);
  EXPECT_TRUE(tip->isVisible());
  m_environment->attackPhase = true;
  kri_test::pumpFrames(2);
  EXPECT_EQ(battle->objectUILayer->getChildByTag(BattlePlot::kTagFollowArrow), nullptr) << "the attack began";
  // The environment is a singleton, so the flag is put back by hand.
  m_environment->attackPhase = false;
}

// Both battles fill the one NoviceGuide instance, so a leaving battle may take it down only if it
// was the last to bind. Otherwise the first battle's exit would remove the tips of the second.
TEST_F(BattlePlotTest, TheOverlayGoesWithTheBattleThatFilledItLast) {
  BattleScene* first = enterBattle(m_running);
  first->_bindButtonGuideArrow();
  BattleScene* second = enterBattle(m_running);
  second->_bindButtonGuideArrow();
  first->removeFromParent();
  kri_test::pumpFrames(1);
  EXPECT_NE(NoviceGuide::peekInstance(), nullptr) << "the newer battle's tips stay";
  second->removeFromParent();
  kri_test::pumpFrames(1);
  EXPECT_EQ(NoviceGuide::peekInstance(), nullptr) << "no step or tip builder is left pointing at a freed battle";
  // With the overlay gone there is nothing to carry out the request; the call just has to return.
  NoviceGuide::dispatchNextStepRequest(nullptr);
}

TEST_F(BattlePlotTest, CoolDownCutHintsComeOncePerSave) {
  BattleScene* battle = enterBattle(m_running);
  brio::Node* offense = button(battle, "l_OffenseBtn", 300.f, 100.f);
  button(battle, "l_SkillBtn1", 100.f, 100.f);
  brio::Node* decorations = battle->objectUILayer;
  m_cd = 0.f;
  battle->startPlot_WeakGuideFreeBattleCD();
  // The hint is not used up by a call that had nothing to show, so the next call with a running
  // cool-down can still show it.
  EXPECT_FALSE(m_flags[BattlePlot::kKeyGuideCutB]) << "a ready button saves no key";
  m_cd = 30.f;
  battle->startPlot_WeakGuideFreeBattleCD();
  EXPECT_TRUE(m_flags[BattlePlot::kKeyGuideCutB]);
  EXPECT_NE(decorations->getChildByTag(BattlePlot::kTagBattleCdArrow), nullptr);
  offense->setPosition(320.f, 120.f);
  kri_test::pumpFrames(1);
  m_cd = 0.f;
  kri_test::pumpFrames(2);
  EXPECT_EQ(decorations->getChildByTag(BattlePlot::kTagBattleCdArrow), nullptr) << "the cool-down is over";
  // The cool-down runs again as in the first showing, so the saved key alone keeps the arrow away.
  m_cd = 30.f;
  battle->startPlot_WeakGuideFreeBattleCD();
  EXPECT_EQ(decorations->getChildByTag(BattlePlot::kTagBattleCdArrow), nullptr) << "once per save";

  brio::Node* windows = m_environment->getWindowLayer();
  const std::size_t before = windows->getChildrenCount();
  // An open window holds the hint back, yet the key is saved all the same. The call after the
  // release therefore shows nothing, and the hint for this save is spent.
  m_environment->retainOpenWindow();
  battle->startPlot_WeakGuideCutSkillCD(1);
  EXPECT_TRUE(m_flags[BattlePlot::kKeyNoGuideCut]) << "saved before the window check";
  m_environment->releaseOpenWindow();
  battle->startPlot_WeakGuideCutSkillCD(1);
  EXPECT_EQ(windows->getChildrenCount(), before) << "not shown again";
  // Empty flags stand for a fresh save: the same call now adds one child to the window layer,
  // which shows that the key was what stopped it before.
  m_flags.clear();
  battle->startPlot_WeakGuideCutSkillCD(1);
  EXPECT_EQ(windows->getChildrenCount(), before + 1);
}

}  // namespace

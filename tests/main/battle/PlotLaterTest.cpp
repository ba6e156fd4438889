// The later plots on hand-stepped frames, with the player's values on a fresh save: the first play on from step 9
// (five items, the treasure box, double gold, nine items, several fingers, fusion, rating, the skill cool-down cut)
// with the analytics points in order and "_UV_MPS" in the store at each step; a restart at every saved step; the
// plots that cannot start giving input and spawning back; the once-per-save guides and the second fairy. The
// windows are stand-in nodes with their layout names, reached through the plot hooks.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BattleSceneFixture.h"
#include "engine/core/event_dispatcher.h"
#include "engine/render/image.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "framework/save/DataCoder.h"
#include "framework/ui/NoviceGuide.h"
#include "framework/ui/SpriteButton.h"
#include "framework/util/GameUtils.h"
#include "main/battle/BattlePlot.h"
#include "main/battle/CollidePool.h"
#include "main/battle/PlotFusion.h"
#include "main/battle/PlotSecondFairy.h"
#include "main/battle/PlotTreasure.h"
#include "main/data/GameSettingStaticInfo.h"
#include "main/data/RoleStaticInfo.h"
#include "main/data/UserInfo.h"
#include "support/frames.h"

namespace {

using battle_test::BattleSceneFixture;

// Plays the tutorial plots from step 9 on over a BattleScene whose spawning, windows and
// cool-downs are answered by hooks. battleStart() sets the stage and runs the plots, pumped frames
// let their delays pass, and the tests then act as player and windows by sending events, calling
// next() or firing the callbacks that the hooks kept. Results are read from the guide's step id,
// tagged nodes, child counts, analytics points and stored steps. The user info, guide, plot hooks
// and static tables are shared by the whole process, so SetUp() and TearDown() must prepare and
// restore them in order.
constexpr int kDoubleGoldStage = 7;
constexpr int kSecondFairyStage = 14;

UserValues& values() { return UserInfo::getInstance()->getUserValues(); }
RolePackage& package() { return values().getRolePackage(); }

// The checks right after a send() rely on the listeners having run by the time it returns, which
// also lets callers pass the address of a local variable as data.
void send(const std::string& event, void* data = nullptr) {
  brio::Director::getInstance().getEventDispatcher()->dispatchCustomEvent(event, data);
}

// Reads the store and not the value in memory, so a step that was set but not saved shows up as a
// difference. The -1 is no tutorial step.
int savedStep() {
  int step = -1;
  DataCoder::getInstance()->loadValue(UserValues::kKeyMainPlayStep, &step);
  return step;
}

// A maxLevel of 50 leaves room for the levels 7, 9 and 14 that the second fairy's test reaches.
void addRoleRow(int id) {
  RoleStaticInfo& row = RoleStaticInfo::m_infos[id];
  row.id = id;
  row.name = "role" + std::to_string(id);
  row.maxLevel = 50;
  row.hpBase = 100;
  row.dpBase = 10;
}

// A game button of a plain 8 x 8 frame, named, on parent; each click adds one to clicks.
SpriteButton* gameButton(brio::Node* parent, const std::string& name, int& clicks) {
  const char* const frameName = "plot_button.png";
  // 8 x 8 pixels with four channel bytes each, 256 bytes in all, as the RGBA8888 format below
  // expects.
  std::vector<unsigned char> bytes(8 * 8 * 4, 200);
  brio::Image image;
  image.initWithRawData(bytes.data(), bytes.size(), 8, 8, brio::PixelFormat::RGBA8888, false);
  brio::Texture2D* texture = brio::TextureCache::getInstance().addImage(image, "tex:plot_button");
  brio::SpriteFrameCache::getInstance().addSpriteFrame(
      brio::SpriteFrame::createWithTexture(texture, brio::Rect(0, 0, 8, 8)), frameName);
  SpriteButton* button = SpriteButton::create(frameName, "", "");
  button->setName(name);
  // Holds the caller's counter by reference, so the counter must still exist whenever the button
  // is clicked.
  button->setCallback([&clicks] { ++clicks; });
  parent->addChild(button);
  return button;
}

// Answers the plots' questions from its own fields: a test changes m_stage, m_withPear or
// m_skillCdSeconds, and the next hook call sees the new value. The hook lambdas capture this, so
// they must not stay installed after the fixture is gone.
class PlotLaterTest : public BattleSceneFixture {
 protected:
  void SetUp() override {
    BattleSceneFixture::SetUp();
    brio::Director::resetForTests();
    m_running = kri_test::runNewScene();
    // The path is set before the reload, so that the saved data comes from this test's own folder.
    brio::FileUtils::getInstance().setWritablePath(m_dir.folder());
    DataCoder::getInstance()->reloadUserData();
    m_savedSettings = GameSettingStaticInfo::m_gameSettings;
    m_settings.initRoleLibsNum = 10;
    // The global pointer now leads into this fixture, so TearDown() must put the old one back
    // before m_settings is destroyed.
    GameSettingStaticInfo::m_gameSettings = &m_settings;
    RoleStaticInfo::m_infos.clear();
    for (int id : {PlotSecondFairy::kFirstFairy, PlotSecondFairy::kSecondFairy, PlotFusion::kFusedRoleId})
      addRoleRow(id);
    // Comes after the settings and the role rows, so that the player's values load with this
    // test's static data already in place.
    UserInfo::getInstance()->reloadUserInfo();
    GameUtils::getInstance()->setGlobalTouchAndKeyEnabled(true);
    installHooks();
  }
  void TearDown() override {
    // Empty hooks go in first, so that nothing torn down below can call back into the fixture.
    BattlePlot::setPlotHooks(BattlePlotHooks());
    NoviceGuide::destroyInstance();
    brio::Director::resetForTests();
    RoleStaticInfo::m_infos.clear();
    GameSettingStaticInfo::m_gameSettings = m_savedSettings;
    BattleSceneFixture::TearDown();
  }
  void installHooks() {
    BattleLogicHooks logic;
    logic.mainPlayStep = [] { return values().getMainPlayStep(); };
    // Sets the step, then records what the store holds, so m_stored proves both the order and the
    // saving. A test that calls values().setMainPlayStep() directly goes past this hook and leaves
    // no entry.
    logic.setMainPlayStep = [this](int s) {
      values().setMainPlayStep(s);
      m_stored.push_back(savedStep());
    };
    logic.currentStage = [this] { return m_stage; };
    BattleLogic::setHooks(logic);
    BattlePlotHooks h;
    h.track = [this](const std::string& name) { m_points.push_back(name); };
    // Slot 1 is the apple and slot 2 the pear while m_withPear is on; any other slot is empty.
    h.heroBySlot = [this](int slot) { return slot == 1 ? m_apple : slot == 2 && m_withPear ? m_pear : nullptr; };
    h.setEnemySpawning = [this](bool on, float) { m_spawning = on; };
    h.createOneCaptureEnemy = [this](int id) -> brio::Node* {
      m_made = id;
      brio::Node* enemy = brio::Node::create();
      m_battle->objectLayer->addChild(enemy);
      return enemy;
    };
    h.battleButtonCdPercent = [] { return 0.f; };
    // Not in proportion to the seconds: any time left reads as 50 percent, and zero seconds as
    // ready.
    h.skillCdPercent = [this](int) { return m_skillCdSeconds > 0 ? 50.f : 0.f; };
    // Only the skills 0 to 3 can cool down here; a higher index always has zero seconds left.
    h.skillCdSeconds = [this](int index) { return index < 4 ? m_skillCdSeconds : 0; };
    h.doubleGoldStage = [] { return kDoubleGoldStage; };
    h.secondFairyStage = [] { return kSecondFairyStage; };
    h.ownedFairies = [] { return static_cast<int>(package().getFairies().size()); };
    // Asking for a key that is not there yet inserts it as false, so a fresh map means no guide
    // was shown in this save.
    h.loadFlag = [this](const std::string& key) { return m_flags[key]; };
    h.saveFlag = [this](const std::string& key) { m_flags[key] = true; };
    h.onTreasureBoxClosed = [this](std::function<void()> closed) { return keep(m_boxClosed, std::move(closed)); };
    h.onRoleCardShown = [this](std::function<void()> shown) { return keep(m_cardShown, std::move(shown)); };
    h.onPropsUnlockHidden = [this](std::function<void()> hidden) { return keep(m_propsHidden, std::move(hidden)); };
    h.scrollRoleViewTo = [this](const RoleStoringInfo::Shared& role) {
      m_scrolledTo = role;
      return m_cell;
    };
    // Made hidden, so that its visibility tells when the plot itself decides to show it.
    h.createRateUsWindow = [this] {
      m_rateUs = brio::Node::create();
      m_rateUs->setVisible(false);
      return m_rateUs;
    };
    h.createFairyDisplay = [this](int) { return m_withFairyDisplay ? brio::Node::create() : nullptr; };
    BattlePlot::setPlotHooks(h);
  }
  // Stores the plot's callback for the test to fire at the moment the window would, and tells the
  // plot whether there is a window to wait for. A later registration in the same slot replaces the
  // earlier one.
  bool keep(std::function<void()>& slot, std::function<void()> fn) const {
    if (m_windows) slot = std::move(fn);
    return m_windows;
  }
  // A battle scene with the apple and the pear on the field and the buttons the later plots point at.
  void start() {
    m_battle = BattleScene::create();
    m_apple = brio::Node::create();
    m_pear = brio::Node::create();
    for (brio::Node* hero : {m_apple, m_pear}) {
      hero->setContentSize(brio::Size(60.f, 80.f));
      m_battle->objectLayer->addChild(hero);
    }
    // The plots find their targets by these names, so a missing or misspelt one acts like a button
    // that is not there; the test of plots that cannot start uses this by removing one.
    for (const char* name : {"l_OffenseBtn", "l_MainMenuBtn", "l_TreasureBtn0", "l_SaveBtn", "l_RandomBtn", "l_MixBtn",
                             "sb_unlock", "StretchButton_ads", "l_SkillBtn0", "l_SkillBtn1"})
      button(m_battle, name);
    m_running->addChild(m_battle);
    kri_test::pumpFrames(1);
    GameUtils::getInstance()->setGlobalTouchAndKeyEnabled(true);  // as the battle start leaves it
  }
  static brio::Node* button(brio::Node* parent, const std::string& name) {
    brio::Node* node = brio::Node::create();
    node->setName(name);
    node->setContentSize(brio::Size(60.f, 40.f));
    parent->addChild(node);
    return node;
  }
  // The stage is set first because the currentStage hook reads it while the plots are being
  // chosen. Only the plots run, not the whole start of a battle.
  void battleStart(int stage) {
    m_stage = stage;
    m_battle->onBattleStartPlots();
  }
  // Gives 0 both when no guide exists and when the guide has no current step, so callers need no
  // null check.
  int guideStep() const {
    const NoviceGuide* guide = NoviceGuide::peekInstance();
    return guide != nullptr && guide->getLastGuideInfo() != nullptr ? guide->getLastGuideInfo()->id : 0;
  }
  brio::Node* guideLayer() const { return BattleEnvironment::getInstance()->getGuideUILayer(); }
  brio::Node* windowLayer() const { return BattleEnvironment::getInstance()->getWindowLayer(); }
  bool weakGuideShown() const { return m_battle->objectUILayer->getChildByTag(BattlePlot::kTagFollowArrow); }
  // Takes the place of the player pressing the highlighted target.
  static void next() { NoviceGuide::dispatchNextStepRequest(nullptr); }

  brio::Scene* m_running = nullptr;
  BattleScene* m_battle = nullptr;
  brio::Node* m_apple = nullptr;
  brio::Node* m_pear = nullptr;
  brio::Node* m_cell = nullptr;
  brio::Node* m_rateUs = nullptr;
  RoleStoringInfo::Shared m_scrolledTo;
  int m_stage = 5;
  int m_made = 0;
  int m_skillCdSeconds = 0;
  bool m_withPear = true, m_windows = true, m_withFairyDisplay = true;
  bool m_spawning = true;
  std::map<std::string, bool> m_flags;
  std::vector<int> m_stored;  // "_UV_MPS" in the store after each saved step
  std::vector<std::string> m_points;
  std::function<void()> m_boxClosed, m_cardShown, m_propsHidden;
  GameSettingStaticInfo m_settings;
  const GameSettingStaticInfo* m_savedSettings = nullptr;
};

TEST_F(PlotLaterTest, TheFirstPlayFromStepNineToTheRatingAndTheCoolDownCut) {
  // Set directly and not through the hook, which is why m_stored begins with 10 and not 9.
  values().setMainPlayStep(9);
  start();
  ASSERT_TRUE(m_battle->captureThread && CollidePool::getInstance()->isThreadRunning()) << "both battle threads run";

  battleStart(5);  // the five items
  // The window appears only after the plot has begun, and the arrow must be on it within the next
  // 0.4 seconds of frames.
  brio::Node* unlockWindow = button(m_battle, "l_PropsUnlockUI");
  button(unlockWindow, "l_PropsUnlockFreeBtn");
  kri_test::pumpFrames(4, 0.1f);
  EXPECT_NE(unlockWindow->getChildByTag(BattlePlot::kTagFiveItemArrow), nullptr);
  // Two separate signals: this event takes the arrow away, while the unlocking below is checked
  // after the hidden callback.
  send("ProposUnlockUIHideDown");
  EXPECT_EQ(unlockWindow->getChildByTag(BattlePlot::kTagFiveItemArrow), nullptr);
  ASSERT_TRUE(m_propsHidden);
  m_propsHidden();
  EXPECT_TRUE(values().getRightButtonEnabled(4));
  EXPECT_TRUE(values().getShopButtonEnabled(3));
  EXPECT_TRUE(values().isPropsUnlockGuide());
  unlockWindow->removeFromParent();

  battleStart(6);  // the treasure box
  EXPECT_EQ(guideStep(), 6010);
  // The plot names the hero node itself, because the guide looks its targets up by name.
  EXPECT_EQ(m_pear->getName(), "G-pear");
  kri_test::pumpFrames(9, 0.1f);  // the pear's bubble (no layout here: it ends at once)
  // The step is saved while the guide still waits at 6020, before the box is opened. From here a
  // restart resumes at step 10, with the two shop buttons already enabled.
  EXPECT_EQ(values().getMainPlayStep(), 10);
  EXPECT_TRUE(values().getShopButtonEnabled(1) && values().getShopButtonEnabled(2));
  EXPECT_EQ(guideStep(), 6020);
  next();
  kri_test::pumpFrames(11, 0.1f);
  EXPECT_EQ(guideStep(), 6030);
  next();
  kri_test::pumpFrames(2, 0.1f);
  // The box callback is there only after step 6030 is passed, and the card callback only after the
  // box has closed, so the calls must keep this order.
  ASSERT_TRUE(m_boxClosed);
  m_boxClosed();
  kri_test::pumpFrames(5, 0.1f);
  ASSERT_TRUE(m_cardShown);
  m_cardShown();
  kri_test::pumpFrames(11, 0.1f);
  EXPECT_NE(guideLayer()->getChildByTag(BattlePlot::kTagBoxSaveArrow), nullptr);
  send("CaptureRoleInfoUIHideDown");
  EXPECT_EQ(guideLayer()->getChildByTag(BattlePlot::kTagBoxSaveArrow), nullptr);
  EXPECT_TRUE(weakGuideShown()) << "the card's close points at the battle button";

  battleStart(kDoubleGoldStage);  // double gold, step 10
  EXPECT_FALSE(values().isPropsUnlockGuide());
  brio::Node* offer = button(m_battle, "al_adsFree");
  send("dispatch_local_event_doubleGold_x2_btn");
  kri_test::pumpFrames(11, 0.1f);
  // Counted with the tip on the layer, so that its button must remove exactly one child.
  const std::size_t tips = guideLayer()->getChildrenCount();
  EXPECT_GE(tips, 1u);
  send("dispatch_local_event_doubleGold_tips_btn");
  EXPECT_EQ(guideLayer()->getChildrenCount(), tips - 1);
  // The plots of step 10 run a second time, yet each Guide7 point stands only once in the list at
  // the end, because the saved flags hold the repeat back.
  battleStart(kDoubleGoldStage);  // a lost stage: still step 10
  offer->removeFromParent();

  battleStart(9);  // nine items; the step becomes 12
  EXPECT_EQ(values().getMainPlayStep(), 12);
  m_propsHidden();
  battleStart(10);  // several fingers

  battleStart(11);  // fusion
  EXPECT_EQ(guideStep(), 11010);
  next();
  kri_test::pumpFrames(11, 0.1f);
  EXPECT_EQ(guideStep(), 11020);
  next();
  kri_test::pumpFrames(6, 0.1f);
  EXPECT_EQ(guideStep(), 11030);
  package().setMaxRolesCount(package().getRolesCount());
  // The bag was just set to be exactly full; without the slot gained here the fused role would
  // have no free place.
  next();
  EXPECT_EQ(package().getMaxRolesCount(), package().getRolesCount() + 1) << "a full bag grows by one";
  // Must exist before the role is added: scrollRoleViewTo hands m_cell back at that moment, and
  // the arrow goes to the info button inside it. The tab button is made early for the same reason.
  m_cell = button(m_battle, "cell");
  button(m_cell, "l_RoleBagItemInfoBtn");
  int roleTabPressed = 0;
  gameButton(m_battle, "l_MenuRoleBtn", roleTabPressed);
  // Adding the fused role is the signal the plot waits for. Saving step 13, scrolling to the role
  // and pressing the tab all follow within this call, with no frame pumped.
  ASSERT_TRUE(package().addOriginalRole(PlotFusion::kFusedRoleId));  // the fused role
  EXPECT_EQ(values().getMainPlayStep(), 13);
  EXPECT_TRUE(values().isNotFirstMix());
  ASSERT_NE(m_scrolledTo, nullptr);
  EXPECT_EQ(m_scrolledTo->getStaticID(), PlotFusion::kFusedRoleId);
  EXPECT_NE(m_battle->getChildByTag(BattlePlot::kTagFollowArrow), nullptr) << "the fused role's info button";
  EXPECT_EQ(roleTabPressed, 1) << "the role bag's tab";
  kri_test::pumpFrames(2, 0.1f);
  // Brings the count of open windows to two. The two releases further down undo this, so that the
  // rating plot does not start with windows counted as open.
  BattleEnvironment::getInstance()->retainOpenWindow();
  BattleEnvironment::getInstance()->retainOpenWindow();
  kri_test::pumpFrames(2, 0.1f);
  EXPECT_EQ(m_battle->getChildByTag(BattlePlot::kTagFollowArrow), nullptr) << "a second window ends the arrow";
  BattleEnvironment::getInstance()->releaseOpenWindow();
  BattleEnvironment::getInstance()->releaseOpenWindow();

  // Input goes off before the start, so the rating window is made but kept hidden for the whole
  // 2.5 seconds. Step 15 is saved without waiting for it, and one frame with input back on is
  // enough to show it.
  GameUtils::getInstance()->setGlobalTouchAndKeyEnabled(false);
  battleStart(13);  // rating
  EXPECT_EQ(values().getMainPlayStep(), 15);
  kri_test::pumpFrames(25, 0.1f);
  ASSERT_NE(m_rateUs, nullptr);
  EXPECT_FALSE(m_rateUs->isVisible()) << "waits while input is off";
  GameUtils::getInstance()->setGlobalTouchAndKeyEnabled(true);
  kri_test::pumpFrames(1);
  EXPECT_TRUE(m_rateUs->isVisible());

  // Any value above zero would do: the hint needs a skill that is still cooling down.
  m_skillCdSeconds = 12;
  const std::size_t windows = windowLayer()->getChildrenCount();
  battleStart(16);  // the skill cool-down cut, at step 15
  EXPECT_EQ(windowLayer()->getChildrenCount(), windows + 1);
  EXPECT_TRUE(m_flags[BattlePlot::kKeyNoGuideCut]);

  // One list for the whole run, so a point that is missing, doubled or out of order fails here.
  EXPECT_EQ(m_points,
            (std::vector<std::string>{"Guide5-PropsUnlock", "Guide5-Final", "Guide6-OpenBox-Fin",
                                      "Guide7-unlockDoubleGold", "Guide7-FreeDoubleGold", "Guide9-PropsUnlock",
                                      "Guide10-MultiTouch-Fin", "Guide11-MixFin", "Guide13-RateFin"}));
  // The steps 11 and 14 are never saved: the play goes from 10 to 12 and from 13 to 15.
  EXPECT_EQ(m_stored, (std::vector<int>{10, 12, 13, 15}));
}

TEST_F(PlotLaterTest, ARestartAtEachSavedStepResumesItsPlot) {
  struct Case {
    int step, stage;
    int guide;          // the overlay's step, 0 for none
    const char* point;  // the first analytics point, "" for none
    int sceneTag;       // a listener node on the scene, 0 for none
    int made;           // the capture enemy made
  };
  // The step alone does not pick the plot: step 9 gives the five items at stage 5 and the box at
  // stage 6, and step 12 gives the fingers at stage 10 and the fusion at stage 11. The flags are
  // kept between the cases, so the double gold plot can stand here only once.
  const std::vector<Case> cases = {
      {4, 2, 2040, "", 0, 0},
      {3, 2, 2020, "", 0, 0},  // the apple's bubbles end at once here, so the menu step follows
      {5, 3, 3020, "", 0, 0},
      {6, 3, 0, "", BattlePlot::kTagListenRoleLevelUp, 0},
      {7, 4, 0, "", 0, 2007},
      {8, 4, 0, "", BattlePlot::kTagListenCaptureNextStage, 0},
      {9, 5, 0, "Guide5-PropsUnlock", 0, 0},
      {9, 6, 6020, "Guide6-OpenBox-Fin", 0, 0},
      {10, kDoubleGoldStage, 0, "Guide7-unlockDoubleGold", 0, 0},
      {12, 10, 0, "Guide10-MultiTouch-Fin", 0, 0},
      {12, 11, 11010, "", BattlePlot::kTagListenFusion, 0},
      {13, 13, 0, "Guide13-RateFin", 0, 0},
  };
  for (const Case& c : cases) {
    const std::string label = std::to_string(c.step) + "@" + std::to_string(c.stage);
    values().setMainPlayStep(c.step);
    m_points.clear();
    m_made = 0;
    start();
    battleStart(c.stage);
    // 4.5 seconds without any press, so each plot runs on until it waits for the player.
    kri_test::pumpFrames(45, 0.1f);
    EXPECT_EQ(guideStep(), c.guide) << label;
    EXPECT_EQ(m_points.empty() ? std::string() : m_points.front(), c.point) << label;
    EXPECT_TRUE(c.sceneTag == 0 || m_battle->getChildByTag(c.sceneTag) != nullptr) << label;
    EXPECT_EQ(m_made, c.made) << label;
    // The guide outlives the scene; left alone, its last step would be read as the next case's
    // result.
    NoviceGuide::destroyInstance();
    m_battle->removeFromParent();
  }
}

TEST_F(PlotLaterTest, APlotThatCannotStartGivesInputAndSpawningBack) {
  struct Case {
    const char* what;
    int step, stage;
    bool pear;
    const char* removed;  // a button taken off before the start
  };
  const std::vector<Case> cases = {
      {"the box without the pear", 9, 6, false, ""},
      {"the fusion without the main menu button", 12, 11, true, "l_MainMenuBtn"},
  };
  for (const Case& c : cases) {
    values().setMainPlayStep(c.step);
    m_stored.clear();
    m_withPear = c.pear;
    start();
    if (*c.removed != '\0') m_battle->getChildByName(c.removed)->removeFromParent();
    // All three are switched off by hand after start(), which turns the touch input on, so finding
    // them on again proves that the plot gave them back.
    m_battle->battleInputEnabled = false;
    m_spawning = false;
    GameUtils::getInstance()->setGlobalTouchAndKeyEnabled(false);
    battleStart(c.stage);
    kri_test::pumpFrames(20, 0.1f);
    EXPECT_TRUE(m_battle->battleInputEnabled && m_spawning && GameUtils::getInstance()->isGlobalTouchEnabled())
        << c.what;
    EXPECT_TRUE(m_stored.empty()) << c.what << ": no step saved";
    m_battle->removeFromParent();
    NoviceGuide::destroyInstance();
  }
}

TEST_F(PlotLaterTest, TheDoubleGoldGuidesComeOncePerSaveAndTheFreeOneNeedsItsLabel) {
  start();
  brio::Node* label = button(m_battle, "al_adsFree");
  // A refused start must not use up the guide's one showing: the call with the visible label still
  // has to record its point.
  label->setVisible(false);
  PlotTreasure::startPlot_freeDoubleGold(*m_battle);
  EXPECT_TRUE(m_points.empty()) << "the free label is hidden";
  label->setVisible(true);
  PlotTreasure::startPlot_freeDoubleGold(*m_battle);
  // The repeated calls must add neither a point nor a tip, so two points and two tips remain from
  // the four calls with the label visible.
  PlotTreasure::startPlot_freeDoubleGold(*m_battle);
  PlotTreasure::startPlot_unlockDoubleGold(*m_battle);
  PlotTreasure::startPlot_unlockDoubleGold(*m_battle);
  EXPECT_EQ(m_points, (std::vector<std::string>{"Guide7-FreeDoubleGold", "Guide7-unlockDoubleGold"}));
  const std::size_t tips = guideLayer()->getChildrenCount();
  values().dispatchUserValuesChangedEvent(UserValueType::Stage, UserValueOccur::Changed, nullptr);
  EXPECT_EQ(guideLayer()->getChildrenCount(), tips - 2) << "both tips go with the stage";
  EXPECT_TRUE(weakGuideShown());
}

TEST_F(PlotLaterTest, AUsedSkillFromStageSixteenShowsTheCutHintOnceThenPointsAtTheFreeCut) {
  start();
  m_skillCdSeconds = 30;
  // The event carries a pointer to the skill's index, so the variable has to live until each
  // send() returns.
  int index = 1;
  const std::size_t windows = windowLayer()->getChildrenCount();
  battleStart(15);
  send("BottomCutSkill", &index);
  EXPECT_EQ(windowLayer()->getChildrenCount(), windows) << "before stage 16";
  battleStart(16);
  send("BottomCutSkill", &index);
  EXPECT_EQ(windowLayer()->getChildrenCount(), windows + 1);
  button(m_battle, "bt_watch_ads");
  send("ShowCutCDWindow");
  // The count stays the same because one child leaves as another comes. Hiding the cut window then
  // removes the arrow and brings the count back to its start.
  EXPECT_EQ(windowLayer()->getChildrenCount(), windows + 1) << "the hint gave way to the free cut's arrow";
  send("HideCutCDWindow");
  EXPECT_EQ(windowLayer()->getChildrenCount(), windows);
  send("BottomCutSkill", &index);
  EXPECT_EQ(windowLayer()->getChildrenCount(), windows) << "once per save";
  // Clearing the flags rules out the once-per-save rule as the reason, leaving only the zero
  // cool-down. The flag must stay unset too, so that the hint can still come for a later
  // cool-down.
  m_flags.clear();
  m_skillCdSeconds = 0;
  send("BottomCutSkill", &index);
  EXPECT_EQ(windowLayer()->getChildrenCount(), windows) << "a ready skill needs no cut";
  EXPECT_FALSE(m_flags[BattlePlot::kKeyNoGuideCut]);
}

TEST_F(PlotLaterTest, TheSecondFairyComesFiveLevelsAboveTheFightingOne) {
  values().setMainPlayStep(16);  // past the tutorial: the first play's fairy stand-in is not made
  ASSERT_TRUE(package().addFairy(PlotSecondFairy::kFirstFairy));
  // The lookup returns the owned fairy's shared record, or null when it is not owned, so a later
  // setLevel() on it changes the fairy in the package.
  RoleStoringInfo::Shared fighting = package().isFairyOwned(PlotSecondFairy::kFirstFairy);
  package().setFairyFighting(fighting);
  fighting->setLevel(7);
  start();
  battleStart(kSecondFairyStage);
  brio::Node* fairy = m_battle->objectUILayer->getChildByName("G-sfairy");
  ASSERT_NE(fairy, nullptr);
  EXPECT_EQ(guideStep(), PlotSecondFairy::kGuideStep);
  fighting->setLevel(9);  // levelled up while it flies in
  kri_test::pumpFrames(21, 0.1f);
  RoleStoringInfo::Shared arrived = package().isFairyOwned(PlotSecondFairy::kSecondFairy);
  ASSERT_NE(arrived, nullptr);
  // 9 + 5 = 14, where the level at the start of the flight would have given 7 + 5 = 12: the level
  // is taken on arrival.
  EXPECT_EQ(arrived->nowLv.get(), 14);
  const std::size_t windows = windowLayer()->getChildrenCount();
  kri_test::pumpFrames(11, 0.1f);
  EXPECT_EQ(m_battle->objectUILayer->getChildByName("G-sfairy"), nullptr);
  EXPECT_EQ(windowLayer()->getChildrenCount(), windows + 1) << "the main menu tip";
  int secondItemPressed = 0;
  gameButton(m_battle, "l_ElementItemBtn1", secondItemPressed);
  // Opening the menu removes the tip and makes the plot press the second item button itself; the
  // test never clicks it.
  send("OpenGameMenu");
  EXPECT_EQ(windowLayer()->getChildrenCount(), windows);
  EXPECT_EQ(secondItemPressed, 1) << "the fairy bag shows the new fairy";
  battleStart(kSecondFairyStage);
  EXPECT_EQ(m_battle->objectUILayer->getChildByName("G-sfairy"), nullptr) << "two fairies owned";
}

TEST_F(PlotLaterTest, WithoutItsDisplayTheSecondFairyStillJoins) {
  m_withFairyDisplay = false;
  values().setMainPlayStep(16);
  start();
  battleStart(kSecondFairyStage);
  RoleStoringInfo::Shared arrived = package().isFairyOwned(PlotSecondFairy::kFirstFairy);
  ASSERT_NE(arrived, nullptr) << "no fighting fairy: 1001 comes";
  // With no fighting fairy the base level counts as zero, so the newcomer has just the added
  // levels. No frame is pumped after the battle start: without a display there is no flight to
  // wait for.
  EXPECT_EQ(arrived->nowLv.get(), PlotSecondFairy::kLevelsAbove);
  EXPECT_NE(BattleEnvironment::getInstance()->getWindowLayer()->getChildrenCount(), 0u) << "the main menu tip";
}

}  // namespace

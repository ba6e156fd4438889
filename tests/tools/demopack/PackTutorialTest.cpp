// The tutorial's resources in the pack: every layout and every tip and bubble text the plots name is there (a fresh
// install plays the tutorial without a missing-resource line), and the bubbles and hints animate as the plots
// expect of them, on hand-stepped frames.
#include <string>
#include <vector>

#include "PackFixture.h"
#include "engine/core/scene.h"
#include "engine/render/label.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "framework/ui/NoviceGuide.h"
#include "main/battle/BattleScene.h"
#include "support/frames.h"
#include "support/log_capture.h"

namespace {

// Node names as createNode takes them. A layout that a plot newly names has to be added here by
// hand to be checked.
const std::vector<std::string> kLayouts = {"a_guide_text",    "w_aniHandGuide",      "a_apple_bubble",
                                           "a_apple_bubble2", "a_guide_multi_touch", "a_tap_here"};

// The words of the button tips and follow arrows, by plot.
const std::vector<std::string> kTipTexts = {
    "tap_war",       "fight_back", "fairy_level_up", "use_skill",         "role_level_up",     "rescue_light",
    "Role_Get_Save", "open_box",   "Box_Save_Role",  "Props_Unlock_Five", "Props_Unlock_Nine", "double_gold_tips_1001",
    "put_mix",       "get_mix",    "new_fruit",      "cut_cd_tap",        "cut_battle_cd",     "meet_new_fairy",
};
// The words of the speech bubbles, by plot.
const std::vector<std::string> kBubbleTexts = {
    "protect_apple", "you_great",     "success_def", "fight_back",  "perfect_atk", "fairy_strong",
    "my_home",       "i_want_strong", "my_friends",  "rescue_pear", "find_box",    "i_come",
};

// Puts a battle with an apple in it into a running scene, because the bubbles hang on a node and
// their animation needs a scene that is stepped frame by frame.
class PackTutorialTest : public PackFixture {
 protected:
  void SetUp() override {
    PackFixture::SetUp();
    // A fatal failure here ends SetUp and the test body is not run, but TearDown still is, so
    // TearDown must not rely on the battle or the apple existing.
    ASSERT_TRUE(loadGameTables().empty());
    m_running = kri_test::runNewScene();
    m_battle = BattleScene::create();
    ASSERT_NE(m_battle, nullptr);
    m_running->addChild(m_battle);
    m_apple = brio::Node::create();
    m_apple->setName("G-apple");
    m_apple->setPosition(300.f, 200.f);
    m_battle->addChild(m_apple);
  }
  void TearDown() override {
    // The guide and the layout group are shared by the whole process. They are emptied before the
    // base fixture is taken down, so that no step or layout of one test reaches the next.
    NoviceGuide::destroyInstance();
    UserInfo::getInstance()->getEditorJsonMapGroup().clear();
    PackFixture::TearDown();
  }
  // Builds the step by hand. tipsX holds the side of the button the tip stands on (0 below, 1
  // above, 2 left, 3 right), and tipsY picks the pointer: 2 gives the hand, 0 the arrow.
  static NoviceGuideInfo tip(int direction, const std::string& text, bool hand) {
    NoviceGuideInfo info;
    info.tipsType = NoviceGuideInfo::kTipsButton;
    info.tipsX = direction;
    info.tipsY = hand ? 2 : 0;
    info.tipsText = text;
    return info;
  }

  // Plain pointers that SetUp fills for each test. The battle is a child of the scene and the
  // apple a child of the battle, so nothing here deletes them.
  brio::Scene* m_running = nullptr;
  BattleScene* m_battle = nullptr;
  brio::Node* m_apple = nullptr;
};

TEST_F(PackTutorialTest, EveryLayoutAndTextThePlotsNameIsInThePackInEachLanguage) {
  for (const std::string& name : kLayouts) {
    brio::RefPtr<brio::Node> node = UserInfo::getInstance()->getEditorJsonMapGroup().createNode(name, true, true);
    EXPECT_NE(node.get(), nullptr) << name;
  }
  // 18 tip texts, 12 bubble texts and the hint's words make 31 entries, looked up in three
  // languages. "fight_back" stands in both lists and is simply looked up twice.
  std::vector<std::string> texts = kTipTexts;
  texts.insert(texts.end(), kBubbleTexts.begin(), kBubbleTexts.end());
  texts.push_back("multi_touch_tip");  // the several-fingers hint's own words
  for (const char* language : {"", "en", "fr"}) {
    useLanguage(language);
    for (const std::string& id : texts) {
      EXPECT_FALSE(LanguageManager::getInstance()->getStringByTextID(id).empty()) << id << " in \"" << language << "\"";
    }
  }
}

TEST_F(PackTutorialTest, TipsAndBubblesBuildWithoutAMissingResourceLine) {
  brio::Node* button = brio::Node::create();
  button->setContentSize(brio::Size(120.f, 60.f));
  button->setPosition(600.f, 300.f);
  m_battle->addChild(button);
  // Capturing starts after the fixture and the button are set up, so only lines logged while tips
  // and bubbles are built count against the test.
  const kri_test::LogCapture log(brio::LogLevel::Warn);
  for (const std::string& id : kTipTexts) {
    for (bool hand : {false, true}) {
      brio::Node* node = m_battle->_createButtonGuideArrow(tip(0, id, hand), button);
      // Exactly two children are required because the pointer is found below as the child that is
      // not the words.
      ASSERT_EQ(node->getChildrenCount(), 2u) << id << ": the words and the pointer";
      auto* words = dynamic_cast<brio::Label*>(node->getChildByName("a_guide_text"));
      ASSERT_NE(words, nullptr) << id;
      EXPECT_EQ(words->getString(), LanguageManager::getInstance()->getStringByTextID(id));
      // Either order of the two children is accepted; the test does not fix which one is drawn
      // first.
      const brio::Node* pointer = node->getChildren().front() == words ? node->getChildren().back()
                                                                       : node->getChildren().front();
      if (hand) {
        EXPECT_EQ(pointer->getName(), "w_aniHandGuide") << id;
      } else {
        EXPECT_NE(dynamic_cast<const brio::Sprite*>(pointer), nullptr) << id << ": the arrow";
      }
    }
  }
  int done = 0;
  for (const std::string& id : kBubbleTexts) {
    // No frame is pumped in this test, so no bubble can finish: all 24 (12 texts in 2 layouts)
    // still hang on the apple at the count below, and done is still 0.
    m_battle->_showBubble(m_apple, "a_apple_bubble", id, 0, [&done] { ++done; });
    m_battle->_showBubble(m_apple, "a_apple_bubble2", id, 17, [&done] { ++done; });
  }
  EXPECT_EQ(m_apple->getChildrenCount(), 2 * kBubbleTexts.size());
  EXPECT_EQ(done, 0) << "each bubble calls done when it has been read";
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

// Follows one bubble at a time through its whole life. Each must be gone before the next layout
// starts, since the count of 1 and front() take the bubble to be the apple's only child.
TEST_F(PackTutorialTest, ABubblePopsUpCallsDoneOnceAndGoes) {
  for (const char* layout : {"a_apple_bubble", "a_apple_bubble2"}) {
    int done = 0;
    m_battle->_showBubble(m_apple, layout, "protect_apple", 17, [&done] { ++done; });
    ASSERT_EQ(m_apple->getChildrenCount(), 1u) << layout;
    brio::Node* bubble = m_apple->getChildren().front();
    auto* text = dynamic_cast<brio::Label*>(bubble->getChildByName("text"));
    ASSERT_NE(text, nullptr) << layout;
    EXPECT_EQ(text->getString(), "Monsters are coming! Tap them to protect me!");
    // The 17 handed to _showBubble has to arrive as the label's font size.
    EXPECT_EQ(text->getTTFConfig().fontSize, 17.f) << layout;
    // Checked before any frame is pumped: the bubble starts at scale 0, and it is the frames that
    // make it grow.
    EXPECT_EQ(bubble->getScale(), 0.f);
    kri_test::pumpFrames(8, 0.05f);  // 0.4 s: popped up
    EXPECT_NEAR(bubble->getScale(), 1.f, 0.01f) << layout;
    EXPECT_EQ(done, 0) << layout << ": still being read";
    // 44 more steps of 0.05 s add 2.2 s to the 0.4 s already run. The callback thus has to come
    // after 0.4 s and no later than 2.6 s; a change to the reading time must stay within that or
    // move these counts.
    kri_test::pumpFrames(44, 0.05f);  // 2.6 s
    EXPECT_EQ(done, 1) << layout;
    kri_test::pumpFrames(10, 0.05f);  // 3.1 s: shrunk and gone
    EXPECT_EQ(m_apple->getChildrenCount(), 0u) << layout;
    // Checked again after the bubble has left, so a second call made while shrinking or on removal
    // would show as 2.
    EXPECT_EQ(done, 1) << layout << ": once";
  }
}

TEST_F(PackTutorialTest, TheHintsAndTheHandAnimate) {
  EditorJsonMapGroup& group = UserInfo::getInstance()->getEditorJsonMapGroup();
  brio::Node* tapHere = group.createNode("a_tap_here", true, true);
  ASSERT_NE(tapHere, nullptr);
  tapHere->setOpacity(0);  // as the first enemy's guide adds it
  m_battle->addChild(tapHere);
  brio::Node* ring = tapHere->getChildByName("Sprite_ring");
  ASSERT_NE(ring, nullptr);
  // Half a second in all. The fade must be complete by then, and the ring must be at a small point
  // of its pulse, so the scale check below depends on this moment.
  kri_test::pumpFrames(10, 0.05f);
  EXPECT_EQ(tapHere->getOpacity(), 255) << "fades in";
  // The ring's displayed value is checked as well as its parent's own, so the fade has to reach
  // the child.
  EXPECT_EQ(ring->getDisplayedOpacity(), 255);
  EXPECT_LT(ring->getScale(), 0.9f) << "the ring pulses";

  brio::Node* fingers = group.createNode("a_guide_multi_touch", true, true);
  ASSERT_NE(fingers, nullptr);
  auto* words = dynamic_cast<brio::Label*>(fingers->getChildByName("text"));
  ASSERT_NE(words, nullptr);
  EXPECT_EQ(words->getString(), "Tap with several fingers!");

  // The hand of a tip lies on its side and turns with the tip, so that its finger points at the target.
  brio::Node* button = brio::Node::create();
  button->setContentSize(brio::Size(120.f, 60.f));
  m_battle->addChild(button);
  // Indexed by direction, in degrees: a tip on the left (2) needs its hand at 90, one on the right
  // (3) at 270.
  const float turned[] = {0.f, 180.f, 90.f, 270.f};  // below, above, left, right
  for (int direction = 0; direction < 4; ++direction) {
    brio::Node* node = m_battle->_createButtonGuideArrow(tip(direction, "Role_Get_Save", true), button);
    // The hand is looked up by its layout name, which is therefore part of what the tip builder
    // must keep.
    brio::Node* hand = node->getChildByName("w_aniHandGuide");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getRotation(), turned[direction]) << direction;
  }
}

}  // namespace

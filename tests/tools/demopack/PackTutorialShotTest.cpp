// The tutorial's tips and bubbles from the pack, drawn headless at half the design size (1280 x 640 points into
// 640 x 320 pixels) over the first stage's background: a button with a tip on each of its four sides, with the
// arrow ("pack_tutorial_tips_arrow" under KRI_SHOT_DIR) and with the hand ("pack_tutorial_tips_hand"), and a
// highlight step on the apple while it speaks ("pack_tutorial_highlight").
#include <memory>
#include <string>
#include <vector>

#include "PackFixture.h"
#include "engine/core/scene.h"
#include "engine/net/http_client.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/sprite.h"
#include "framework/net/HttpSender.h"
#include "framework/ui/NoviceGuide.h"
#include "framework/util/GameUtils.h"
#include "main/battle/BattleScene.h"
#include "main/data/GlobalSettings.h"
#include "support/frames.h"
#include "support/headless_gl.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 320;
constexpr float kPoints = 2.f;  // design points a pixel

class PackTutorialShotTest : public PackFixture {
 protected:
  void SetUp() override {
    PackFixture::SetUp();
    if (kri_test::headlessGl(kWidth, kHeight) == nullptr) GTEST_SKIP() << "no headless EGL context";
    ASSERT_TRUE(loadGameTables().empty());
    HttpSender::getInstance()->setWebTimeURL("http://127.0.0.1:9/ts.php");
    GlobalSettings::GS_SCREEN_WIDTH = 1280.f;
    GlobalSettings::GS_SCREEN_HEIGHT = 640.f;
    brio::Director& director = brio::Director::getInstance();
    director.setFrameSize(float(kWidth), float(kHeight));
    director.setDesignResolutionSize(1280.f, 640.f, brio::ResolutionPolicy::ExactFit);
    director.setRenderer(std::make_unique<brio::GLRenderer>());
    m_scene = brio::Scene::create();
    director.runWithScene(m_scene);
    brio::Sprite* background = brio::Sprite::create("background/bg_forest_1.png");
    ASSERT_NE(background, nullptr);
    background->setAnchorPoint(brio::Vec2());
    background->setScale(1280.f / background->getContentSize().width);
    m_scene->addChild(background, -1);
    m_battle = BattleScene::create();
    ASSERT_NE(m_battle, nullptr);
    m_scene->addChild(m_battle);
  }
  void TearDown() override {
    NoviceGuide::destroyInstance();
    GameUtils::destroyInstance();
    brio::HttpClient::destroyInstance();
    UserInfo::getInstance()->getEditorJsonMapGroup().clear();
    GlobalSettings::GS_SCREEN_WIDTH = m_screen.width;
    GlobalSettings::GS_SCREEN_HEIGHT = m_screen.height;
    PackFixture::TearDown();
  }

  // A plain box of the colour, centred at (x, y) in points, named.
  brio::Node* box(const std::string& name, float x, float y, float width, float height, const brio::Color3B& colour,
                  const brio::Vec2& anchor = brio::Vec2(0.5f, 0.5f)) const {
    brio::Sprite* node = brio::Sprite::create();
    node->setTextureRect(brio::Rect(0.f, 0.f, width, height));
    node->setColor(colour);
    node->setAnchorPoint(anchor);
    node->setPosition(x, y);
    node->setName(name);
    m_battle->addChild(node);
    return node;
  }
  static void draw(const std::string& shot, float seconds) {
    kri_test::pumpFrames(int(seconds / 0.05f), 0.05f);
    EXPECT_TRUE(kri_test::keepShot(shot + ".png", kWidth, kHeight));
  }
  // The drawn pixel at the point (x, y) of the design.
  static kri_test::RGBA at(float x, float y) { return kri_test::readPixel(int(x / kPoints), int(y / kPoints)); }

  brio::Scene* m_scene = nullptr;
  BattleScene* m_battle = nullptr;
  const brio::Size m_screen{GlobalSettings::GS_SCREEN_WIDTH, GlobalSettings::GS_SCREEN_HEIGHT};
};

bool gold(const kri_test::RGBA& c) { return c.r > 220 && c.g > 130 && c.b < 140; }
bool light(const kri_test::RGBA& c) { return c.r > 225 && c.g > 205 && c.b > 170; }

TEST_F(PackTutorialShotTest, AButtonTipOnEachSideWithTheArrowOrTheHand) {
  struct Side {
    int direction;
    const char* text;
    brio::Vec2 arrowShaft;  // the middle of the arrow's shaft, the arrow pointing at the button
    brio::Vec2 palm;        // the hand's palm, the finger pointing at the button
  };
  // The button's box is (540, 280) to (740, 360); each pointer sits 10 points off it.
  const Side sides[] = {
      {0, "open_box", {640.f, 230.f}, {744.f, 220.f}},
      {1, "tap_war", {640.f, 410.f}, {736.f, 420.f}},
      {2, "meet_new_fairy", {490.f, 320.f}, {480.f, 316.f}},
      {3, "fight_back", {790.f, 320.f}, {800.f, 324.f}},
  };
  for (bool hand : {false, true}) {
    brio::Node* button = box("l_OffenseBtn", 640.f, 320.f, 200.f, 80.f, brio::Color3B(60, 120, 220));
    std::vector<brio::Node*> tips;
    for (const Side& side : sides) {
      NoviceGuideInfo info = BattlePlot::buttonStep(0, 0, "l_OffenseBtn", side.direction, side.text);
      info.tipsY = hand ? 2 : 0;
      tips.push_back(m_battle->_createButtonGuideArrow(info, button));
      m_battle->addChild(tips.back());
    }
    draw(hand ? "pack_tutorial_tips_hand" : "pack_tutorial_tips_arrow", 0.1f);
    for (const Side& side : sides) {
      const brio::Vec2 p = hand ? side.palm : side.arrowShaft;
      EXPECT_TRUE(hand ? light(at(p.x, p.y)) : gold(at(p.x, p.y)))
          << side.text << (hand ? " hand " : " arrow ") << at(p.x, p.y);
    }
    button->removeFromParent();
    for (brio::Node* tip : tips) tip->removeFromParent();
  }
}

TEST_F(PackTutorialShotTest, AHighlightStepOnTheAppleWhileItSpeaks) {
  brio::Node* apple = box("G-apple", 300.f, 180.f, 60.f, 70.f, brio::Color3B(230, 40, 40), brio::Vec2(0.5f, 0.f));
  kri_test::pumpFrames(1);  // the scene runs
  NoviceGuide* guide = NoviceGuide::getInstance();
  guide->insertStep(BattlePlot::highlightStep(1010, 0, "G-apple"));
  ASSERT_TRUE(guide->runStepByID(1010, false));
  m_battle->_showBubble(apple, "a_apple_bubble", "protect_apple", 0, nullptr);
  draw("pack_tutorial_highlight", 0.6f);

  const kri_test::RGBA raised = at(300.f, 215.f);
  EXPECT_GT(raised.r, 200) << "the apple draws above the mask " << raised;
  EXPECT_TRUE(light(at(300.f + 10.f + 116.f, 180.f + 80.f + 67.f + 30.f))) << "the bubble, above the mask";
  const kri_test::RGBA masked = at(1100.f, 100.f);
  EXPECT_LT(masked.r + masked.g + masked.b, 240) << "the rest of the battle lies under the mask " << masked;
}

}  // namespace

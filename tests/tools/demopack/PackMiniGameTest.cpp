// The pack's battle mini-game pictures and layouts: the roles' hit-point bar, and the tap-for-gold counter, its
// "GO!", its hands and the gain texts built from the third layer with the mini-game sheet; and a headless screenshot
// of two roles with their bars (full and a quarter), the counter showing 30, the countdown's digits, the hands, the
// "GO!" and a highlighted gain text.
#include <GLES2/gl2.h>

#include <memory>
#include <string>
#include <vector>

#include "PackFixture.h"
#include "editor/layout/EditorJsonMapGroup.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/layer_color.h"
#include "framework/ui/NumberAtlas.h"
#include "framework/ui/VerinLabel.h"
#include "framework/ui/VerinLoadingBar.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/BattleLogic.h"
#include "main/battle/CollideRole.h"
#include "main/battle/MiniGameShowGolds.h"
#include "main/battle/RoleHpBar.h"
#include "main/data/RoleStaticInfo.h"
#include "support/frames.h"
#include "support/headless_gl.h"

namespace {

using kri_test::RGBA;

constexpr int kRow = 990;

class PackMiniGameTest : public PackFixture {
 protected:
  void SetUp() override {
    PackFixture::SetUp();
    const std::vector<std::string> logged = loadGameTables();
    EXPECT_TRUE(logged.empty()) << ::testing::PrintToString(logged);
    brio::SpriteFrameCache& frames = brio::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("img/kri_battle_minigame.plist"));
    ASSERT_TRUE(frames.addSpriteFramesWithFile("img/kri_numbers.plist"));
  }
  void TearDown() override {
    RoleStaticInfo::m_infos.erase(kRow);
    UserInfo::getInstance()->getEditorJsonMapGroup().clear();
    PackFixture::TearDown();
  }
  static brio::Node* build(const char* name) {
    return UserInfo::getInstance()->getEditorJsonMapGroup().createNode(name, true, true);
  }
};

TEST_F(PackMiniGameTest, TheCounterAndTheCountdownsNodesBuildWithTheirPictures) {
  const brio::RefPtr<MiniGameShowGolds> counter = MiniGameShowGolds::create();
  ASSERT_TRUE(counter);
  auto* icon = dynamic_cast<brio::Sprite*>(counter->icon);
  auto* label = dynamic_cast<VerinLabel*>(counter->goldLabel);
  ASSERT_NE(icon, nullptr);
  ASSERT_NE(label, nullptr);
  EXPECT_NE(icon->getSpriteFrame(), nullptr);
  SmartBigNum ten(10);
  for (int i = 0; i < 3; ++i) counter->gainGolds(&ten);
  EXPECT_EQ(label->getString(), "30") << "three coins of 10";
  for (const char* name : {BattleLogic::kTapGoldGo, BattleLogic::kTapGoldHands, "a_splash_gold", "a_splash_diam"}) {
    const brio::RefPtr<brio::Node> node = build(name);
    EXPECT_TRUE(node) << name;
  }
  const brio::RefPtr<NumberAtlas> digits = NumberAtlas::create("10", BattleLogic::kTapGoldDigits);
  EXPECT_TRUE(digits) << "the countdown's digits";
  const brio::RefPtr<RoleHpBar> bar = RoleHpBar::create();
  ASSERT_TRUE(bar);
  EXPECT_GT(bar->progress->getContentSize().width, 0.f);
  EXPECT_LT(bar->progress->getContentSize().width, bar->getContentSize().width) << "the fill inside its back";
}

class PackMiniGameShotTest : public PackMiniGameTest {
 protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 320;

  void SetUp() override {
    if (kri_test::headlessGl(kWidth, kHeight) == nullptr) GTEST_SKIP() << "no headless EGL context";
    PackMiniGameTest::SetUp();
    brio::Director& director = brio::Director::getInstance();
    director.setFrameSize(float(kWidth), float(kHeight));
    director.setDesignResolutionSize(float(kWidth), float(kHeight), brio::ResolutionPolicy::FixedHeight);
    director.setRenderer(std::make_unique<brio::GLRenderer>());
    m_scene = brio::Scene::create();
    director.runWithScene(m_scene);
    // Far below the roles, which order themselves by their height on the field.
    m_scene->addChild(brio::LayerColor::create(brio::Color4B(40, 60, 90, 255)), -100000);
    BattleEnvironment::getInstance()->reset();
    CollideObject::m_battleEnvironment = BattleEnvironment::getInstance();
    RoleStaticInfo& row = RoleStaticInfo::m_infos[kRow];
    row = RoleStaticInfo();
    row.id = kRow;
  }

  CollideRole* roleAt(float x, float y, int hitPoints) {
    auto record = std::make_shared<CollideRoleRecord>();
    record->row = RoleStaticInfo::getStaticInfoByID(kRow);
    record->hitPoints = 1000;
    record->attackPower = 10;
    CollideRole* made = CollideRole::create();
    made->pushToPoolOnEnter = false;
    made->initWithStroingInfo(record);
    made->hp = hitPoints;
    made->refreshHpBar();
    made->setPosition(x, y);
    m_scene->addChild(made);
    return made;
  }
  brio::Node* place(brio::Node* node, float x, float y) {
    EXPECT_NE(node, nullptr);
    if (node != nullptr) {
      node->setPosition(x, y);
      m_scene->addChild(node);
    }
    return node;
  }
  // Whether a pixel near the colour lies in the box of half size r around (x, y), y counted from the bottom.
  static bool drawnAround(int x, int y, int r, const RGBA& colour, int tolerance) {
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        const RGBA p = kri_test::readPixel(x + dx, y + dy);
        if (kri_test::near(RGBA{p.r, p.g, p.b, 255}, colour, tolerance)) return true;
      }
    }
    return false;
  }

  brio::Scene* m_scene = nullptr;
};

TEST_F(PackMiniGameShotTest, RolesWithTheirBarsAndTheTapForGoldCounter) {
  roleAt(90.f, 270.f, 1000);
  roleAt(230.f, 270.f, 250);
  auto* counter = static_cast<MiniGameShowGolds*>(place(MiniGameShowGolds::create(), 380.f, 270.f));
  SmartBigNum ten(10);
  for (int i = 0; i < 3; ++i) counter->gainGolds(&ten);
  NumberAtlas* digits = NumberAtlas::create("7", BattleLogic::kTapGoldDigits);
  digits->setScale(0.6f);
  place(digits, 560.f, 270.f);
  place(build(BattleLogic::kTapGoldHands), 200.f, 90.f);
  brio::Node* go = place(build(BattleLogic::kTapGoldGo), 520.f, 80.f);
  go->setScale(0.6f);
  auto* gain = dynamic_cast<VerinLabel*>(place(build("a_splash_gold"), 520.f, 170.f));
  ASSERT_NE(gain, nullptr);
  gain->setTextColor(brio::Color4B(255, 234, 0, 255));
  gain->setString("+ 30");
  kri_test::pumpFrames(1, 0.f);
  kri_test::pumpFrames(12, 1.f / 60.f);  // the counter's pulse is over, the hands press down, the gain text is in
  ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_TRUE(kri_test::keepShot("minigame_and_bars.png", kWidth, kHeight, true));
  // The bars, 68 points wide, centred on their roles: the full one green to its right end, the quarter one green
  // at its left and dark beyond.
  const RGBA green{110, 215, 80, 255};
  EXPECT_TRUE(drawnAround(118, 270, 2, green, 60)) << "the full bar's right end";
  EXPECT_TRUE(drawnAround(206, 270, 2, green, 60)) << "the quarter bar's left end";
  EXPECT_FALSE(drawnAround(250, 270, 2, green, 60)) << "the quarter bar's right part";
  EXPECT_TRUE(drawnAround(350, 270, 4, RGBA{250, 200, 60, 255}, 30)) << "the counter's coin";
  EXPECT_TRUE(drawnAround(400, 270, 10, RGBA{255, 224, 112, 255}, 40)) << "the counter's 30";
  EXPECT_TRUE(drawnAround(560, 270, 6, RGBA{245, 200, 90, 255}, 60)) << "the countdown's 7";
  EXPECT_TRUE(drawnAround(80, 90, 12, RGBA{255, 222, 190, 255}, 12)) << "the left hand";
  EXPECT_TRUE(drawnAround(320, 90, 12, RGBA{255, 222, 190, 255}, 12)) << "the right hand";
  EXPECT_TRUE(drawnAround(520, 80, 12, RGBA{255, 224, 64, 255}, 40)) << "the GO!";
  EXPECT_TRUE(drawnAround(520, 175, 10, RGBA{255, 234, 0, 255}, 40)) << "the yellow gain text";
}

}  // namespace

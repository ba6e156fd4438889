// A screenshot of a fighting role's signs, drawn headless (128 x 96, one point a pixel): a row of three status
// icons (dark red, dark blue, teal) over a grey background, and every kind of damage sign in a colour of its own:
// the miss sign, the kill sign, critical, healing, enemy-side and player-side digits.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "engine/core/random.h"
#include "engine/render/image.h"
#include "engine/render/render_fixture.h"
#include "engine/render/screen_capture.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/CollideRole.h"
#include "main/battle/SkillBuffStatus.h"
#include "main/data/GlobalSettings.h"
#include "main/data/RoleStaticInfo.h"

namespace {

using brio::test::RGBA;

constexpr RGBA kIconRed{200, 0, 0, 255};
constexpr RGBA kIconBlue{0, 0, 200, 255};
constexpr RGBA kIconTeal{0, 200, 200, 255};
constexpr RGBA kBackground{90, 90, 90, 255};
constexpr RGBA kMiss{255, 255, 0, 255};
constexpr RGBA kDead{255, 0, 255, 255};
constexpr RGBA kCritical{255, 128, 0, 255};
constexpr RGBA kHeal{0, 255, 0, 255};
constexpr RGBA kEnemyDigits{255, 255, 255, 255};
constexpr RGBA kPlayerDigits{128, 128, 255, 255};

class CollideRoleShotTest : public brio::test::RenderTest {
 protected:
  void SetUp() override {
    brio::test::RenderTest::SetUp();
    GlobalSettings::GS_SCREEN_WIDTH = float(kWidth);
    GlobalSettings::GS_SCREEN_HEIGHT = float(kHeight);
    BattleEnvironment::getInstance()->reset();
    CollideObject::m_battleEnvironment = BattleEnvironment::getInstance();
    RoleStaticInfo& row = RoleStaticInfo::m_infos[kRow];
    row = RoleStaticInfo();
    row.id = kRow;
    row.statusPos = brio::Vec2(0.f, 10.f);
    brio::randomEngine().seed(7);
  }
  void TearDown() override {
    RoleStaticInfo::m_infos.erase(kRow);
    brio::test::RenderTest::TearDown();
  }

  static void frameOf(const std::string& name, int w, int h, const RGBA& colour) {
    brio::Texture2D* texture = brio::TextureCache::getInstance().addImage(
        brio::test::makeImage(w, h, [&colour](int, int) { return colour; }), "shot-" + name);
    const brio::Rect rect(0, 0, float(w), float(h));
    brio::SpriteFrameCache::getInstance().addSpriteFrame(
        brio::SpriteFrame::createWithTexture(texture, rect, false, brio::Vec2(), rect.size), name);
  }
  // Ten 3 x 5 digit frames of one texture for a pattern such as "num_cri_%c.png".
  static void digitsOf(const char* pattern, const RGBA& colour) {
    brio::Texture2D* texture = brio::TextureCache::getInstance().addImage(
        brio::test::makeImage(40, 5,
                              [&colour](int x, int) {
                                return x % 4 == 3 ? RGBA{0, 0, 0, 0} : colour;
                              }),
        std::string("shot-") + pattern);
    for (int d = 0; d < 10; ++d) {
      char name[32];
      std::snprintf(name, sizeof(name), pattern, '0' + d);
      const brio::Rect rect(float(d * 4), 0, 3, 5);
      brio::SpriteFrameCache::getInstance().addSpriteFrame(
          brio::SpriteFrame::createWithTexture(texture, rect, false, brio::Vec2(), rect.size), name);
    }
  }
  CollideRole* roleAt(std::int16_t side, float x, float y) {
    auto record = std::make_shared<CollideRoleRecord>();
    record->row = RoleStaticInfo::getStaticInfoByID(kRow);
    record->hitPoints = 1000;
    record->attackPower = 10;
    CollideRole* made = CollideRole::create();
    made->force = side;
    made->pushToPoolOnEnter = false;
    made->initWithStroingInfo(record);
    made->setPosition(x, y);
    m_scene->addChild(made);
    return made;
  }
  static bool found(const brio::Image& image, const RGBA& colour) {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (brio::test::near(brio::test::pixelOf(image, x, y), colour, 6)) return true;
      }
    }
    return false;
  }

  static constexpr int kRow = 900;
};

TEST_F(CollideRoleShotTest, ThreeStatusIconsAndEveryKindOfDamageSign) {
  frameOf("game_bg_buff_3.png", 8, 8, kBackground);
  frameOf("s_red.png", 32, 32, kIconRed);
  frameOf("s_blue.png", 32, 32, kIconBlue);
  frameOf("s_teal.png", 32, 32, kIconTeal);
  frameOf("num_miss.png", 10, 5, kMiss);
  frameOf("num_dead.png", 10, 5, kDead);
  digitsOf("num_cri_%c.png", kCritical);
  digitsOf("num_heal_%c.png", kHeal);
  digitsOf("num_dem_%c.png", kEnemyDigits);
  digitsOf("num_injur_%c.png", kPlayerDigits);

  CollideRole* hero = roleAt(CollideForce_Player, 80.f, -10.f);
  for (const char* sign : {"s_red", "s_blue", "s_teal"}) hero->statusSignAppear(sign);
  CollideRole* enemy = roleAt(CollideForce_Enemy, 10.f, -20.f);
  SmartBigNum amount(123);
  SmartBigNum healing(45);
  healing.negate();
  hero->doActionPopDamage(nullptr, false);
  hero->doActionPopDamage(CollideRole::instantKillMarker(), false);
  hero->doActionPopDamage(&amount, true);
  hero->doActionPopDamage(&healing, false);
  hero->doActionPopDamage(&amount, false);
  enemy->doActionPopDamage(&amount, false);
  for (int i = 0; i < 24; ++i) frame();  // the icons have popped in, the signs faded in
  // The signs stopped mid-flight and laid out in a row, so that none hides another.
  float x = 8.f;
  for (brio::Node* child : m_scene->getChildren()) {
    if (child->getName() != "damage") continue;
    child->stopAllActions();
    child->setPosition(x, 80.f);
    x += 20.f;
  }
  frame();
  const brio::Image shot = brio::readFramebufferPixels(0, 0, kWidth, kHeight);
  if (const char* folder = std::getenv("KRI_SHOT_DIR"); folder != nullptr && *folder != '\0') {
    EXPECT_TRUE(shot.saveToFile(std::string(folder) + "/role_signs.png", true));
  }
  // The icon row: three half-size icons in 34-point slots centred on the role, 30 points over its status node,
  // on a background of 108 x 38 points.
  expectPixel(46, 30, kIconRed, 6);
  expectPixel(80, 30, kIconBlue, 6);
  expectPixel(114, 30, kIconTeal, 6);
  expectPixel(80, 45, kBackground, 6);
  expectPixel(30, 30, kBackground, 6);
  expectPixel(63, 30, kBackground, 6);
  for (const RGBA& colour : {kMiss, kDead, kCritical, kHeal, kEnemyDigits, kPlayerDigits}) {
    EXPECT_TRUE(found(shot, colour)) << colour.r << "," << colour.g << "," << colour.b;
  }
}

}  // namespace

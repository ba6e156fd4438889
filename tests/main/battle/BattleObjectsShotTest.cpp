// A screenshot of a small battle field, drawn headless (128 x 96, one point a pixel): a two-tone ground, the wall
// (grey) with a block (cyan) before it, a hero (green) and the fairy (yellow) behind the wall, two enemies whose
// two-tone images are turned to face left (the dark front half on the left), and a player bullet (white) and an enemy
// bullet (orange) on their way. The objects draw their images as the factory made them; plain colour frames stand in
// for the skeletons.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/image.h"
#include "engine/render/render_fixture.h"
#include "engine/render/screen_capture.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/CollideBlock.h"
#include "main/battle/CollideEnemy.h"
#include "main/battle/CollideFairy.h"
#include "main/battle/CollideHero.h"
#include "main/battle/CollideWall.h"
#include "main/battle/ObjectCreator.h"
#include "main/battle/SkillDynamicInfo.h"
#include "main/data/BulletStaticInfo.h"
#include "main/data/GlobalSettings.h"
#include "main/data/RoleStaticInfo.h"
#include "main/data/SkillStaticInfo.h"

namespace {

using brio::test::RGBA;

constexpr RGBA kSky{60, 90, 140, 255};
constexpr RGBA kGround{70, 120, 60, 255};
constexpr RGBA kWall{150, 150, 150, 255};
constexpr RGBA kBlock{0, 220, 220, 255};
constexpr RGBA kHero{0, 200, 0, 255};
constexpr RGBA kFairy{240, 240, 0, 255};
constexpr RGBA kEnemyBack{230, 40, 40, 255};
constexpr RGBA kEnemyFront{110, 0, 0, 255};
constexpr RGBA kPlayerShot{255, 255, 255, 255};
constexpr RGBA kEnemyShot{255, 140, 0, 255};
constexpr int kRow = 910;
constexpr int kBullet = 911;
constexpr int kSkill = 912;

class BattleObjectsShotTest : public brio::test::RenderTest {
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
    BulletStaticInfo& bullet = BulletStaticInfo::m_infos[kBullet];
    bullet = BulletStaticInfo();
    bullet.id = kBullet;
    bullet.aliveDuration = 5.f;
    SkillStaticInfo& skill = SkillStaticInfo::m_infos[kSkill];
    skill = SkillStaticInfo();
    skill.id = kSkill;
  }
  void TearDown() override {
    RoleStaticInfo::m_infos.erase(kRow);
    BulletStaticInfo::m_infos.erase(kBullet);
    SkillStaticInfo::m_infos.erase(kSkill);
    brio::test::RenderTest::TearDown();
  }

  // A sprite of w x h points, its left half in left and its right half in right, anchored at its bottom centre.
  static brio::Sprite* tile(const std::string& name, int w, int h, const RGBA& left, const RGBA& right) {
    brio::Texture2D* texture = brio::TextureCache::getInstance().addImage(
        brio::test::makeImage(w, h, [&](int x, int) { return x < w / 2 ? left : right; }), "objects-shot-" + name);
    brio::Sprite* sprite = brio::Sprite::createWithTexture(texture);
    sprite->setAnchorPoint(brio::Vec2(0.5f, 0.f));
    return sprite;
  }
  static brio::Sprite* tile(const std::string& name, int w, int h, const RGBA& colour) {
    return tile(name, w, h, colour, colour);
  }

  template <typename T>
  T* put(T* object, brio::Node* image, float x, float y) {
    object->pushToPoolOnEnter = false;
    brio::Node* holder = object->getImage() != nullptr ? object->getImage() : object;
    holder->addChild(image);
    if (object->getImage() == nullptr) object->setImage(image);
    object->setPosition(x, y);
    m_scene->addChild(object);
    return object;
  }

  static std::shared_ptr<CollideRoleRecord> record() {
    auto made = std::make_shared<CollideRoleRecord>();
    made->row = RoleStaticInfo::getStaticInfoByID(kRow);
    made->hitPoints = 100;
    made->attackPower = 10;
    return made;
  }

  CollideBullet* shot(std::int16_t side, const RGBA& colour, float x, float y) {
    auto info = BulletDynamicInfo::create(BulletStaticInfo::getStaticInfoByID(kBullet));
    info->force = side;
    info->height = 20.f;
    CollideBullet* bullet = ObjectCreator::createBullet(info);
    return put(bullet, tile(side == CollideForce_Player ? "ps" : "es", 6, 3, colour), x, y);
  }
};

TEST_F(BattleObjectsShotTest, HeroesBehindTheWallEnemiesTheFairyBulletsAndABlock) {
  brio::Sprite* sky = tile("sky", kWidth, kHeight, kSky);
  sky->setAnchorPoint(brio::Vec2());
  m_scene->addChild(sky, -200000);
  brio::Sprite* ground = tile("ground", kWidth, 40, kGround);
  ground->setAnchorPoint(brio::Vec2());
  m_scene->addChild(ground, -199999);

  put(ObjectCreator::createWall(), tile("wall", 8, 60, kWall), 40.f, 10.f);
  auto skill = SkillDynamicInfo::create(SkillStaticInfo::getStaticInfoByID(kSkill));
  skill->value = 30;
  put(ObjectCreator::createBlock(skill), tile("block", 8, 12, kBlock), 52.f, 20.f);
  put(ObjectCreator::createHero(record()), tile("hero", 12, 16, kHero), 20.f, 24.f);
  put(ObjectCreator::createFairy(record()), tile("fairy", 6, 6, kFairy), 14.f, 60.f);
  put(ObjectCreator::createEnemy(record()), tile("enemy1", 12, 14, kEnemyBack, kEnemyFront), 100.f, 18.f);
  put(ObjectCreator::createEnemy(record()), tile("enemy2", 12, 14, kEnemyBack, kEnemyFront), 112.f, 40.f);
  shot(CollideForce_Player, kPlayerShot, 70.f, 34.f)->setTargetPos(brio::Vec2(128.f, 34.f));
  shot(CollideForce_Enemy, kEnemyShot, 80.f, 50.f)->setTargetPos(brio::Vec2(0.f, 50.f));
  frame();
  const brio::Image image = brio::readFramebufferPixels(0, 0, kWidth, kHeight);
  if (const char* folder = std::getenv("KRI_SHOT_DIR"); folder != nullptr && *folder != '\0') {
    EXPECT_TRUE(image.saveToFile(std::string(folder) + "/battle_objects.png", true));
  }
  expectPixel(5, 90, kSky, 6);
  expectPixel(5, 5, kGround, 6);
  expectPixel(40, 60, kWall, 6);
  expectPixel(52, 25, kBlock, 6);
  expectPixel(20, 30, kHero, 6);
  expectPixel(14, 63, kFairy, 6);
  // An image faces right, its front (the dark half) on its right; an enemy's is turned to face left.
  expectPixel(96, 24, kEnemyFront, 6);
  expectPixel(104, 24, kEnemyBack, 6);
  expectPixel(70, 35, kPlayerShot, 6);
  expectPixel(80, 51, kEnemyShot, 6);
}

}  // namespace

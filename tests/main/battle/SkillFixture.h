// Fighting roles and skills on hand-stepped frames: rows written straight into the tables, roles made from small
// records and put in a running scene, the battle-wide service's hooks pointed at the test's own lists.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/render/image.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/CollideRole.h"
#include "main/battle/SkillBase.h"
#include "main/battle/SkillDynamicInfo.h"
#include "main/battle/SkillGlobalManager.h"
#include "main/battle/SkillManager.h"
#include "main/data/BulletStaticInfo.h"
#include "main/data/GlobalSettings.h"
#include "main/data/RoleStaticInfo.h"
#include "main/data/SkillStaticInfo.h"
#include "support/frames.h"

namespace battle_test {

constexpr int kRoleRow = 500;
constexpr int kBossRow = 501;
constexpr int kBulletRow = 77;

// A sprite frame of a plain square under name (for icons and damage digits).
inline void addFrame(const std::string& name, int size = 32) {
  brio::Image image;
  // RGBA8888 takes four bytes a pixel, so the default size of 32 needs 32 x 32 x 4 = 4096 bytes,
  // all 255, which is opaque white.
  std::vector<unsigned char> pixels(static_cast<std::size_t>(size * size * 4), 255);
  image.initWithRawData(pixels.data(), pixels.size(), size, size, brio::PixelFormat::RGBA8888, false);
  brio::Texture2D* texture = brio::TextureCache::getInstance().addImage(image, "skill-test-" + name);
  const brio::Rect rect(0, 0, static_cast<float>(size), static_cast<float>(size));
  brio::SpriteFrameCache::getInstance().addSpriteFrame(
      brio::SpriteFrame::createWithTexture(texture, rect, false, brio::Vec2(), rect.size), name);
}

// A skill row of the group with the masks; the other cells at the table's defaults (odds 1).
inline SkillStaticInfo& skillRow(int id, int group, std::uint32_t triggers, std::uint32_t effects) {
  SkillStaticInfo& row = SkillStaticInfo::m_infos[id];
  // The entry is overwritten with a fresh row before any cell is set, so using an id twice carries
  // nothing over from the first use. The reference returned is to the table's own row, and a
  // caller can go on to change further cells in place.
  row = SkillStaticInfo();
  row.id = id;
  row.groupId = group;
  row.triggerMask = triggers;
  row.effectMask = effects;
  row.triggerOdds = 1.f;
  row.specialKind = 0;
  return row;
}

// Keeps no record itself: the list of bullets made is filled by the maker that SetUp installs.
class RecordingBullet : public CollideBullet {
 public:
  static RecordingBullet* make(const std::shared_ptr<BulletDynamicInfo>& info) {
    auto* bullet = new RecordingBullet();
    bullet->initWithInfo(info);
    bullet->pushToPoolOnEnter = false;
    // Handed to the autorelease pool, so the pointer returned owns nothing; whoever needs the
    // bullet for longer has to retain it or put it in the scene.
    bullet->autorelease();
    return bullet;
  }
};

class SkillTest : public ::testing::Test {
 protected:
  // Much of what is set here is static or belongs to singletons that outlive a test, so every test
  // starts by putting it back to a known state. The director is reset before the new scene is run,
  // and that scene is the one role() adds to.
  void SetUp() override {
    GlobalSettings::GS_SCREEN_WIDTH = 1280.f;
    GlobalSettings::GS_SCREEN_HEIGHT = 640.f;
    brio::Director::resetForTests();
    m_scene = kri_test::runNewScene();
    // A fixed seed makes the random draws of a test the same on every run.
    brio::randomEngine().seed(29);
    m_environment->reset();
    m_environment->battleRunning = true;
    m_environment->timeScale = 1.f;
    CollideObject::m_battleEnvironment = m_environment;
    m_service->resetBattleEnvironment();
    SkillManager::resetBattleEnvironment();
    SkillBase::renewSkillGlobalManager();
    SkillGlobalManager::Hooks hooks;
    // The service sees exactly the roles in these lists, with no check of their hit points. A test
    // that wants a role to count as dead has to take it out of the list itself. Any side other
    // than the player's gets the enemies.
    hooks.livingRoles = [this](int side) { return side == CollideForce_Player ? m_heroes : m_enemies; };
    hooks.setGlobalTouchAndKey = [this](bool on) { m_inputOn = on; };
    m_service->setHooks(hooks);
    // Each bullet fired through this maker is also noted in m_bullets, in the order of firing, so
    // a test can look at it afterwards.
    CollideRole::setBulletMaker([this](const std::shared_ptr<BulletDynamicInfo>& info) {
      RecordingBullet* bullet = RecordingBullet::make(info);
      m_bullets.push_back(bullet);
      return bullet;
    });
    RoleStaticInfo& row = RoleStaticInfo::m_infos[kRoleRow];
    row = RoleStaticInfo();
    row.id = kRoleRow;
    row.atkInterval = 1.f;
    row.attackDelay = 0.2f;
    row.moveSpeed = 50.f;
    row.hitRate = 1.f;
    row.critDamage = 2.f;
    row.bulletID = kBulletRow;
    // The boss starts as a copy of the finished ordinary row, so the shared cells must be filled
    // in before this line; afterwards the two differ in id and monsterType.
    RoleStaticInfo::m_infos[kBossRow] = row;
    RoleStaticInfo::m_infos[kBossRow].id = kBossRow;
    RoleStaticInfo::m_infos[kBossRow].monsterType = 1;
    BulletStaticInfo::m_infos[kBulletRow].id = kBulletRow;
  }

  void TearDown() override {
    // The hooks and the bullet maker capture this fixture, which gtest destroys after the test, so
    // both have to be taken out before it goes.
    m_service->setHooks({});
    CollideRole::setBulletMaker(nullptr);
    m_heroes.clear();
    m_enemies.clear();
    m_bullets.clear();
    brio::Director::resetForTests();
    SkillStaticInfo::m_infos.clear();
    BulletStaticInfo::m_infos.clear();
    // Of the role table just the two rows written in SetUp are erased, while the skill and bullet
    // tables are emptied whole.
    RoleStaticInfo::m_infos.erase(kRoleRow);
    RoleStaticInfo::m_infos.erase(kBossRow);
  }

  // A living role in the scene with hit points hp and attack attackPower, listed on its side.
  CollideRole* role(std::int16_t side, long long hp = 1000, long long attackPower = 100, int row = kRoleRow,
                    std::vector<int> skills = {}) {
    // The record carries what differs from role to role, and initWithStroingInfo reads it together
    // with the static row, so the row must be in the table before this is called.
    auto record = std::make_shared<CollideRoleRecord>();
    record->row = RoleStaticInfo::getStaticInfoByID(row);
    record->hitPoints = hp;
    record->attackPower = attackPower;
    record->skills = std::move(skills);
    CollideRole* made = CollideRole::create();
    made->force = side;
    made->pushToPoolOnEnter = false;
    made->initWithStroingInfo(record);
    // Roles of one side all stand on the same spot, 700 units from the other side; a test that
    // depends on distance has to move them.
    made->setPosition(side == CollideForce_Player ? 200.f : 900.f, 200.f);
    m_scene->addChild(made);
    (side == CollideForce_Player ? m_heroes : m_enemies).push_back(made);
    return made;
  }

  // A status or skill instance of the row, added to the role.
  std::shared_ptr<SkillBase> give(CollideRole* to, int rowId, bool status) {
    // The caller shares ownership with the returned pointer. Keeping it lets a test look at the
    // instance even after the manager has dropped it.
    auto skill = SkillBase::create(SkillDynamicInfo::create(SkillStaticInfo::getStaticInfoByID(rowId), status));
    to->getSkillManager()->addSkillStatus(skill);
    return skill;
  }

  BattleEnvironment* const m_environment = BattleEnvironment::getInstance();
  SkillGlobalManager* const m_service = SkillGlobalManager::getInstance();
  brio::Scene* m_scene = nullptr;
  // Plain pointers that keep no role alive; livingRoles answers from these two lists.
  std::vector<CollideRole*> m_heroes;
  std::vector<CollideRole*> m_enemies;
  std::vector<CollideBullet*> m_bullets;
  // Starts as true so that switching the input off through the hook shows up as a change.
  bool m_inputOn = true;
};

}  // namespace battle_test

// The pack's skills as the battle reads them: rows for every trigger, every effect and every special item, and
// the sign sheet with each status sign the rows name, the sign background, the miss and kill signs and the frames of
// the effect animations the skills play.
#include <set>
#include <string>

#include "PackFixture.h"
#include "engine/render/sprite_frame_cache.h"
#include "framework/resources/AnimLoader.h"
#include "main/battle/SkillGlobalManager.h"
#include "main/data/data.h"

namespace {

// Goes through all skill rows, collecting what they use, and compares that with what the battle
// needs and what the pack's sign sheet supplies. The first test merges the rows' masks and item
// kinds, while the other two gather names and look them up as sprite frames or animations. The
// tables must be loaded before any test reads the static maps, so the fixture does that right
// after its base set-up.
class PackSkillsTest : public PackFixture {
 protected:
  void SetUp() override {
    PackFixture::SetUp();
    loadGameTables();
  }
};

TEST_F(PackSkillsTest, RowsCoverEveryTriggerEffectAndItemKind) {
  std::uint32_t triggers = 0;
  std::uint32_t effects = 0;
  std::set<int> items;
  for (const auto& entry : SkillStaticInfo::m_infos) {
    // Or-ing the masks of all rows leaves a bit set if at least one skill uses it, so coverage is
    // judged for the table as a whole, not for each row.
    triggers |= entry.second.triggerMask;
    effects |= entry.second.effectMask;
    items.insert(entry.second.itemGiftKind);
  }
  for (const std::uint32_t bit : {SkillTriggerType_Manual, SkillTriggerType_Enter, SkillTriggerType_Attack,
                                  SkillTriggerType_Hurt, SkillTriggerType_Kill, SkillTriggerType_OtherAlive,
                                  SkillTriggerType_Time, SkillTriggerType_Exit, SkillTriggerType_Global}) {
    EXPECT_NE(triggers & bit, 0u) << "trigger " << bit;
  }
  // Doubling the bit visits every single-bit flag from the first to the last, both included.
  for (std::uint32_t bit = SkillEffectFlag_ChangeValue; bit <= SkillEffectFlag_Split; bit <<= 1) {
    if (bit == 0x20) continue;  // no effect has this bit
    EXPECT_NE(effects & bit, 0u) << "effect " << bit;
  }
  // The set keeps each kind once however many rows carry it, so a count of 1 means present. Values
  // outside 1 to 12 are ignored.
  for (int kind = 1; kind <= 12; ++kind) EXPECT_EQ(items.count(kind), 1u) << "item kind " << kind;
}

TEST_F(PackSkillsTest, TheSignSheetHoldsEverySignTheRowsName) {
  ASSERT_TRUE(brio::SpriteFrameCache::getInstance().addSpriteFramesWithFile("img/kri_battle_signs.plist"));
  // These three names come from no skill row, so they are seeded by hand; the set then merges
  // signs shared by several skills.
  std::set<std::string> names = {"game_bg_buff_3.png", "num_miss.png", "num_dead.png"};
  for (const auto& entry : SkillStaticInfo::m_infos) {
    // A row without a sign is passed over, as it would otherwise ask for a frame called ".png".
    if (!entry.second.stateRes.empty()) names.insert(entry.second.stateRes + ".png");
  }
  for (const std::string& name : names) {
    EXPECT_NE(brio::SpriteFrameCache::getInstance().getSpriteFrameByName(name), nullptr) << name;
  }
}

TEST_F(PackSkillsTest, EveryEffectAnimationTheSkillsPlayHasItsFrames) {
  ASSERT_TRUE(brio::SpriteFrameCache::getInstance().addSpriteFramesWithFile("img/kri_battle_signs.plist"));
  AnimLoader::reloadPublicAnimStaticInfos();
  std::set<std::string> names = {"fx_skill_catch", "fx_role_rankup", "fx_skill_heal", "fx_em_switch",
                                 "fx_skill_summon"};
  for (const int effect : {SkillGlobalManager::kNaturlStrikeEffect}) {
    // This animation's name is taken from the effect's table row, so the test follows the table if
    // the row changes.
    names.insert(EffectStaticInfo::getStaticInfoByID(effect)->res);
  }
  for (const std::string& name : names) {
    const brio::Animation* animation = AnimLoader::getPublicAnim(name);
    // A missing animation ends the test at once, since its frames are read on the next line.
    ASSERT_NE(animation, nullptr) << name;
    EXPECT_EQ(animation->getFrames().size(), 4u) << name;
  }
  EXPECT_NE(EffectStaticInfo::getFrameAction(SkillGlobalManager::kNaturlStrikeEffect), nullptr);
}

}  // namespace

// The pack's sound: every music and effect the battle plays has its audio table entry, and every entry's file is
// there as sound the mixer can read (a RIFF WAVE header), music looping.
#include <fstream>
#include <set>
#include <string>

#include "PackFixture.h"
#include "framework/audio/VerinAudio.h"
#include "main/data/data.h"

namespace {

class PackAudioTest : public PackFixture {
 protected:
  void SetUp() override {
    PackFixture::SetUp();
    EXPECT_TRUE(loadGameTables().empty());
    VerinAudio::getInstance()->reloadAudioInfos();
  }
  void TearDown() override {
    VerinAudio::destroyInstance();
    PackFixture::TearDown();
  }
  static std::string head(const std::string& path) {
    std::ifstream in(brio::FileUtils::getInstance().fullPathForFilename(path), std::ios::binary);
    std::string bytes(12, '\0');
    in.read(&bytes[0], 12);
    return in ? bytes : std::string();
  }
};

TEST_F(PackAudioTest, EveryBattleSoundHasAnEntryAndEveryEntryItsFile) {
  const auto& entries = VerinAudio::getInstance()->getAudioInfos();
  std::set<std::string> music;
  for (const auto& [id, stage] : StageStaticInfo::m_infos) {
    music.insert(stage.music);
    const RoleStaticInfo* boss = RoleStaticInfo::getStaticInfoByID(stage.bossId);
    ASSERT_NE(boss, nullptr) << "stage " << id;
    music.insert(boss->res);  // a boss brings its own music
  }
  for (const std::string& name : music) {
    const auto found = entries.find(name);
    ASSERT_NE(found, entries.end()) << name;
    EXPECT_TRUE(found->second.isMusic() && found->second.loop) << name;
  }
  for (const char* effect :
       {"sound_mode_defense", "sound_mode_battle", "sound_success", "sound_fail", "sound_manag_tap",
        "sound_manag_count", "sound_skill_em2_3", "sound_skill_sb_2", "sound_skill_sb_3", "sound_role_battle"}) {
    const auto found = entries.find(effect);
    ASSERT_NE(found, entries.end()) << effect;
    EXPECT_FALSE(found->second.isMusic()) << effect;
  }
  std::set<std::string> rowSounds;  // what the role and bullet rows play: deaths, shots, hits and ends
  for (const auto& [id, role] : RoleStaticInfo::m_infos) rowSounds.insert(role.deadSfx);
  for (const auto& [id, bullet] : BulletStaticInfo::m_infos)
    rowSounds.insert({bullet.shootSfx, bullet.hitSfx, bullet.dieSfx});
  for (const std::string& name : rowSounds) {
    if (name.empty() || name == "-") continue;
    EXPECT_NE(entries.find(name), entries.end()) << name;
  }
  for (const auto& [name, entry] : entries) {
    const std::string bytes = head(entry.path);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF") << entry.path;
    EXPECT_EQ(bytes.substr(8, 4), "WAVE") << entry.path;
  }
}

}  // namespace

// VerinAudio's table, engine playback, volumes, ceilings and mutes against the recording backend.
#include "AudioFixture.h"

namespace audio_test {
namespace {

// The name "click" occurs twice, so the five cells give four entries. A "res" of "-" ends up as an
// empty path, and "hit" is the one entry with a track other than 0.
constexpr const char* kTable = R"({
  "bgm": {"res": "bgm_battle", "type": 1, "track": 0, "loop": 1},
  "click": {"res": "click", "type": 2, "track": 0, "loop": 0},
  "silent": {"res": "-", "type": 2, "track": 0},
  "hit": {"res": "hit", "type": 2, "track": 3, "limitFlag": -1, "allowMiss": 1},
  "click": {"res": "other", "type": 1}
})";

using AudioPlayTest = AudioFixture;

// A path is built as "audio/" + res + ".mp3", so res "bgm_battle" gives audio/bgm_battle.mp3. The
// sound id stays -1 until a preload sets it.
TEST_F(AudioPlayTest, TableCellsBecomeEntriesAndTheFirstOfANameWins) {
  VerinAudio* audio = loaded(kTable, {});
  const auto& entries = audio->getAudioInfos();
  ASSERT_EQ(entries.size(), 4u);
  const VerinAudioInfo& bgm = entries.at("bgm");
  EXPECT_EQ(bgm.name, "bgm");
  EXPECT_EQ(bgm.path, "audio/bgm_battle.mp3");
  EXPECT_TRUE(bgm.isMusic());
  EXPECT_TRUE(bgm.loop);
  EXPECT_EQ(entries.at("click").path, "audio/click.mp3");  // not the later "other"
  EXPECT_FALSE(entries.at("click").isMusic());
  EXPECT_EQ(entries.at("silent").path, "");
  const VerinAudioInfo& hit = entries.at("hit");
  EXPECT_EQ(hit.track, 3);
  EXPECT_EQ(hit.limitKey, -1);
  EXPECT_TRUE(hit.allowMiss);
  EXPECT_EQ(hit.soundId, -1);

  // A table that does not parse empties the entries; those of the earlier read are not kept.
  writeTable("{ torn", {});
  audio->reloadAudioInfos();
  EXPECT_TRUE(audio->getAudioInfos().empty());
}

TEST_F(AudioPlayTest, LimitFlagsMapToLimitKeys) {
  // Zero and negative flags pass through unchanged, while a positive flag f becomes -(f + 1): 1
  // gives -2 and 3 gives -4. That keeps flag 1 apart from flag -1.
  const std::vector<std::pair<int, int>> cases = {{0, 0}, {-1, -1}, {1, -2}, {3, -4}, {-5, -5}};
  for (const auto& [flag, key] : cases) {
    SCOPED_TRACE(flag);
    EXPECT_EQ(VerinAudioInfo::limitKeyOf(flag), key);
  }
}

TEST_F(AudioPlayTest, MusicAndEngineEffectsGoToTheAudioEngine) {
  VerinAudio* audio = loaded(kTable, {"bgm_battle", "click"});
  // The return value tells the cases apart: music gives -1, an engine effect its id above 0, and
  // an unknown name 0.
  EXPECT_EQ(audio->playAudio("bgm"), -1);
  EXPECT_EQ(backend->musicPath(), fullPath("bgm_battle"));
  EXPECT_TRUE(backend->musicLoops());
  EXPECT_TRUE(audio->isMusicPlaying());

  const int id = audio->playAudio("click");
  EXPECT_GT(id, 0);
  const auto effects = backend->activeEffects();
  ASSERT_EQ(effects.count(id), 1u);
  EXPECT_EQ(effects.at(id).path, fullPath("click"));
  EXPECT_FLOAT_EQ(effects.at(id).params.pitch, 1.f);
  EXPECT_FLOAT_EQ(effects.at(id).params.pan, 0.f);
  EXPECT_FLOAT_EQ(effects.at(id).params.gain, 1.f);
  audio->pauseEffect(id);
  EXPECT_TRUE(backend->activeEffects().at(id).paused);
  audio->stopEffect(id);
  EXPECT_TRUE(backend->activeEffects().empty());

  // Forgetting the earlier calls lets the empty lists below prove that none of these three plays
  // reached the backend. An entry without a path and an effect at volume 0 both return -1, as
  // music does.
  backend->clearCalls();
  EXPECT_EQ(audio->playAudio("unknown"), 0);
  EXPECT_EQ(audio->playAudio("silent"), -1);
  audio->setEffectsVolume(0.f);
  EXPECT_EQ(audio->playAudio("click"), -1);
  EXPECT_TRUE(backend->callsOf("playEffect").empty());
  EXPECT_TRUE(backend->callsOf("playMusic").empty());

  audio->stopMusic();
  EXPECT_FALSE(audio->isMusicPlaying());
  EXPECT_EQ(backend->musicPath(), fullPath("bgm_battle"));  // stopped, still loaded
}

TEST_F(AudioPlayTest, PreloadsLoadEachSoundOnceAndSkipEntriesWithoutAPath) {
  VerinAudio* audio = loaded(kTable, {"bgm_battle", "click"});
  auto& entries = audio->getAudioInfos();
  for (auto& named : entries) audio->preloadAudio(named.second);
  EXPECT_EQ(backend->preloadedEffects(), std::set<std::string>{fullPath("click")});
  EXPECT_EQ(backend->callsOf("preloadMusic").size(), 1u);
  EXPECT_EQ(backend->callsOf("preloadEffect").size(), 1u);
  // A second preload of the same sound adds no backend call. An engine effect keeps sound id -1
  // even when loaded; the Java preload is what gives "hit" an id of 0 or more.
  audio->preloadAudio(entries.at("click"));
  EXPECT_EQ(backend->callsOf("preloadEffect").size(), 1u);
  EXPECT_EQ(entries.at("click").soundId, -1);
  const std::vector<std::string> java = takeCalls();
  ASSERT_EQ(java.size(), 1u);  // only the track entry, never the "-" one
  EXPECT_EQ(java[0], "TrackMediaPlayer.preloadEffect(3,audio/hit.mp3)");
  EXPECT_GE(entries.at("hit").soundId, 0);
}

TEST_F(AudioPlayTest, CeilingsRaiseButNeverLowerAndUnmuteReturnsToThem) {
  VerinAudio* audio = VerinAudio::getInstance();
  // The set-up leaves the volume at 1, and a ceiling of 0.5 does not pull it down. Only the unmute
  // brings it to 0.5, since it goes to the ceiling and not to the volume from before the mute.
  audio->setMusicMaxVolume(0.5f);
  EXPECT_FLOAT_EQ(audio->getMusicVolume(), 1.f);
  audio->setMusicMute(true);
  EXPECT_TRUE(audio->isMusicMute());
  EXPECT_FLOAT_EQ(backend->musicVolume(), 0.f);
  audio->setMusicMute(false);
  EXPECT_FLOAT_EQ(audio->getMusicVolume(), 0.5f);
  EXPECT_FLOAT_EQ(backend->musicVolume(), 0.5f);
  audio->setMusicMaxVolume(0.75f);
  EXPECT_FLOAT_EQ(audio->getMusicVolume(), 0.75f);

  audio->setEffectsVolume(0.2f);
  audio->setEffectsMaxVolume(0.6f);
  EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.6f);
  EXPECT_FLOAT_EQ(backend->effectsVolume(), 0.6f);
  // The volume is 0.6 here, so the lower ceiling of 0.3 shows only after the mute and unmute.
  // Music and effects keep separate mute states.
  audio->setEffectsMaxVolume(0.3f);
  audio->setEffectsMute(true);
  EXPECT_TRUE(audio->isEffectsMute());
  EXPECT_FALSE(audio->isMusicMute());
  audio->setEffectsMute(false);
  EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.3f);
}

}  // namespace
}  // namespace audio_test

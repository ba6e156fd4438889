/*
 * Checks what the audio engine passes on to its backend, with a RecordingBackend in place of real
 * sound output. The engine is a process-wide singleton, so the fixture puts its volumes and
 * backend into a known state before each test and again afterwards. A test calls the engine and
 * then reads the recorder to see which full path, id or parameter arrived, or that nothing did.
 * File names are resolved against a temporary sound folder on the search paths.
 */
#include "engine/media/audio_engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/file_utils.h"
#include "engine/media/recording_backend.h"
#include "support/file_utils_scope.h"
#include "wav_fixture.h"

namespace {

using brio::AudioEngine;
using brio::FileUtils;
using brio::RecordingBackend;

// The engine under test talks to a recorder; sounds are short WAV files in a temp folder on the search paths.
class AudioEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder has to exist before its root can become the search path.
    sounds = std::make_unique<kri_test::SoundFolder>();
    FileUtils::getInstance().setSearchPaths({sounds->root()});
    recorder = std::make_shared<RecordingBackend>();
    audio.setMusicVolume(1.f);
    audio.setEffectsVolume(1.f);
    audio.setBackend(recorder);
    // Installing a backend hands it the current volumes, so the record is emptied last; otherwise
    // the tests that expect no calls at all would see the set-up.
    recorder->clearCalls();
  }

  void TearDown() override {
    audio.setMusicVolume(1.f);
    audio.setEffectsVolume(1.f);
    // The engine outlives the fixture, so it gets a fresh recorder and lets go of this test's one.
    // The sound folder is deleted only after that.
    audio.setBackend(std::make_shared<RecordingBackend>());
    sounds.reset();
  }

  std::string full(const std::string& name) const { return sounds->root() + name; }

  AudioEngine& audio = AudioEngine::getInstance();
  // No test uses it by name; it works through its lifetime, which starts before SetUp and ends
  // after TearDown.
  kri_test::FileUtilsScope savedSearchPaths;
  std::unique_ptr<kri_test::SoundFolder> sounds;
  std::shared_ptr<RecordingBackend> recorder;
};

TEST_F(AudioEngineTest, MusicPlaysThroughSearchPathsAndFollowsPauseResumeStop) {
  audio.playMusic("music.wav", true);
  EXPECT_EQ(recorder->musicPath(), full("music.wav"));
  EXPECT_TRUE(recorder->musicLoops());
  EXPECT_TRUE(audio.isMusicPlaying());

  audio.pauseMusic();
  EXPECT_FALSE(audio.isMusicPlaying());
  EXPECT_TRUE(recorder->isMusicPaused());
  audio.resumeMusic();
  EXPECT_TRUE(audio.isMusicPlaying());

  audio.stopMusic();
  EXPECT_FALSE(audio.isMusicPlaying());
  EXPECT_EQ(recorder->musicPath(), full("music.wav"));  // kept loaded
  audio.stopMusic(true);
  EXPECT_EQ(recorder->musicPath(), "");

  // Leaving out the second argument means no looping. It also shows that music can start again
  // after its file was released.
  audio.playMusic("music.wav");
  EXPECT_FALSE(recorder->musicLoops());
}

TEST_F(AudioEngineTest, MissingFilesPlayNothing) {
  audio.playMusic("no_such.mp3", true);
  audio.preloadMusic("no_such.mp3");
  audio.preloadEffect("no_such.wav");
  EXPECT_EQ(audio.playEffect("no_such.wav"), -1);
  EXPECT_EQ(audio.playEffect(""), -1);
  // The engine gives up while resolving the name, so not even a preload is passed on.
  EXPECT_TRUE(recorder->calls().empty());
}

TEST_F(AudioEngineTest, EffectsGetDistinctIdsAndCarryTheirParameters) {
  const int first = audio.playEffect("click.wav", false, 1.25f, -0.5f, 0.75f);
  const int second = audio.playEffect("click.wav", true);
  // Fatal, because the lookups by id below need two valid ids.
  ASSERT_GT(first, 0);
  EXPECT_GT(second, first);

  // A copy of the effects, which keeps the two references below valid for the rest of the test.
  const auto effects = recorder->activeEffects();
  ASSERT_EQ(effects.size(), 2u);
  const auto& a = effects.at(first);
  EXPECT_EQ(a.path, full("click.wav"));
  EXPECT_FALSE(a.params.loop);
  EXPECT_FLOAT_EQ(a.params.pitch, 1.25f);
  EXPECT_FLOAT_EQ(a.params.pan, -0.5f);
  EXPECT_FLOAT_EQ(a.params.gain, 0.75f);
  // The second play gave no pitch, pan or gain, so these are the defaults.
  const auto& b = effects.at(second);
  EXPECT_TRUE(b.params.loop);
  EXPECT_FLOAT_EQ(b.params.pitch, 1.f);
  EXPECT_FLOAT_EQ(b.params.pan, 0.f);
  EXPECT_FLOAT_EQ(b.params.gain, 1.f);
}

TEST_F(AudioEngineTest, OutOfRangeParametersAndVolumesAreClamped) {
  struct Case {
    float pitch, pan, gain;
    float wantPitch, wantPan, wantGain;
  };
  // Each row holds the given pitch, pan and gain, then the expected ones. Together the rows pin
  // the limits: pitch 9 becomes 2 and 0 becomes 0.5, pan stays within -1 to 1, gain within 0 to 1.
  const std::vector<Case> cases = {
      {9.f, 3.f, 4.f, 2.f, 1.f, 1.f},
      {0.f, -3.f, -1.f, 0.5f, -1.f, 0.f},
  };
  for (const Case& c : cases) {
    const int id = audio.playEffect("click.wav", false, c.pitch, c.pan, c.gain);
    // Copies the parameters, so they do not depend on how long the result of activeEffects()
    // lives.
    const auto params = recorder->activeEffects().at(id).params;
    EXPECT_FLOAT_EQ(params.pitch, c.wantPitch);
    EXPECT_FLOAT_EQ(params.pan, c.wantPan);
    EXPECT_FLOAT_EQ(params.gain, c.wantGain);
  }
  audio.setMusicVolume(1.5f);
  EXPECT_FLOAT_EQ(audio.getMusicVolume(), 1.f);
  audio.setEffectsVolume(-0.2f);
  EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.f);
  EXPECT_FLOAT_EQ(recorder->effectsVolume(), 0.f);
  audio.setMusicVolume(0.25f);
  EXPECT_FLOAT_EQ(recorder->musicVolume(), 0.25f);
}

TEST_F(AudioEngineTest, EffectsPauseResumeAndStopByIdAndAll) {
  const int a = audio.playEffect("click.wav");
  const int b = audio.playEffect("boom.wav");
  audio.pauseEffect(a);
  EXPECT_TRUE(recorder->activeEffects().at(a).paused);
  EXPECT_FALSE(recorder->activeEffects().at(b).paused);
  audio.resumeEffect(a);
  EXPECT_FALSE(recorder->activeEffects().at(a).paused);

  // The checks look at b, which the single pause above left running, so its new state can come
  // only from the call for all effects.
  audio.pauseAllEffects();
  EXPECT_TRUE(recorder->activeEffects().at(b).paused);
  audio.resumeAllEffects();
  EXPECT_FALSE(recorder->activeEffects().at(b).paused);

  audio.stopEffect(a);
  EXPECT_EQ(recorder->activeEffects().count(a), 0u);
  EXPECT_EQ(recorder->activeEffects().count(b), 1u);
  audio.stopAllEffects();
  EXPECT_TRUE(recorder->activeEffects().empty());
}

TEST_F(AudioEngineTest, InvalidIdsNeverReachTheBackend) {
  audio.pauseEffect(-1);
  audio.resumeEffect(-1);
  audio.stopEffect(-1);
  // Zero counts as invalid too; real ids start above it.
  audio.stopEffect(0);
  EXPECT_TRUE(recorder->calls().empty());
}

TEST_F(AudioEngineTest, FailedPlayAnswersMinusOne) {
  // click.wav exists, so the -1 below comes from the backend refusing the play and not from a
  // failed lookup.
  recorder->setFailPlays(true);
  EXPECT_EQ(audio.playEffect("click.wav"), -1);
  EXPECT_TRUE(recorder->activeEffects().empty());
}

TEST_F(AudioEngineTest, PreloadAndUnloadUseFullPaths) {
  audio.preloadEffect("click.wav");
  audio.preloadMusic("music.wav");
  EXPECT_EQ(recorder->preloadedEffects(), std::set<std::string>{full("click.wav")});
  ASSERT_EQ(recorder->callsOf("preloadMusic").size(), 1u);
  EXPECT_EQ(recorder->callsOf("preloadMusic")[0].path, full("music.wav"));

  const int id = audio.playEffect("click.wav");
  // Unloading takes the short name as well and also ends the play that is still using the sound.
  audio.unloadEffect("click.wav");
  EXPECT_TRUE(recorder->preloadedEffects().empty());
  EXPECT_EQ(recorder->activeEffects().count(id), 0u);
}

TEST_F(AudioEngineTest, NewBackendReceivesTheCurrentVolumesAndTheOldOneIsEnded) {
  audio.setMusicVolume(0.3f);
  audio.setEffectsVolume(0.6f);
  // Gives the old backend something to stop when it is replaced.
  audio.playEffect("click.wav");
  auto next = std::make_shared<RecordingBackend>();
  audio.setBackend(next);
  EXPECT_EQ(recorder->callsOf("end").size(), 1u);
  EXPECT_TRUE(recorder->activeEffects().empty());
  EXPECT_FLOAT_EQ(next->musicVolume(), 0.3f);
  EXPECT_FLOAT_EQ(next->effectsVolume(), 0.6f);
}

TEST_F(AudioEngineTest, EndStopsEverything) {
  audio.playMusic("music.wav", true);
  audio.playEffect("click.wav", true);
  audio.end();
  EXPECT_FALSE(audio.isMusicPlaying());
  EXPECT_TRUE(recorder->activeEffects().empty());
}

}  // namespace

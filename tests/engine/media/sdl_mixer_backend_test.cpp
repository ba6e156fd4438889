/*
 * Runs the SDL mixer backend against real WAV files, with SDL's dummy driver as the output. Each
 * test builds its own backend and plays by full path under ids it chooses itself, then asks the
 * backend which ids are still active. Effects that must last through the checks are looped,
 * because the sound files run for well under a second. The driver is chosen through an environment
 * variable that the whole process shares, so a test that changes it has to put it back.
 */
#include "engine/media/sdl_mixer_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/file_utils.h"
#include "engine/media/audio_engine.h"
#include "support/file_utils_scope.h"
#include "support/log_capture.h"
#include "wav_fixture.h"

namespace {

using brio::EffectParams;
using brio::SdlMixerBackend;

// Runs on SDL's silent driver: no sound card is needed.
class SdlMixerBackendTest : public ::testing::Test {
 protected:
  // The last argument replaces a value that is already set, so the machine's own choice of driver
  // does not matter.
  static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

  // Waits up to a second for the effect to end on its own.
  static bool endsWithinASecond(const SdlMixerBackend& backend, int id) {
    // At most 100 rounds of 10 ms; it returns as soon as the effect has ended, and click.wav lasts
    // only 30 ms.
    for (int i = 0; i < 100 && backend.isEffectActive(id); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !backend.isEffectActive(id);
  }

  kri_test::SoundFolder sounds;
};

TEST_F(SdlMixerBackendTest, PlaysMusicAndEffectsOnTheSilentDriver) {
  SdlMixerBackend backend;
  ASSERT_TRUE(backend.playMusic(sounds.root() + "music.wav", true));
  EXPECT_TRUE(backend.isOpen());
  EXPECT_EQ(backend.driverName(), "dummy");
  EXPECT_TRUE(backend.isMusicPlaying());
  backend.pauseMusic();
  EXPECT_FALSE(backend.isMusicPlaying());
  backend.resumeMusic();
  EXPECT_TRUE(backend.isMusicPlaying());
  backend.setMusicVolume(0.5f);
  backend.stopMusic(true);
  EXPECT_FALSE(backend.isMusicPlaying());

  EffectParams looping;
  // Without the loop, the 30 ms click could end by itself before the checks below.
  looping.loop = true;
  looping.pan = 0.7f;
  ASSERT_TRUE(backend.playEffect(1, sounds.root() + "click.wav", looping));
  EXPECT_TRUE(backend.isEffectActive(1));
  backend.setEffectsVolume(0.2f);
  backend.pauseEffect(1);
  // A paused effect still counts as active, whereas paused music above does not count as playing.
  EXPECT_TRUE(backend.isEffectActive(1));
  backend.resumeEffect(1);
  backend.stopEffect(1);
  EXPECT_FALSE(backend.isEffectActive(1));
  backend.end();
  EXPECT_FALSE(backend.isOpen());
}

TEST_F(SdlMixerBackendTest, UnreadableFilesFailCleanly) {
  SdlMixerBackend backend;
  brio::FileUtils::getInstance().writeStringToFile("not a sound", sounds.root() + "junk.wav");
  EXPECT_FALSE(backend.playEffect(1, sounds.root() + "junk.wav", EffectParams{}));
  EXPECT_FALSE(backend.playMusic(sounds.root() + "junk.wav", false));
  EXPECT_FALSE(backend.preloadEffect(sounds.root() + "missing.wav"));
}

TEST_F(SdlMixerBackendTest, StaleIdDoesNotStopTheEffectThatReusedItsChannel) {
  SdlMixerBackend backend;
  ASSERT_TRUE(backend.playEffect(1, sounds.root() + "click.wav", EffectParams{}));
  // Waits until play 1 has ended by itself, which frees its channel for the next play.
  ASSERT_TRUE(endsWithinASecond(backend, 1));

  EffectParams looping;
  looping.loop = true;
  ASSERT_TRUE(backend.playEffect(2, sounds.root() + "boom.wav", looping));
  // Id 1 is out of date now. Acting on whatever sits in its former channel would hit play 2, which
  // loops and so cannot have ended by itself.
  backend.stopEffect(1);
  backend.pauseEffect(1);
  EXPECT_TRUE(backend.isEffectActive(2));
  backend.stopAllEffects();
  EXPECT_FALSE(backend.isEffectActive(2));
}

TEST_F(SdlMixerBackendTest, UnloadingAnEffectStopsItsPlays) {
  SdlMixerBackend backend;
  const std::string path = sounds.root() + "boom.wav";
  ASSERT_TRUE(backend.preloadEffect(path));
  EffectParams looping;
  looping.loop = true;
  ASSERT_TRUE(backend.playEffect(7, path, looping));
  // The sound's data is still in use by play 7 here, so unloading has to end that play as well.
  backend.unloadEffect(path);
  EXPECT_FALSE(backend.isEffectActive(7));
  // Loads again on the next play.
  EXPECT_TRUE(backend.playEffect(8, path, EffectParams{}));
}

TEST_F(SdlMixerBackendTest, DeviceReopensAfterEnd) {
  SdlMixerBackend backend;
  ASSERT_TRUE(backend.playEffect(1, sounds.root() + "click.wav", EffectParams{}));
  backend.end();
  EXPECT_TRUE(backend.playEffect(2, sounds.root() + "click.wav", EffectParams{}));
  EXPECT_TRUE(backend.isOpen());
}

TEST_F(SdlMixerBackendTest, FailingDriverFallsBackToTheSilentOneAndLogsOnce) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  {
    const kri_test::LogCapture log;
    // Two rounds, each with a new backend: both must fall back, but only the first may log it.
    for (int round = 0; round < 2; ++round) {
      SdlMixerBackend backend;
      EXPECT_TRUE(backend.playEffect(1, sounds.root() + "click.wav", EffectParams{}));
      EXPECT_EQ(backend.driverName(), "dummy");
    }
    EXPECT_EQ(log.count({"silent driver"}), 1);  // once per process: no other test here falls back
  }
  // SetUpTestSuite runs once, so later tests would inherit the bad driver name. The checks above
  // are non-fatal, so this line is reached even when one of them fails.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST_F(SdlMixerBackendTest, EngineSmokeRunWithItsOwnBackend) {
  const kri_test::FileUtilsScope savedSearchPaths;
  brio::FileUtils::getInstance().setSearchPaths({sounds.root()});
  auto& audio = brio::AudioEngine::getInstance();
  // With a null backend the engine has to play through one of its own, which the following checks
  // rely on.
  audio.setBackend(nullptr);
  audio.playMusic("music.wav", true);
  EXPECT_TRUE(audio.isMusicPlaying());
  const int id = audio.playEffect("click.wav");
  EXPECT_GT(id, 0);
  audio.stopEffect(id);
  audio.end();
  EXPECT_FALSE(audio.isMusicPlaying());
}

}  // namespace

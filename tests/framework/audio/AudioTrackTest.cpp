// VerinAudio's Java track effects: detached play threads, the once-per-frame limits, the audio lock.
#include <set>

#include "AudioFixture.h"
#include "support/wait_until.h"

namespace audio_test {
namespace {

constexpr const char* kTable = R"({
  "spark": {"res": "spark", "type": 2, "track": 3, "limitFlag": -1},
  "boom": {"res": "boom", "type": 2, "track": 4, "limitFlag": 3},
  "bang": {"res": "bang", "type": 2, "track": 4, "limitFlag": 3},
  "free": {"res": "free", "type": 2, "track": 5},
  "maybe": {"res": "maybe", "type": 2, "track": 5, "allowMiss": 1}
})";

class AudioTrackTest : public AudioFixture {
 protected:
  // The service with every entry preloaded; the Java calls of the preloads are taken.
  VerinAudio* preloaded() {
    VerinAudio* audio = loaded(kTable, {});
    for (auto& named : audio->getAudioInfos()) audio->preloadAudio(named.second);
    takeCalls();
    return audio;
  }

  static std::string playCall(const VerinAudioInfo& entry) {
    return "TrackMediaPlayer.playEffect(" + std::to_string(entry.track) + "," + std::to_string(entry.soundId) + ")";
  }

  const VerinAudioInfo& entry(const std::string& name) { return VerinAudio::getInstance()->getAudioInfos().at(name); }
};

TEST_F(AudioTrackTest, TrackEffectsPlayOnTheirTrackWithThePreloadedId) {
  VerinAudio* audio = preloaded();
  EXPECT_EQ(audio->playAudio("free"), -1);
  EXPECT_EQ(javaCallsAfterTrackPlays(), std::vector<std::string>{playCall(entry("free"))});

  // Sound id 0 is a valid id; only ids below 0 mean a failed or missing preload.
  VerinAudioInfo zero = entry("free");
  zero.soundId = 0;
  audio->playAudio(zero);
  EXPECT_EQ(javaCallsAfterTrackPlays(), std::vector<std::string>{"TrackMediaPlayer.playEffect(5,0)"});
  VerinAudioInfo failed = zero;
  failed.soundId = -1;
  audio->playAudio(failed);
  EXPECT_EQ(audio->getRunningTrackPlays(), 0);
  EXPECT_TRUE(javaCallsAfterTrackPlays().empty());

  audio->setEffectsVolume(0.f);
  audio->playAudio("free");
  EXPECT_EQ(audio->getRunningTrackPlays(), 0);
  EXPECT_TRUE(javaCallsAfterTrackPlays().empty());
}

TEST_F(AudioTrackTest, LimitedEffectsPlayOncePerFrameAlsoWithoutABattle) {
  VerinAudio* audio = preloaded();
  audio->playAudio("spark");
  audio->playAudio("spark");
  audio->playAudio("boom");
  audio->playAudio("bang");  // same group as boom
  // Threads run in any order.
  const std::vector<std::string> first = javaCallsAfterTrackPlays();
  EXPECT_EQ(std::multiset<std::string>(first.begin(), first.end()),
            (std::multiset<std::string>{playCall(entry("spark")), playCall(entry("boom"))}));

  audio->clearOneFramePlayHistroy();
  audio->playAudio("bang");
  EXPECT_EQ(javaCallsAfterTrackPlays(), std::vector<std::string>{playCall(entry("bang"))});

  frame();  // a frame empties the history by itself
  audio->playAudio("spark");
  audio->playAudio("boom");
  const std::vector<std::string> calls = javaCallsAfterTrackPlays();
  EXPECT_EQ(std::multiset<std::string>(calls.begin(), calls.end()),
            (std::multiset<std::string>{playCall(entry("spark")), playCall(entry("boom"))}));
}

TEST_F(AudioTrackTest, ABusyAudioLockDropsOnlyPlaysThatAllowAMiss) {
  VerinAudio* audio = preloaded();
  {
    std::unique_lock<std::mutex> busy = audio->holdAudioLock();
    audio->playAudio("maybe");
    audio->playAudio("free");
    // The allowMiss play gives up after three tries 4 ms apart; the other one waits for the lock.
    kri_test::waitUntil([audio] { return audio->getRunningTrackPlays() <= 1; });
    EXPECT_EQ(audio->getRunningTrackPlays(), 1);
  }
  EXPECT_EQ(javaCallsAfterTrackPlays(), std::vector<std::string>{playCall(entry("free"))});
  audio->playAudio("maybe");
  EXPECT_EQ(javaCallsAfterTrackPlays(), std::vector<std::string>{playCall(entry("maybe"))});
}

TEST_F(AudioTrackTest, PlaysUnderWayOutliveATableReloadAndTheService) {
  VerinAudio* audio = preloaded();
  const std::string expected = playCall(entry("free"));
  {
    std::unique_lock<std::mutex> busy = audio->holdAudioLock();
    audio->playAudio("free");
    writeTable("{}", {});
    audio->reloadAudioInfos();
    EXPECT_TRUE(audio->getAudioInfos().empty());
    // The thread still waits for the lock while the service goes away.
    VerinAudio::destroyInstance();
  }
  // The fresh instance knows nothing of the old thread; its Java call shows it played what it copied.
  std::vector<std::string> calls;
  kri_test::waitUntil([&calls] {
    calls = takeCalls();
    return !calls.empty();
  });
  EXPECT_EQ(calls, std::vector<std::string>{expected});
}

TEST_F(AudioTrackTest, StopEffectsStopsEngineEffectsAndEveryTrackInUse) {
  VerinAudio* audio = preloaded();
  audio->stopEffects();
  EXPECT_EQ(backend->callsOf("stopAllEffects").size(), 1u);
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"TrackMediaPlayer.stopTrack(3)", "TrackMediaPlayer.stopTrack(4)",
                                                   "TrackMediaPlayer.stopTrack(5)"}));
  audio->stopTrack(7);
  EXPECT_EQ(takeCalls(), std::vector<std::string>{"TrackMediaPlayer.stopTrack(7)"});
}

}  // namespace
}  // namespace audio_test

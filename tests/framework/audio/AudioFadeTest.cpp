// VerinAudio's music fades: tagged float tweens on a host node (the notification node by default), stepped by
// pumped frames.
#include <cmath>

#include "AudioFixture.h"

namespace audio_test {
namespace {

// Runs VerinAudio's fades on pumped frames and compares the service's volume with the recording
// backend and with the tagged action on the host node. A fade call returns the seconds it will
// take, or 0 when no tween was started, even if the music itself was switched. At most one fade is
// meant to run at a time, wherever its host is, so muting, stopping or starting another fade must
// find the old tween on its node. The scene, the backend and the frame stepping come from the
// shared fixture.
constexpr const char* kTable = R"({
  "title": {"res": "title", "type": 1, "loop": 1},
  "battle": {"res": "battle", "type": 1, "loop": 1}
})";

class AudioFadeTest : public AudioFixture {
 protected:
  VerinAudio* audio() { return loaded(kTable, {"title", "battle"}); }

  // A running node of the scene, for fades on an explicit host.
  brio::Node* hostInScene() {
    brio::Node* host = brio::Node::create();
    scene->addChild(host);
    return host;
  }

  static brio::Node* notificationNode() { return brio::Director::getInstance().getNotificationNode(); }
};

TEST_F(AudioFadeTest, FadeOutEndsAboveZeroOnTheNotificationNode) {
  VerinAudio* service = audio();
  service->setMusicVolume(0.8f);
  EXPECT_FLOAT_EQ(service->fadeOutMusic(0.5f), 0.5f);
  EXPECT_NE(notificationNode()->getActionByTag(VerinAudio::kFadeActionTag), nullptr);
  frames(2);
  EXPECT_GT(service->getMusicVolume(), 0.f);
  EXPECT_LT(service->getMusicVolume(), 0.8f);
  frames(5);
  // The fade stops at a small volume above zero, and the mute state stays off.
  EXPECT_FLOAT_EQ(service->getMusicVolume(), VerinAudio::kFadedOutVolume);
  EXPECT_FLOAT_EQ(backend->musicVolume(), VerinAudio::kFadedOutVolume);
  EXPECT_FALSE(service->isMusicMute());

  service->setMusicMute(true);
  EXPECT_FLOAT_EQ(service->fadeOutMusic(0.5f), 0.f);  // nothing to fade when muted
}

TEST_F(AudioFadeTest, FadeInPlaysTheEntryAndRisesFromZeroToTheCeiling) {
  VerinAudio* service = audio();
  service->setMusicMaxVolume(0.75f);
  brio::Node* host = hostInScene();
  EXPECT_FLOAT_EQ(service->fadeInMusic("title", 0.4f, host), 0.4f);
  EXPECT_EQ(backend->musicPath(), fullPath("title"));
  // The volume drops to 0 in the call itself, before any frame, so the new entry is not heard at
  // its old level first. The rise then ends at the maximum of 0.75, not at 1.
  EXPECT_FLOAT_EQ(service->getMusicVolume(), 0.f);
  EXPECT_NE(host->getActionByTag(VerinAudio::kFadeActionTag), nullptr);
  frames(2);
  EXPECT_GT(service->getMusicVolume(), 0.f);
  frames(4);
  EXPECT_FLOAT_EQ(service->getMusicVolume(), 0.75f);

  service->setMusicMute(true);
  EXPECT_FLOAT_EQ(service->fadeInMusic("battle", 0.4f, host), 0.f);
  EXPECT_EQ(backend->musicPath(), fullPath("battle"));  // played, silently
  EXPECT_TRUE(service->isMusicMute());
}

TEST_F(AudioFadeTest, FadesWithAnUnusableTimeOrWithoutAHostDoNothing) {
  VerinAudio* service = audio();
  service->playAudio("title");
  EXPECT_FLOAT_EQ(service->fadeOutMusic(-1.f), 0.f);
  // NaN compares false with everything, so a plain "less than zero" test would not catch it.
  EXPECT_FLOAT_EQ(service->fadeOutInMusic("battle", std::nanf(""), 0.2f), 0.f);
  EXPECT_FLOAT_EQ(service->fadeInMusic("title", -0.5f), 0.f);
  EXPECT_EQ(notificationNode()->getActionByTag(VerinAudio::kFadeActionTag), nullptr);
  EXPECT_FLOAT_EQ(service->getMusicVolume(), 1.f);
  service->stopMusic();

  brio::Director::getInstance().setNotificationNode(nullptr);
  EXPECT_FLOAT_EQ(service->fadeOutMusic(0.5f), 0.f);
  EXPECT_FLOAT_EQ(service->getMusicVolume(), 1.f);
  // With no host there is no tween and the result is 0, yet the entry is still played.
  EXPECT_FLOAT_EQ(service->fadeOutInMusic("title", 0.2f, 0.2f), 0.f);  // no music: the fade-in form
  EXPECT_EQ(backend->musicPath(), fullPath("title"));
}

TEST_F(AudioFadeTest, FadeOutInSwitchesMusicBetweenItsTwoTweens) {
  VerinAudio* service = audio();
  service->setMusicMaxVolume(0.9f);
  service->playAudio("title");
  service->setMusicVolume(0.6f);
  // The result covers both tweens: 0.4 + 0.4 = 0.8.
  EXPECT_FLOAT_EQ(service->fadeOutInMusic("battle", 0.4f, 0.4f), 0.8f);
  frames(2);
  EXPECT_EQ(backend->musicPath(), fullPath("title"));
  EXPECT_LT(service->getMusicVolume(), 0.6f);
  frames(2);
  // A short step past the end of the first tween, enough to switch the music. A rise from 0.6 to
  // 0.9 over 0.4 s moves only about 0.0075 in 0.01 s, which stays inside the tolerance below.
  frame(0.01f);
  // The new music starts and its tween starts from the volume the call found, not from 0.
  EXPECT_EQ(backend->musicPath(), fullPath("battle"));
  EXPECT_NEAR(service->getMusicVolume(), 0.6f, 0.02f);
  frames(5);
  EXPECT_FLOAT_EQ(service->getMusicVolume(), 0.9f);
}

TEST_F(AudioFadeTest, FadeOutInWhenMutedOrSilentPlaysAtOnceOrFadesIn) {
  VerinAudio* service = audio();
  service->setMusicMute(true);
  EXPECT_FLOAT_EQ(service->fadeOutInMusic("battle", 0.4f, 0.4f), 0.f);
  EXPECT_EQ(backend->musicPath(), fullPath("battle"));
  service->setMusicMute(false);
  service->stopMusic();
  // After stopMusic() there is nothing to fade out, so only the fade-in time of 0.3 counts, not
  // 0.7.
  EXPECT_FLOAT_EQ(service->fadeOutInMusic("title", 0.4f, 0.3f), 0.3f);
  EXPECT_EQ(backend->musicPath(), fullPath("title"));
  EXPECT_FLOAT_EQ(service->getMusicVolume(), 0.f);
}

TEST_F(AudioFadeTest, MuteStopsTheRunningFadeOnWhateverNodeItRuns) {
  struct Case {
    const char* what;
    bool ownHost;
  };
  for (const Case& c : {Case{"notification node", false}, Case{"window node", true}}) {
    SCOPED_TRACE(c.what);
    VerinAudio* service = audio();
    brio::Node* host = c.ownHost ? hostInScene() : notificationNode();
    service->fadeInMusic("title", 1.f, host);
    frames(2);
    service->setMusicMute(true);
    EXPECT_EQ(host->getActionByTag(VerinAudio::kFadeActionTag), nullptr);
    // Enough frames for a tween that had survived the mute to write the volume again.
    frames(12);
    EXPECT_TRUE(service->isMusicMute());
    // Unmuted for the next case, as a fade-in on muted music starts no tween and would leave
    // nothing to stop.
    service->setMusicMute(false);
  }
}

TEST_F(AudioFadeTest, ANewFadeReplacesTheRunningOneOnAnotherHost) {
  VerinAudio* service = audio();
  brio::Node* window = hostInScene();
  service->fadeInMusic("title", 1.f, window);
  frames(2);
  // This fade runs on the notification node, so the service itself must remember that the old one
  // sits on the window.
  service->fadeOutMusic(0.2f);
  EXPECT_EQ(window->getActionByTag(VerinAudio::kFadeActionTag), nullptr);
  frames(4);
  EXPECT_FLOAT_EQ(service->getMusicVolume(), VerinAudio::kFadedOutVolume);

  service->fadeInMusic("title", 1.f, window);
  frames(2);
  const float during = service->getMusicVolume();
  service->stopFadeMusic();
  frames(4);
  // Stopping leaves the volume where the tween had brought it; it neither jumps to the ceiling nor
  // returns to the start.
  EXPECT_FLOAT_EQ(service->getMusicVolume(), during);
}

TEST_F(AudioFadeTest, AHostRemovedDuringItsFadeEndsTheFadeSafely) {
  VerinAudio* service = audio();
  brio::Node* window = hostInScene();
  service->fadeInMusic("title", 1.f, window);
  frames(2);
  // Removal with cleanup stops the node's actions and takes it out of the scene, so the later
  // calls must cope with a fade host that is gone.
  window->removeFromParentAndCleanup(true);
  frames(3);
  const float left = service->getMusicVolume();
  service->setMusicMute(true);
  service->setMusicMute(false);
  EXPECT_LT(left, 1.f);
  // Muting and unmuting brings back the full volume, not the partial one the broken-off fade left.
  EXPECT_FLOAT_EQ(service->getMusicVolume(), 1.f);
  // A null host stands for the notification node, so this fade still starts.
  EXPECT_GT(service->fadeOutMusic(0.2f, nullptr), 0.f);
}

}  // namespace
}  // namespace audio_test

// Shared set-up of the audio service tests: a temp resource folder with sound files and the audio table, the
// engine's recording backend in place of a sound device, the Java stand-in track player, and a running scene with
// a notification node so that fades run when frames are pumped on the test thread.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/media/audio_engine.h"
#include "engine/media/recording_backend.h"
#include "framework/audio/VerinAudio.h"
#include "framework/save/CodedText.h"
#include "framework/save/DataCoder.h"
#include "support/desktop_script.h"
#include "support/file_bytes.h"
#include "support/file_utils_scope.h"
#include "support/frames.h"
#include "support/temp_dir.h"

namespace audio_test {

using kri_test::takeCalls;

// The frame length of these tests, in seconds.
constexpr float kFrame = 0.1f;

class AudioFixture : public testing::Test {
 protected:
  void SetUp() override {
    brio::FileUtils::getInstance().addSearchPath(dir.folder(), true);
    dir.makeFolder("table");
    dir.makeFolder("audio");
    backend = std::make_shared<brio::RecordingBackend>();
    brio::AudioEngine::getInstance().setBackend(backend);
    brio::AudioEngine::getInstance().setMusicVolume(1.f);
    brio::AudioEngine::getInstance().setEffectsVolume(1.f);
    scene = kri_test::runNewScene();
    brio::Director::getInstance().setNotificationNode(brio::Node::create());
    takeCalls();
  }

  void TearDown() override {
    VerinAudio* audio = VerinAudio::getInstance();
    EXPECT_TRUE(audio->waitForTrackPlays(std::chrono::seconds(5)));
    VerinAudio::destroyInstance();
    brio::AudioEngine::getInstance().end();
    brio::Director::resetForTests();
  }

  // Writes the audio table (coded) and a sound file for every name listed.
  void writeTable(const std::string& json, const std::vector<std::string>& sounds) {
    kri_test::writeFile(dir.file(VerinAudio::kTablePath), CodedText::resource(json, true));
    for (const std::string& sound : sounds) dir.write("audio/" + sound + ".mp3", "ID3");
    brio::FileUtils::getInstance().purgeCachedEntries();
  }

  // The service with the table read.
  VerinAudio* loaded(const std::string& json, const std::vector<std::string>& sounds) {
    writeTable(json, sounds);
    VerinAudio* audio = VerinAudio::getInstance();
    audio->reloadAudioInfos();
    return audio;
  }

  std::string fullPath(const std::string& sound) const { return dir.file("audio/" + sound + ".mp3"); }

  static void frame(float dt = kFrame) { kri_test::pumpFrames(1, dt); }
  static void frames(int count) { kri_test::pumpFrames(count, kFrame); }

  // The Java calls made by the track threads once they have all ended.
  static std::vector<std::string> javaCallsAfterTrackPlays() {
    EXPECT_TRUE(VerinAudio::getInstance()->waitForTrackPlays(std::chrono::seconds(5)));
    return takeCalls();
  }

  const kri_test::FileUtilsScope fileUtils;  // goes after the folder
  const kri_test::TempDir dir{"kri-audio"};
  std::shared_ptr<brio::RecordingBackend> backend;
  brio::Scene* scene = nullptr;
};

}  // namespace audio_test

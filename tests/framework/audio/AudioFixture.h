// Shared set-up of the audio service tests: a temp resource folder with sound files and the audio table, the
// engine's recording backend in place of a sound device, the Java stand-in track player, and a running scene with
// a notification node so that fades run when frames are pumped on the test thread.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/jni/static_call.h"
#include "engine/media/audio_engine.h"
#include "engine/media/recording_backend.h"
#include "framework/audio/VerinAudio.h"
#include "framework/save/DataCoder.h"

namespace audio_test {

constexpr const char* kScript = "com/verinutils/lib/DesktopScript";

class AudioFixture : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kri-audio-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = std::string(pattern) + "/";
    savedPaths = brio::FileUtils::getInstance().getSearchPaths();
    brio::FileUtils::getInstance().addSearchPath(root, true);
    ASSERT_TRUE(brio::FileUtils::getInstance().createDirectory(root + "table"));
    ASSERT_TRUE(brio::FileUtils::getInstance().createDirectory(root + "audio"));
    backend = std::make_shared<brio::RecordingBackend>();
    brio::AudioEngine::getInstance().setBackend(backend);
    brio::AudioEngine::getInstance().setMusicVolume(1.f);
    brio::AudioEngine::getInstance().setEffectsVolume(1.f);
    scene = brio::Scene::create();
    brio::Director::getInstance().runWithScene(scene);
    brio::Director::getInstance().setNotificationNode(brio::Node::create());
    frame();
    takeJavaCalls();
  }

  void TearDown() override {
    VerinAudio* audio = VerinAudio::getInstance();
    EXPECT_TRUE(audio->waitForTrackPlays(std::chrono::seconds(5)));
    VerinAudio::destroyInstance();
    brio::AudioEngine::getInstance().end();
    brio::Director::resetForTests();
    brio::FileUtils::getInstance().setSearchPaths(savedPaths);
    brio::FileUtils::getInstance().removeDirectory(root);
  }

  // Writes the audio table (coded) and a sound file for every name listed.
  void writeTable(const std::string& json, const std::vector<std::string>& sounds) {
    DataCoder::getInstance()->writeStringToEncodeFile(root + VerinAudio::kTablePath, json);
    for (const std::string& sound : sounds) {
      ASSERT_TRUE(brio::FileUtils::getInstance().writeStringToFile("ID3", root + "audio/" + sound + ".mp3"));
    }
    brio::FileUtils::getInstance().purgeCachedEntries();
  }

  // The service with the table read.
  VerinAudio* loaded(const std::string& json, const std::vector<std::string>& sounds) {
    writeTable(json, sounds);
    VerinAudio* audio = VerinAudio::getInstance();
    audio->reloadAudioInfos();
    return audio;
  }

  std::string fullPath(const std::string& sound) const { return root + "audio/" + sound + ".mp3"; }

  static void frame(float dt = 0.1f) { brio::Director::getInstance().mainLoop(dt); }

  // Calls the Java stand-ins received since the last take, "Class.method(arg,arg)" each.
  static std::vector<std::string> takeJavaCalls() {
    std::istringstream text(brio::jni::callStaticString(kScript, "takeCalls", "()Ljava/lang/String;"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }

  // The Java calls made by the track threads once they have all ended.
  static std::vector<std::string> javaCallsAfterTrackPlays() {
    EXPECT_TRUE(VerinAudio::getInstance()->waitForTrackPlays(std::chrono::seconds(5)));
    return takeJavaCalls();
  }

  std::string root;
  std::vector<std::string> savedPaths;
  std::shared_ptr<brio::RecordingBackend> backend;
  brio::Scene* scene = nullptr;
};

}  // namespace audio_test

// Fixture of the button and key-focus tests: the UiTest scene (960 x 640 points, null renderer, frames stepped by
// hand), synthetic touches through the director's event dispatcher, solid frames for the three looks, the press
// sound "sound_btn_on" in an audio table over the engine's recording backend, and the class-wide button and
// package settings put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener_touch.h"
#include "engine/media/audio_engine.h"
#include "engine/media/recording_backend.h"
#include "framework/audio/VerinAudio.h"
#include "framework/save/CodedText.h"
#include "framework/save/DataCoder.h"
#include "framework/ui/KeyTargetsPackage.h"
#include "framework/ui/SpriteButton.h"
#include "support/file_bytes.h"

namespace ui_test {

// Frames of the looks: 40 x 20 normal, 44 x 22 pressed, 36 x 18 disabled.
constexpr const char* kNormalFrame = "btn_normal.png";
constexpr const char* kPressFrame = "btn_press.png";
constexpr const char* kDisabledFrame = "btn_disabled.png";
constexpr const char* kPressSound = "sound_btn_on";

class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    addFrame(kNormalFrame, 40, 20, [](int, int) { return brio::test::RGBA{200, 200, 200, 255}; });
    addFrame(kPressFrame, 44, 22, [](int, int) { return brio::test::RGBA{255, 255, 255, 255}; });
    addFrame(kDisabledFrame, 36, 18, [](int, int) { return brio::test::RGBA{90, 90, 90, 255}; });
    m_audio = std::make_shared<brio::RecordingBackend>();
    brio::AudioEngine::getInstance().setBackend(m_audio);
  }

  void TearDown() override {
    SpriteButton::setAllButtonsDefaultSound("");
    SpriteButton::setDefaultSmoothScalingEnabled(false);
    SpriteButton::setTitleDefaultConfig(nullptr);
    SpriteButton::setTitleDefaultNormalizedPosition(brio::Vec2());
    SpriteButton::setSelectedDefaultCallback(nullptr);
    SpriteButton::setMutexStatus(false);
    KeyTargetsPackage::setAutoManaged(true);
    KeyTargetsPackage::setOnPackagePauseCallback(nullptr);
    KeyTargetsPackage::setOnPackageResumeCallback(nullptr);
    UiTest::TearDown();
    VerinAudio::destroyInstance();
    brio::AudioEngine::getInstance().end();
  }

  // A button of the three looks with its bottom-left corner at corner, in the scene (entered), counting clicks.
  SpriteButton* addButton(const brio::Vec2& corner, int* clicks = nullptr) {
    SpriteButton* button = SpriteButton::create(kNormalFrame, kPressFrame, kDisabledFrame);
    EXPECT_NE(button, nullptr);
    place(button, corner, m_scene);
    if (clicks != nullptr) button->setCallback([clicks] { ++*clicks; });
    return button;
  }

  static void place(brio::Node* node, const brio::Vec2& corner, brio::Node* parent) {
    node->setAnchorPoint(brio::Vec2());
    node->setPosition(corner);
    parent->addChild(node);
  }

  // The audio table with the press sound, read.
  void loadPressSound() {
    m_dir.makeFolder("table");
    kri_test::writeFile(m_dir.file(VerinAudio::kTablePath),
                        CodedText::resource(R"({"sound_btn_on": {"res": "btn", "type": 2, "track": 0}})", true));
    m_dir.write("audio/btn.mp3", "ID3");
    brio::FileUtils::getInstance().purgeCachedEntries();
    VerinAudio::getInstance()->reloadAudioInfos();
  }
  size_t pressSoundsPlayed() const { return m_audio->callsOf("playEffect").size(); }

  // A swallowing listener under every button (fixed priority after the scene graph) that counts touches reaching it.
  int* addListenerBelow() {
    auto* listener = brio::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](brio::Touch*, brio::Event*) { return ++m_touchesBelow > 0; };
    brio::Director::getInstance().getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    return &m_touchesBelow;
  }

  // Touch phases at a scene point (the director takes window pixels, y down).
  static brio::Vec2 window(const brio::Vec2& point) {
    return brio::Vec2(point.x, brio::Director::getInstance().getFrameSize().height - point.y);
  }
  static void began(const brio::Vec2& point, int id = 1) {
    brio::Director::getInstance().dispatchTouchBegan(id, window(point));
  }
  static void moved(const brio::Vec2& point, int id = 1) {
    brio::Director::getInstance().dispatchTouchMoved(id, window(point));
  }
  static void ended(const brio::Vec2& point, int id = 1) {
    brio::Director::getInstance().dispatchTouchEnded(id, window(point));
  }
  static void tap(const brio::Vec2& point, int id = 1) {
    began(point, id);
    ended(point, id);
  }
  // One frame of 1/60 s: the action step that runs pending clicks.
  static void step() { kri_test::pumpFrames(1); }

  std::shared_ptr<brio::RecordingBackend> m_audio;
  int m_touchesBelow = 0;
};

}  // namespace ui_test

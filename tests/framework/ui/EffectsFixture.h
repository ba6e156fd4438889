// Shared by the particle and skeleton node tests: a small skeleton written for them, the files it is read from, and
// a fixture that gives a fresh resource root and empties the director, the texture cache and the particle nodes'
// texture keys afterwards.
//
// The "boxes" skeleton: a red 16 x 16 box on bone "body" at (0, 8) (it covers x -8 to 8, y 0 to 16), and a blue
// 16 x 16 box drawn over it on bone "arm" at (8, 16) (x 0 to 16, y 8 to 24); they overlap at x 0 to 8, y 8 to 16.
// Animations, in file order: "walk" (0.5 s; event "step" at 0.24 s, the arm moves 10 points right) and "idle"
// (1 s, nothing moves). Skins: "default" and "gold".
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../ResourceRootFixture.h"
#include "engine/core/director.h"
#include "engine/render/image.h"
#include "engine/render/render_fixture.h"
#include "engine/render/screen_capture.h"
#include "engine/render/texture_cache.h"
#include "framework/ui/ParticleNode.h"
#include "support/temp_dir.h"

namespace effects_test {

// The page: red at (0, 0), blue at (16, 0).
inline const char* kBoxesAtlas = R"(
boxes.png
size: 32,16
format: RGBA8888
filter: Nearest,Nearest
repeat: none
red
  rotate: false
  xy: 0, 0
  size: 16, 16
  orig: 16, 16
  offset: 0, 0
  index: -1
blue
  rotate: false
  xy: 16, 0
  size: 16, 16
  orig: 16, 16
  offset: 0, 0
  index: -1
)";

inline const char* kBoxesJson = R"({
  "skeleton": {"spine": "3.8.99", "width": 24, "height": 24},
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "y": 8},
    {"name": "arm", "parent": "body", "x": 8, "y": 8}
  ],
  "slots": [
    {"name": "body", "bone": "body", "attachment": "red"},
    {"name": "arm", "bone": "arm", "attachment": "blue"}
  ],
  "skins": {
    "default": {
      "body": {"red": {"width": 16, "height": 16}},
      "arm": {"blue": {"width": 16, "height": 16}}
    },
    "gold": {
      "arm": {"blue": {"width": 16, "height": 16}}
    }
  },
  "events": {"step": {"int": 1}},
  "animations": {
    "walk": {
      "bones": {"arm": {"translate": [{"time": 0}, {"time": 0.5, "x": 10}]}},
      "events": [{"time": 0.24, "name": "step"}]
    },
    "idle": {
      "bones": {"body": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 0}]}}
    }
  }
})";

// Writes <name>.json, <name>.atlas and the page boxes.png beside them into root.
inline void writeBoxes(const kri_test::TempDir& root, const std::string& name) {
  root.write(name + ".json", kBoxesJson);
  const std::string atlas = root.write(name + ".atlas", kBoxesAtlas);
  const brio::Image page = brio::test::makeImage(
      32, 16, [](int x, int) { return x < 16 ? brio::test::colors::kRed : brio::test::colors::kBlue; });
  ASSERT_TRUE(page.saveToFile(atlas.substr(0, atlas.rfind('/') + 1) + "boxes.png"));
}

// Keeps the frame drawn last as <KRI_SHOT_DIR>/<name>.png when that variable is set, for a person to look at.
inline void saveShot(const std::string& name, int width, int height) {
  const char* folder = std::getenv("KRI_SHOT_DIR");
  if (folder == nullptr || *folder == '\0') return;
  EXPECT_TRUE(brio::readFramebufferPixels(0, 0, width, height).saveToFile(std::string(folder) + "/" + name + ".png"));
}

// Logic tests: the null renderer, a fresh resource root; caches and class-wide keys emptied afterwards.
class EffectsTest : public ResourceRootFixture {
 protected:
  void SetUp() override {
    ResourceRootFixture::SetUp();
    brio::Director::resetForTests();
  }
  void TearDown() override {
    brio::Director::resetForTests();
    ParticleNode::clearAllKeysTexture();
    brio::TextureCache::destroyInstance();
  }
};

}  // namespace effects_test

// A small skeleton written for the tests: a body bone turned 90 degrees at (100, 50) with an arm 20 points along
// it, two slots, and animations whose poses are easy to compute by hand.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/skeleton/atlas.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/skeleton_json.h"

namespace brio::test {

// 64 x 32 page: "torso" 32 x 16 at the top left, "hand" 8 x 8 stored turned at (32, 0).
inline const char* kHeroAtlas = R"(
hero.png
size: 64,32
format: RGBA8888
filter: Linear,Linear
repeat: none
torso
  rotate: false
  xy: 0, 0
  size: 32, 16
  orig: 32, 16
  offset: 0, 0
  index: -1
hand
  rotate: true
  xy: 32, 0
  size: 8, 8
  orig: 8, 8
  offset: 0, 0
  index: -1
)";

// Animations:
//   wave (1 s): body rotates 0 -> 90 degrees, arm moves 0 -> 10 along x, both linear.
//   ease (2 s): arm rotates 0 -> 40 degrees on the bezier [0.2, 0, 0.6, 0.4].
//   walk (0.5 s): event "step" at 0.25 s, arm shows "fist" from 0.25 s, body moves 0 -> 10 along x.
//   idle (1 s): body held at its setup rotation.
//   blink (0.4 s): arm colour keyed half transparent, stepped.
inline const char* kHeroJson = R"({
  "skeleton": {"spine": "3.8.99", "width": 64, "height": 64},
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "x": 100, "y": 50, "rotation": 90},
    {"name": "arm", "parent": "body", "x": 20, "length": 10}
  ],
  "slots": [
    {"name": "body", "bone": "body", "attachment": "torso"},
    {"name": "arm", "bone": "arm", "attachment": "hand", "color": "ff8000ff"}
  ],
  "skins": {
    "default": {
      "body": {"torso": {"width": 32, "height": 16}},
      "arm": {
        "hand": {"x": 4, "width": 8, "height": 8},
        "fist": {"path": "hand", "width": 8, "height": 8, "rotation": 90}
      }
    },
    "gold": {
      "arm": {"hand": {"path": "hand", "width": 16, "height": 16}}
    }
  },
  "events": {"step": {"int": 1, "string": "left"}},
  "animations": {
    "wave": {
      "bones": {
        "body": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]},
        "arm": {"translate": [{"time": 0}, {"time": 1, "x": 10}]}
      }
    },
    "ease": {
      "bones": {
        "arm": {"rotate": [{"time": 0, "angle": 0, "curve": [0.2, 0, 0.6, 0.4]}, {"time": 2, "angle": 40}]}
      }
    },
    "walk": {
      "slots": {"arm": {"attachment": [{"time": 0.25, "name": "fist"}]}},
      "bones": {"body": {"translate": [{"time": 0}, {"time": 0.5, "x": 10}]}},
      "events": [{"time": 0.25, "name": "step", "string": "right"}]
    },
    "idle": {
      "bones": {"body": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 0}]}}
    },
    "blink": {
      "slots": {"arm": {"color": [{"time": 0, "color": "ffffff80", "curve": "stepped"}, {"time": 0.4, "color": "ffffffff"}]}}
    }
  }
})";

inline std::shared_ptr<const SkeletonData> loadHero(float scale = 1.f) {
  std::shared_ptr<const Atlas> atlas = Atlas::parse(kHeroAtlas);
  std::string error;
  auto data = SkeletonJson::read(kHeroJson, atlas, scale, &error);
  if (!data) throw std::runtime_error("fixture does not load: " + error);
  return data;
}

}  // namespace brio::test

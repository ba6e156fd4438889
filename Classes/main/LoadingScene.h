// The first scene of the program. This stand-in shows a plain dark layer in the design size; the loading steps
// (tables, player data, sprite sheets behind a progress bar, then the title scene) come with the real scene.
#pragma once

#include "engine/render/layer_color.h"

namespace brio {
class Scene;
}

class LoadingScene : public brio::LayerColor {
 public:
  // Background colour of the stand-in layer.
  static const brio::Color4B kBackgroundColor;

  // A new auto-released scene whose one child is a new LoadingScene layer.
  static brio::Scene* createScene();
  static LoadingScene* create();

  bool init() override;
};

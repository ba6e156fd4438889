// The first scene of the program. This stand-in shows the loading screen of the resource pack: the splash picture
// and the small logo from the sheet "img/kri_loading", a title from a text id in the current language, and a bar
// that fills over a few seconds. The loading steps (tables, player data, sprite sheets behind the bar, then the
// title scene) come with the real scene. Missing resources are logged and left out; the colour layer still shows.
//
// Threads: engine thread only.
#pragma once

#include "engine/render/layer_color.h"

namespace brio {
class ProgressTimer;
class Scene;
}  // namespace brio

class LoadingScene : public brio::LayerColor {
 public:
  // Background colour of the layer, behind the pictures.
  static const brio::Color4B kBackgroundColor;
  // The scene's own sheet (".plist" with a ".pvr.ccz" texture), loaded in init and dropped in onExit.
  static constexpr const char* kSheet = "img/kri_loading";
  // Text ids of the title and of the caption above the bar.
  static constexpr const char* kTitleTextId = "loading_title";
  static constexpr const char* kCaptionTextId = "loading_label";
  // Seconds the bar takes from 0 to 100 %.
  static constexpr float kFillSeconds = 3.f;

  // A new auto-released scene whose one child is a new LoadingScene layer.
  static brio::Scene* createScene();
  static LoadingScene* create();

  bool init() override;
  // Drops the sheet from the sprite-frame and texture caches.
  void onExit() override;
  // Advances the bar; dt in seconds.
  void update(float dt) override;

  // The bar (tests); null when its picture is missing.
  brio::ProgressTimer* getProgressBar() const { return m_bar; }

 private:
  void addSplash();
  void addTitle();
  void addProgressBar();

  brio::ProgressTimer* m_bar = nullptr;  // a child of the layer
  float m_elapsed = 0.f;
};

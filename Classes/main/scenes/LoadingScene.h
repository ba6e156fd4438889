// The first scene of the program. This stand-in shows the loading screen of the resource pack: the splash picture
// and the small logo from the sheet "img/kri_loading", a title from a text id in the current language, and a bar
// that fills over a few seconds. Once the bar is full it loads, in one frame, what the battle needs (the layout
// layer group, the audio, animation, purchase and game tables, the battle's sprite sheets, the player's saved
// state, the music volume, the purchase-result handler), makes sure the web clock has a time (a running request is
// awaited in 0.25 s polls; a failed one makes the local clock the web clock), and replaces itself with a scene
// holding the battle, which it starts, in the place of the title scene. The ads order, the widget defaults and the
// title scene come with the real scene. Missing resources are logged and left out; the colour layer still shows, and a
// missing table or layer leaves the battle without those rows.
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
  // The sprite sheets the battle draws from, loaded with the tables.
  static constexpr const char* kBattleSheets[] = {"img/kri_battle_signs", "img/kri_numbers", "img/kri_battle_fx",
                                                  "img/kri_battle_minigame", "img/kri_guide"};
  // Tag of the battle layer in its scene.
  static constexpr int kBattleTag = 2;
  static constexpr float kMusicVolume = 0.75f;
  static constexpr float kWebTimePoll = 0.25f;

  // A new auto-released scene whose one child is a new LoadingScene layer.
  static brio::Scene* createScene();
  static LoadingScene* create();

  bool init() override;
  // Drops the sheet from the sprite-frame and texture caches.
  void onExit() override;
  // Advances the bar; dt in seconds. The frame that fills it loads the game and goes to the battle.
  void update(float dt) override;
  // The loading steps, in their order, then the scene holding the battle in the place of this one.
  static void loadGame();
  static void goToBattle();
  // The web clock's time, then goToBattle().
  void checkWebTime();

  // The bar (tests); null when its picture is missing.
  brio::ProgressTimer* getProgressBar() const { return m_bar; }

 private:
  void addSplash();
  void addTitle();
  void addProgressBar();

  brio::ProgressTimer* m_bar = nullptr;  // a child of the layer
  float m_elapsed = 0.f;
  bool m_leaving = false;  // goToBattle() has run
};

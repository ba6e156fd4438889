// The battle scene: the one node that holds the whole battle. It is at once the engine layer at the battle's root,
// the tutorial plot and, through it, the battle logic. Eight layers hold the background, the battle objects, their
// decorations, the HUD bars, the windows and the tutorial; the background follows the current stage's "res"
// (one picture, or a back and a front picture "_1" and "_2") with a darkening night tint when the stage is a night
// stage. Made once a run and never replaced. Engine thread.
#pragma once

#include <array>
#include <string>

#include "engine/render/layer.h"
#include "main/battle/BattlePlot.h"

namespace brio {
class Scene;
class Sprite;
}  // namespace brio

class BattleScene : public brio::Layer, public BattlePlot {
 public:
  // Local z-orders of the eight layers.
  enum LayerZ : int {
    kBackground = 0,
    kObjects = 1,
    kObjectUI = 2,
    kBottomUI = 3,
    kWindow = 4,
    kSpare = 5,
    kTopUI = 6,
    kGuide = 10,
  };
  // Local z of the night tint on the object UI layer.
  static constexpr int kNightZ = 99999;
  static constexpr int kUpdatePriority = -2;

  // A new scene after init(), or null when init fails.
  static BattleScene* create();
  // The current scene (the last one made), or null.
  static BattleScene* getInstance() { return m_instance; }
  static void clearInstance() { m_instance = nullptr; }
  // A new engine scene holding a new battle scene.
  static brio::Scene* createScene();

  // The layer, the current-scene pointer, the main parts, and the update at priority -2.
  bool init() override;
  // The layers, then the battle logic (step 1), then the background and the HUD.
  void addMainParts();
  void initUILogicLayer();
  void addUIParts();
  // The background pictures and the night tint of the current stage.
  void checkToChangeBackground();
  // The night tint on or off (nothing when unchanged).
  void setNightEnabled(bool enabled);
  // Step 2 and the capture thread.
  void onEnter() override;
  // The capture thread stopped, the foreground offline check suppressed.
  void onExit() override;
  void update(float dt) override;
  // Step 3.
  void startGame();

  // The layer of a z-order above, or null.
  brio::Layer* getLayer(int z) const;
  bool isNightEnabled() const { return m_nightEnabled; }
  brio::Sprite* getBackgroundSprite() const { return m_backgroundSprite; }
  brio::Sprite* getForegroundSprite() const { return m_foregroundSprite; }
  brio::Sprite* getNightSprite() const { return m_nightSprite; }

  ~BattleScene() override;

 private:
  static BattleScene* m_instance;

  std::array<brio::Layer*, 8> m_layers{};  // in the order of LayerZ; children of the scene
  bool m_nightEnabled = false;
  brio::Sprite* m_nightSprite = nullptr;       // on the object UI layer while the night is on
  brio::Sprite* m_backgroundSprite = nullptr;  // on the background layer
  brio::Sprite* m_foregroundSprite = nullptr;  // on the object UI layer while the stage has a two-part background
};

/*
 * Builds the battle's scene graph and drives its logic from the engine's callbacks. Initialisation
 * makes a stack of layers, sets up the logic inherited by the scene, then adds the pictures and
 * the HUD supplied through a hook. The stage's resource name and night flag select the background,
 * an optional foreground and a tint over the objects. Entering and leaving the scene start and
 * stop the capture thread, and each frame update is passed on to the logic.
 */
#include "main/battle/BattleScene.h"

#include "engine/core/file_utils.h"
#include "engine/core/scene.h"
#include "engine/render/render_command.h"
#include "engine/render/sprite.h"
#include "framework/audio/VerinAudio.h"
#include "main/battle/BattleEnvironment.h"
#include "main/data/GlobalSettings.h"
#include "main/data/StageStaticInfo.h"

namespace {

constexpr unsigned kGlZero = 0;
constexpr unsigned kGlOneMinusSrcColor = 0x0301;
// Index k here belongs to m_layers[k], so both must keep the same length and order.
constexpr int kLayerZ[] = {BattleScene::kBackground, BattleScene::kObjects, BattleScene::kObjectUI,
                           BattleScene::kBottomUI,   BattleScene::kWindow,  BattleScene::kSpare,
                           BattleScene::kTopUI,      BattleScene::kGuide};

// The night colour of a stage picture.
brio::Color3B nightColourOf(const std::string& res) {
  if (res == "g_scene_4") return brio::Color3B(50, 50, 5);
  if (res == "g_scene_6") return brio::Color3B(60, 60, 10);
  if (res == "g_scene_8") return brio::Color3B(60, 60, 30);
  return brio::Color3B(50, 50, 10);
}

// A sprite pinned by its bottom-left corner to its parent's bottom-left corner.
brio::Sprite* pinnedSprite() {
  brio::Sprite* sprite = brio::Sprite::create();
  sprite->setAnchorPoint(brio::Vec2(0.f, 0.f));
  sprite->setNormalizedPosition(brio::Vec2(0.f, 0.f));
  return sprite;
}

// A missing file clears the texture, so the previous stage's picture does not stay on screen.
void showPicture(brio::Sprite* sprite, const std::string& path) {
  if (brio::FileUtils::getInstance().isFileExist(path)) {
    sprite->setTexture(path);
  } else {
    sprite->setTexture(static_cast<brio::Texture2D*>(nullptr));
  }
}

}  // namespace

BattleScene* BattleScene::m_instance = nullptr;

BattleScene* BattleScene::create() { return brio::createAutoreleased<BattleScene>(); }

brio::Scene* BattleScene::createScene() {
  brio::Scene* scene = brio::Scene::create();
  if (BattleScene* battle = create()) scene->addChild(battle);
  return scene;
}

// The shared pointers are cleared only while they still point here, so a battle created before
// this one is destroyed keeps its registration.
BattleScene::~BattleScene() {
  stopCaptureThread();
  if (m_instance == this) m_instance = nullptr;
  BattleEnvironment* context = BattleEnvironment::getInstance();
  if (context->scene == this) context->scene = nullptr;
}

bool BattleScene::init() {
  if (!brio::Layer::init()) return false;
  m_instance = this;
  VerinAudio::getInstance();
  addMainParts();
  scheduleUpdateWithPriority(kUpdatePriority);
  return true;
}

// The order matters: addUIParts dereferences layers made in the first step, and the background
// choice reads the environment's current stage.
void BattleScene::addMainParts() {
  initUILogicLayer();
  initLogic(this);
  addUIParts();
}

void BattleScene::initUILogicLayer() {
  for (std::size_t k = 0; k < m_layers.size(); ++k) {
    m_layers[k] = brio::Layer::create();
    addChild(m_layers[k], kLayerZ[k]);
  }
}

// Takes a z value, not an index; a z outside kLayerZ gives null, which the callers here do not
// expect.
brio::Layer* BattleScene::getLayer(int z) const {
  for (std::size_t k = 0; k < m_layers.size(); ++k) {
    if (kLayerZ[k] == z) return m_layers[k];
  }
  return nullptr;
}

void BattleScene::addUIParts() {
  m_backgroundSprite = pinnedSprite();
  getLayer(kBackground)->addChild(m_backgroundSprite);
  if (hooks().addHudParts) hooks().addHudParts(*this);
  checkToChangeBackground();
}

// With res "g_scene_4", an existing "background/g_scene_4_1.png" selects the two-picture form,
// with "_2" drawn in the object UI layer, in front of the objects. Otherwise
// "background/g_scene_4.png" is used alone and any old foreground is removed.
void BattleScene::checkToChangeBackground() {
  const StageStaticInfo* stage = environment != nullptr ? environment->currentStage : nullptr;
  const std::string res = stage != nullptr ? stage->res : std::string();
  const std::string back = "background/" + res + "_1.png";
  if (!res.empty() && brio::FileUtils::getInstance().isFileExist(back)) {
    showPicture(m_backgroundSprite, back);
    if (m_foregroundSprite == nullptr) {
      m_foregroundSprite = pinnedSprite();
      getLayer(kObjectUI)->addChild(m_foregroundSprite);
    }
    showPicture(m_foregroundSprite, "background/" + res + "_2.png");
  } else {
    showPicture(m_backgroundSprite, "background/" + res + ".png");
    if (m_foregroundSprite != nullptr) {
      m_foregroundSprite->removeFromParent();
      m_foregroundSprite = nullptr;
    }
  }
  setNightEnabled(stage != nullptr && stage->night);
}

void BattleScene::setNightEnabled(bool enabled) {
  if (enabled == m_nightEnabled) return;
  m_nightEnabled = enabled;
  if (!enabled) {
    m_nightSprite->removeFromParent();
    m_nightSprite = nullptr;
    return;
  }
  const StageStaticInfo* stage = environment != nullptr ? environment->currentStage : nullptr;
  m_nightSprite = brio::Sprite::create();
  m_nightSprite->setTextureRect(
      brio::Rect(0.f, 0.f, GlobalSettings::GS_SCREEN_WIDTH, GlobalSettings::GS_SCREEN_HEIGHT));
  m_nightSprite->setAnchorPoint(brio::Vec2(0.f, 0.f));
  m_nightSprite->setColor(nightColourOf(stage != nullptr ? stage->res : std::string()));
  // The blend leaves destination * (1 - source), so the colour is what gets taken away: (50, 50,
  // 10) keeps about 80% of red and green but 96% of blue, a bluish dusk.
  m_nightSprite->setBlendFunc(brio::BlendFunc{kGlZero, kGlOneMinusSrcColor});
  getLayer(kObjectUI)->addChild(m_nightSprite, kNightZ);
}

void BattleScene::onEnter() {
  brio::Layer::onEnter();
  step.goStep(BattleLogicStepEnum_OnEnterScene);
  startCaptureThread();
}

void BattleScene::onExit() {
  stopCaptureThread();
  if (environment != nullptr) environment->offlineCheckSuppressed = true;
  brio::Layer::onExit();
}

void BattleScene::update(float dt) {
  // Cleared before the logic runs, so plays recorded during this frame's logic are not wiped until
  // the next update.
  VerinAudio::getInstance()->clearOneFramePlayHistroy();
  updateLogic(dt);
}

void BattleScene::startGame() { step.goStep(BattleLogicStepEnum_OnEnterSceneFinished); }

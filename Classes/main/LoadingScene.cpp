/*
 * Builds the first scene around one coloured layer, which init sizes to the Director's visible
 * area.
 */
#include "main/LoadingScene.h"

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"

const brio::Color4B LoadingScene::kBackgroundColor(24, 32, 48, 255);

brio::Scene* LoadingScene::createScene() {
  brio::Scene* scene = brio::Scene::create();
  LoadingScene* layer = create();
  // Both objects are checked before they are joined, so the caller gets either null or a scene
  // that already holds its layer.
  if (scene == nullptr || layer == nullptr) return nullptr;
  scene->addChild(layer);
  return scene;
}

LoadingScene* LoadingScene::create() { return brio::createAutoreleased<LoadingScene>(); }

bool LoadingScene::init() {
  const brio::Size size = brio::Director::getInstance()->getVisibleSize();
  if (!initWithColor(kBackgroundColor, size.width, size.height)) return false;
  brio::logInfo("LoadingScene", "stand-in loading layer %.0f x %.0f", static_cast<double>(size.width),
                static_cast<double>(size.height));
  return true;
}

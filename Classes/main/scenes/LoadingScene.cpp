#include "main/scenes/LoadingScene.h"

#include <algorithm>
#include <string>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/render/label.h"
#include "engine/render/progress_timer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "framework/lang/LanguageManager.h"
#include "framework/util/GameUtils.h"

namespace {

constexpr const char* kTag = "LoadingScene";
constexpr const char* kTitleFont = "fonts/cfont_bx.ttf";
constexpr const char* kCaptionFont = "fonts/cfont_b.ttf";

// The sprite of a frame of the sheet; null (logged) when the frame is missing.
brio::Sprite* frameSprite(const char* name) {
  if (brio::SpriteFrameCache::getInstance().getSpriteFrameByName(name) == nullptr) {
    brio::log(brio::LogLevel::Warn, kTag, "sprite frame \"%s\" is missing", name);
    return nullptr;
  }
  return brio::Sprite::createWithSpriteFrameName(name);
}

// A label of the text id in the current language, white with a dark outline; null (logged) when the text or the
// font is missing.
brio::Label* textLabel(const char* textId, const char* font, float size) {
  const std::string text = LanguageManager::getInstance()->getStringByTextID(textId);
  if (text.empty()) {
    brio::log(brio::LogLevel::Warn, kTag, "text \"%s\" is missing", textId);
    return nullptr;
  }
  brio::Label* label = brio::Label::createWithTTF(text, font, size);
  if (label == nullptr) return nullptr;
  label->enableOutline(brio::Color4B(20, 24, 40, 255), 3);
  return label;
}

}  // namespace

const brio::Color4B LoadingScene::kBackgroundColor(24, 32, 48, 255);

brio::Scene* LoadingScene::createScene() {
  brio::Scene* scene = brio::Scene::create();
  LoadingScene* layer = create();
  if (scene == nullptr || layer == nullptr) return nullptr;
  scene->addChild(layer);
  return scene;
}

LoadingScene* LoadingScene::create() { return brio::createAutoreleased<LoadingScene>(); }

bool LoadingScene::init() {
  const brio::Size size = brio::Director::getInstance().getVisibleSize();
  if (!initWithColor(kBackgroundColor, size.width, size.height)) return false;
  GameUtils::addPVRToTextureCache(kSheet);
  addSplash();
  addTitle();
  addProgressBar();
  scheduleUpdate();
  brio::logInfo(kTag, "stand-in loading layer %.0f x %.0f, language \"%s\"", static_cast<double>(size.width),
                static_cast<double>(size.height), LanguageManager::getInstance()->getNowUseLanuage().c_str());
  return true;
}

void LoadingScene::addSplash() {
  if (brio::Sprite* splash = frameSprite("loading.png")) {
    splash->setNormalizedPosition(brio::Vec2(0.5f, 0.5f));
    addChild(splash);
  }
  if (brio::Sprite* logo = frameSprite("loading_mini_logo.png")) {
    logo->setAnchorPoint(brio::Vec2(1.f, 0.f));
    logo->setNormalizedPosition(brio::Vec2(1.f, 0.f));
    addChild(logo);
  }
}

void LoadingScene::addTitle() {
  if (brio::Label* title = textLabel(kTitleTextId, kTitleFont, 56.f)) {
    title->setNormalizedPosition(brio::Vec2(0.5f, 0.86f));
    addChild(title, 1);
  }
}

void LoadingScene::addProgressBar() {
  brio::Sprite* fill = frameSprite("loading_ui_bar.png");
  if (fill == nullptr) return;
  m_bar = brio::ProgressTimer::create(fill);
  if (m_bar == nullptr) return;
  m_bar->setType(brio::ProgressTimer::Type::Bar);
  m_bar->setMidpoint(brio::Vec2(0.f, 0.5f));
  m_bar->setBarChangeRate(brio::Vec2(1.f, 0.f));
  m_bar->setPercentage(0.f);
  m_bar->setNormalizedPosition(brio::Vec2(0.5f, 0.19f));
  addChild(m_bar);
  if (brio::Sprite* back = frameSprite("loading_ui_back.png")) {
    back->setNormalizedPosition(brio::Vec2(0.5f, 0.5f));
    m_bar->addChild(back, -1);
  }
  if (brio::Label* caption = textLabel(kCaptionTextId, kCaptionFont, 28.f)) {
    caption->setAnchorPoint(brio::Vec2(0.5f, 0.f));
    caption->setNormalizedPosition(brio::Vec2(0.5f, 1.35f));
    m_bar->addChild(caption, 1);
  }
}

void LoadingScene::update(float dt) {
  if (m_bar == nullptr) {
    unscheduleUpdate();
    return;
  }
  m_elapsed += dt;
  m_bar->setPercentage(std::min(100.f, m_elapsed / kFillSeconds * 100.f));
  if (m_bar->getPercentage() >= 100.f) unscheduleUpdate();
}

void LoadingScene::onExit() {
  brio::LayerColor::onExit();
  GameUtils::removePVRFromTextureCache(kSheet);
}

/*
 * Shows a loading screen, then loads the game and hands over to the battle. init() builds the
 * pictures and starts the frame updates; update() moves the bar by elapsed time, not by loading
 * progress, and when it is full stops itself, runs loadGame() and enters checkWebTime(). That last
 * step may wait for a running request or start one before goToBattle() replaces the scene.
 * m_leaving keeps the hand-over to a single attempt.
 */
#include "main/scenes/LoadingScene.h"

#include <algorithm>
#include <string>

#include "editor/layout/EditorJsonMapGroup.h"
#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/render/label.h"
#include "engine/render/progress_timer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"
#include "framework/audio/VerinAudio.h"
#include "framework/lang/LanguageManager.h"
#include "framework/platform/PurchaseManager.h"
#include "framework/resources/AnimLoader.h"
#include "framework/util/GameUtils.h"
#include "main/battle/BattleScene.h"
#include "main/battle/ObjectCreator.h"
#include "main/data/data.h"
#include "main/scenes/BattleServices.h"

namespace {

constexpr const char* kTag = "LoadingScene";
constexpr const char* kTitleFont = "fonts/cfont_bx.ttf";
constexpr const char* kCaptionFont = "fonts/cfont_b.ttf";

// The sprite of a frame of the sheet; null (logged) when the frame is missing.
brio::Sprite* frameSprite(const char* name) {
  // Looked up first so that a missing frame is logged by its name and no sprite is made from it;
  // the callers then leave that picture out.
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

// The tables the loading reads; a missing one loads empty.
constexpr const char* kTables[] = {
    VerinAudio::kTablePath,
    GameSettingStaticInfo::m_infoFilePath,
    EffectStaticInfo::m_infoFilePath,
    SkillStaticInfo::m_infoFilePath,
    BulletStaticInfo::m_infoFilePath,
    RoleStaticInfo::m_infoFilePath,
    StageStaticInfo::m_infoFilePath,
    TreasureStaticInfo::m_infoFilePath,
    RechargeStaticInfo::m_infoFilePath,
    ItemStaticInfo::m_infoFilePath,
    CaptureStaticInfo::m_infoFilePath,
    MixFormulaStaticInfo::m_infoFilePath,
    MixResultStaticInfo::m_infoFilePath,
    GiftBoxStaticInfo::m_infoFilePath,
    OpenFuntionStaticInfo::m_infoFilePath,
};
// The layout layers of the group that the game's templates and panels come from.
constexpr const char* kLayers[] = {"set_1", "set_2"};

// Only logs: the loading goes on whether or not a file is there.
void reportMissingTables() {
  for (const char* path : kTables) {
    if (!brio::FileUtils::getInstance().isFileExist(path)) {
      brio::log(brio::LogLevel::Warn, kTag, "table \"%s\" is missing: its rows stay empty", path);
    }
  }
}

void reportMissingLayers(const EditorJsonMapGroup& group) {
  for (const char* name : kLayers) {
    // The lookup's error state marks a layer the group does not have, so the group must have been
    // loaded before this runs.
    if (group.getLayerDataMap(name).hasError()) {
      brio::log(brio::LogLevel::Warn, kTag, "layout layer \"%s\" is missing: its templates and panels are left out",
                name);
    }
  }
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
  // Must come before the pictures are added, since frameSprite() finds their frames only in the
  // cache.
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
    // Anchor and position are both the bottom right corner, so the logo sits flush in it at any
    // screen size.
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
  // Without the fill picture the back and the caption are left out too, as they are children of
  // the bar. m_bar stays null, and update() still counts the time.
  if (fill == nullptr) return;
  m_bar = brio::ProgressTimer::create(fill);
  if (m_bar == nullptr) return;
  m_bar->setType(brio::ProgressTimer::Type::Bar);
  // The midpoint at x = 0 with a change rate of (1, 0) makes the bar grow from its left edge in
  // width only, at full height.
  m_bar->setMidpoint(brio::Vec2(0.f, 0.5f));
  m_bar->setBarChangeRate(brio::Vec2(1.f, 0.f));
  m_bar->setPercentage(0.f);
  m_bar->setNormalizedPosition(brio::Vec2(0.5f, 0.19f));
  addChild(m_bar);
  if (brio::Sprite* back = frameSprite("loading_ui_back.png")) {
    back->setNormalizedPosition(brio::Vec2(0.5f, 0.5f));
    // Order -1 draws the back behind the fill, although it is the fill's child.
    m_bar->addChild(back, -1);
  }
  if (brio::Label* caption = textLabel(kCaptionTextId, kCaptionFont, 28.f)) {
    caption->setAnchorPoint(brio::Vec2(0.5f, 0.f));
    // Measured in the bar's own size: 1.35 puts the caption's lower edge 35 % of the bar's height
    // above its top.
    caption->setNormalizedPosition(brio::Vec2(0.5f, 1.35f));
    m_bar->addChild(caption, 1);
  }
}

void LoadingScene::update(float dt) {
  m_elapsed += dt;
  // After 1.5 s of the 3 s the bar stands at 50. A frame ending at 3.2 s would give about 106.7,
  // which is cut to 100.
  if (m_bar != nullptr) m_bar->setPercentage(std::min(100.f, m_elapsed / kFillSeconds * 100.f));
  if (m_elapsed < kFillSeconds) return;
  // Stopped before the loading, because m_elapsed stays past the limit and each further frame
  // would load the game again.
  unscheduleUpdate();
  loadGame();
  checkWebTime();
}

void LoadingScene::checkWebTime() {
  GameUtils& utils = *GameUtils::getInstance();
  // A request is already under way, so no second one is started; the method calls itself again
  // after the poll time until the request has ended.
  if (utils.isInRefreshWebTime()) {
    scheduleOnce([this](float) { checkWebTime(); }, kWebTimePoll, "LS:WebTime");
    return;
  }
  const auto leave = [this] {
    // The flag is set before goToBattle() runs and is not cleared, so a later call does nothing,
    // even when no battle could be made.
    if (m_leaving) return;
    m_leaving = true;
    goToBattle();
  };
  if (utils.isSimpleClockAvailable()) {
    leave();
    return;
  }
  retain();  // until the answer, which the engine thread delivers
  utils.refreshWebTime(
      [this, leave](long long webTime) {
        // A time of 0 is the failed answer; the local clock then stands in, so the battle starts
        // without a connection too.
        if (webTime == 0) GameUtils::getInstance()->useLocalTimeInsteadOfWebTime();
        leave();
        // Balances the retain() above and comes last: once the scene has been replaced this may be
        // the final reference, and the layer must not be touched afterwards.
        release();
      },
      -1.f);
}

void LoadingScene::loadGame() {
  brio::logInfo(kTag, "loading the game");
  UserInfo& user = *UserInfo::getInstance();
  // The layout group comes before the tables because the role and bullet rows read their templates
  // from it.
  user.reloadEditorJsonMapGroup();
  reportMissingLayers(user.getEditorJsonMapGroup());
  reportMissingTables();
  VerinAudio::getInstance()->reloadAudioInfos();
  AnimLoader::reloadPublicAnimStaticInfos();
  PurchaseManager::getInstance()->reloadInfos();
  // The role and bullet rows take their collision shapes from their layout templates as they load.
  StaticInfoManager& tables = *StaticInfoManager::getInstance();
  // Has to be set before reloadAllStaticInfos(), which is when the rows ask for their shapes.
  tables.setCollideShapeMaker([](const VerinValueMap& map) { return ObjectCreator::createCollideShape(map); });
  tables.reloadAllStaticInfos();
  for (const char* sheet : kBattleSheets) GameUtils::addPVRToTextureCache(sheet);
  GlobalSettings::reloadFirstBigVersion();
  user.reloadUserInfo();
  VerinAudio& audio = *VerinAudio::getInstance();
  const UserValues& values = user.getUserValues();
  audio.setMusicMaxVolume(kMusicVolume);
  audio.setMusicVolume(kMusicVolume);
  // The saved flags are known only after reloadUserInfo(). Just a saved mute is applied; an
  // unmuted flag leaves the audio as it is.
  if (values.isMusicMuted()) audio.setMusicMute(true);
  if (values.isSoundMuted()) audio.setEffectsMute(true);
  PurchaseManager& purchases = *PurchaseManager::getInstance();
  // The goods exist only once reloadInfos() above has run. Those matching the conditions share one
  // handler, registered under each good's key.
  for (PurchaseInfo* good : purchases.getPurchaseInfosWithConditions(1, 0, 0)) {
    purchases.setPurchaseInfoPaymentFinishedStaticCallback(good->key, GlobalSettings::onPurchaseStaticCallback);
  }
  GlobalSettings::addGlobalListener();
}

void LoadingScene::goToBattle() {
  brio::Scene* scene = brio::Scene::create();
  BattleScene* battle = BattleServices::createBattleScene();
  // Either one missing ends the hand-over here, before replaceScene(), so the present scene keeps
  // running.
  if (scene == nullptr || battle == nullptr) {
    brio::log(brio::LogLevel::Error, kTag, "no battle to go to: the loading screen stays");
    return;
  }
  // The scene now holds the battle. The start below is scheduled on the battle itself, so its
  // plain pointer is used only while the battle is there to run its own timers.
  scene->addChild(battle, 0, kBattleTag);
  // Started on its first frame in the running scene, as the title scene starts it.
  battle->scheduleOnce([battle](float) { battle->startGame(); }, 0.f, "LS:StartBattle");
  brio::Director::getInstance().replaceScene(scene);
}

void LoadingScene::onExit() {
  // The base class leaves the scene first, and only then is the sheet dropped. The battle's sheets
  // loaded in loadGame() are not touched, as the next scene draws from them.
  brio::LayerColor::onExit();
  GameUtils::removePVRFromTextureCache(kSheet);
}

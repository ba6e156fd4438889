/*
 * Connects the application's life cycle to the game: the GL buffer sizes, the start of the loading
 * scene, and the switches to background and foreground. At launch the frame interval, HTTP
 * time-outs, global settings and resolution are set in turn before the first scene is made. Going
 * to the background stops frames and sound; coming back starts frames and music again.
 */
#include "framework/AppDelegate.h"

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/media/audio_engine.h"
#include "framework/HttpSender.h"
#include "framework/VerinGlobalSetting.h"
#include "main/BattleEnvironment.h"
#include "main/GlobalSettings.h"
#include "main/LoadingScene.h"

namespace {

constexpr const char* kTag = "AppDelegate";

}  // namespace

AppDelegate::~AppDelegate() { brio::AudioEngine::getInstance().end(); }

brio::GLContextAttrs AppDelegate::glContextAttrs() const {
  brio::GLContextAttrs attrs;
  attrs.redBits = 8;
  attrs.greenBits = 8;
  attrs.blueBits = 8;
  attrs.alphaBits = 8;
  attrs.depthBits = 24;
  attrs.stencilBits = 8;
  return attrs;
}

bool AppDelegate::applicationDidFinishLaunching() {
  // The host made the window (titled kWindowTitle) and the GL context before calling; nothing to create here.
  brio::Director* director = brio::Director::getInstance();
  director->setAnimationInterval(kFrameInterval);
  brio::logInfo(kTag, "frame interval %.6f s", static_cast<double>(kFrameInterval));
  HttpSender* http = HttpSender::getInstance();
  http->setTimeoutForConnect(kHttpTimeoutSeconds);
  http->setTimeoutForRead(kHttpTimeoutSeconds);
  brio::logInfo(kTag, "HTTP time-outs %d s", kHttpTimeoutSeconds);
  VerinGlobalSetting::gameInit();
  GlobalSettings::refreshResolution();
  brio::logInfo(kTag, "design resolution %.0f x %.0f", static_cast<double>(director->getWinSize().width),
                static_cast<double>(director->getWinSize().height));
  // Made last, so the scene is built with the design resolution already set.
  director->runWithScene(LoadingScene::createScene());
  brio::logInfo(kTag, "loading scene started");
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  brio::Director::getInstance()->stopAnimation();
  // Battle code hears of both switches under one event type; the second argument tells which way
  // it went.
  BattleEnvironment::getInstance()->dispatchBattleEvent(BattleEventType_EnterBackgroundOrForeground,
                                                        BattleEventOccur_EnterBackground, nullptr);
  brio::AudioEngine& audio = brio::AudioEngine::getInstance();
  // Effects are stopped for good, whereas music is only paused, so that
  // applicationWillEnterForeground can resume it.
  audio.stopAllEffects();
  audio.pauseMusic();
}

void AppDelegate::applicationWillEnterForeground() {
  brio::Director::getInstance()->startAnimation();
  BattleEnvironment::getInstance()->dispatchBattleEvent(BattleEventType_EnterBackgroundOrForeground,
                                                        BattleEventOccur_EnterForeground, nullptr);
  brio::AudioEngine::getInstance().resumeMusic();
}

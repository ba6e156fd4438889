/*
 * Starts the game when the host reports the launch, and pauses or resumes it around the
 * background. The launch sets process-wide services first (frame interval, HTTP time-outs, global
 * setup) and only then asks the game for its resolution and first scene, so that game code finds
 * them ready. The game is reached solely through the functions stored in m_game, each tested
 * before its call.
 */
#include "framework/app/AppDelegate.h"

#include <utility>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "framework/app/VerinGlobalSetting.h"
#include "framework/audio/VerinAudio.h"
#include "framework/net/HttpSender.h"

namespace {

constexpr const char* kTag = "AppDelegate";

}  // namespace

AppDelegate::AppDelegate(GameEntry game) : m_game(std::move(game)) {}

AppDelegate::~AppDelegate() { VerinAudio::getInstance()->endAudioEngine(); }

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
  brio::Director& director = brio::Director::getInstance();
  director.setAnimationInterval(kFrameInterval);
  brio::logInfo(kTag, "frame interval %.6f s", static_cast<double>(kFrameInterval));
  HttpSender* http = HttpSender::getInstance();
  http->setTimeoutForConnect(kHttpTimeoutSeconds);
  http->setTimeoutForRead(kHttpTimeoutSeconds);
  brio::logInfo(kTag, "HTTP time-outs %d s", kHttpTimeoutSeconds);
  VerinGlobalSetting::gameInit();
  if (m_game.refreshResolution) m_game.refreshResolution();
  brio::logInfo(kTag, "design resolution %.0f x %.0f", static_cast<double>(director.getWinSize().width),
                static_cast<double>(director.getWinSize().height));
  // A missing function and one that returns null end the same way: an error is logged, no scene
  // runs, and the launch still reports true.
  brio::Scene* first = m_game.createFirstScene ? m_game.createFirstScene() : nullptr;
  if (first == nullptr) {
    brio::log(brio::LogLevel::Error, kTag, "no first scene to run");
    return true;
  }
  director.runWithScene(first);
  brio::logInfo(kTag, "loading scene started");
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  brio::Director::getInstance().stopAnimation();
  // The battle hears of the switch after the frame loop has stopped and before the audio is
  // silenced; on the way back the loop starts again before the event goes out.
  if (m_game.battleEvent) m_game.battleEvent(kBattleEventEnterBackgroundOrForeground, kOccurEnterBackground);
  VerinAudio* audio = VerinAudio::getInstance();
  audio->stopEffects();
  audio->pauseMusic();
}

void AppDelegate::applicationWillEnterForeground() {
  brio::Director::getInstance().startAnimation();
  if (m_game.battleEvent) m_game.battleEvent(kBattleEventEnterBackgroundOrForeground, kOccurEnterForeground);
  VerinAudio::getInstance()->resumeMusic();
}

/*
 * Prepares the process for the first scene: random seed, image and label modes, search paths, then
 * the platform singletons. The search paths come first, so that the singletons are created with
 * the resource and language folders already in place. The path checks look at what is in the list
 * before adding, so they can be called repeatedly, as GameSettings and the table code's installed
 * check do.
 */
#include "framework/app/VerinGlobalSetting.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/render/label.h"
#include "framework/lang/LanguageManager.h"
#include "framework/platform/EventTracker.h"
#include "framework/platform/SDKManager.h"
#include "framework/platform/TableSearchPath.h"
#include "framework/util/GameUtils.h"

namespace {

constexpr const char* kTag = "VerinGlobalSetting";
constexpr const char* kResourcePath = "res";
constexpr const char* kLanguagePath = "res/lang_res";
constexpr const char* kLanguageMarker = "lang_exist";

}  // namespace

GameUtils* VerinGlobalSetting::gameInit() {
  srand48(static_cast<long>(std::time(nullptr)));
  brio::Image::setPVRImagesHavePremultipliedAlpha(true);
  // Must come before checkToAddLanguagePath: "/res/lang_res/" also contains "/res/", so with the
  // language folder added first this check would find its folder present and never add "res"
  // itself.
  checkToAddSearchPath();
  TableSearchPath::setCheck(&VerinGlobalSetting::checkToAddSearchPath);
  checkToAddLanguagePath();
  // Runs last of the path steps because it puts the current language's folder at the top, ahead of
  // the general folders appended before it.
  defaultInitLanguagePathAndLangSearchPath();
  brio::logInfo(kTag, "search paths set, language \"%s\"", LanguageManager::getInstance()->getNowUseLanuage().c_str());
  SDKManager::getInstance();
  brio::logInfo(kTag, "SDKManager ready");
  const EventTracker* tracker = EventTracker::getInstance();
  brio::logInfo(kTag, "EventTracker ready: day %d since install, %d active days", tracker->getDaysSinceInstall(),
                tracker->getDaysTotalActivity());
  GameUtils* utils = GameUtils::getInstance();
  brio::logInfo(kTag, "GameUtils ready");
  return utils;
}

bool VerinGlobalSetting::hasSearchPathFolder(const char* folder) {
  // The slashes make the match cover whole folder names: "res/lang_res" becomes "/res/lang_res/"
  // and matches both res and lang_res, while a path "myres" does not match res.
  const std::string wanted = std::string("/") + folder + "/";
  // Only what the program added counts: the resource root's own folders (a checkout under a folder named "res")
  // say nothing about whether the resource folder is in the list.
  for (const std::string& path : brio::FileUtils::getInstance().getOriginalSearchPaths()) {
    if (("/" + path + "/").find(wanted) != std::string::npos) return true;
  }
  return false;
}

void VerinGlobalSetting::checkToAddSearchPath() {
  if (!hasSearchPathFolder("res")) brio::FileUtils::getInstance().addSearchPath(kResourcePath);
}

void VerinGlobalSetting::checkToAddLanguagePath() {
  // The Windows debug layout ("../../Resources/res/lang_res") does not exist in this build.
  if (!hasSearchPathFolder("lang_res")) brio::FileUtils::getInstance().addSearchPath(kLanguagePath);
}

void VerinGlobalSetting::defaultInitLanguagePathAndLangSearchPath() {
  LanguageManager* languages = LanguageManager::getInstance();
  languages->checkToInsertNowLanguagePathToSearchPathTop(kLanguagePath, kLanguageMarker);
  // Sets the mode both ways, so a later call after a change from "ar" to another language turns it
  // off again.
  brio::Label::setRightToLeft(languages->getNowUseLanuage() == "ar");
}

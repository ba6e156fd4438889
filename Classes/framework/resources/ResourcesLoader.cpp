/*
 * Works through a queue of resources, one item per engine update, passing sprite sheets to
 * GameUtils and audio entries to an installed function. startLoad rewinds to the first item and
 * schedules updates; each update loads one item and moves the count and next-item pointer
 * together. An update that finds no next item stops the loader, tells its group and runs the
 * finish callback.
 */
#include "framework/resources/ResourcesLoader.h"

#include <utility>

#include "engine/core/ref.h"
#include "framework/resources/ResourcesLoaderGroup.h"
#include "framework/util/GameUtils.h"

namespace {

// Being local to the function, the preloader is constructed on first use, so other code can
// install it during program start whatever the initialisation order.
ResourcesLoader::AudioPreloader& audioPreloader() {
  static ResourcesLoader::AudioPreloader preloader;
  return preloader;
}

}  // namespace

void ResourcesLoader::setAudioPreloader(AudioPreloader preloader) { audioPreloader() = std::move(preloader); }

ResourcesLoader* ResourcesLoader::create() { return brio::createAutoreleased<ResourcesLoader>(); }

ResourcesLoader::~ResourcesLoader() = default;

bool ResourcesLoader::init() {
  if (!Node::init()) return false;
  nowLoadCount = 0;
  nextLoadConfig = nullptr;
  loaderGroup = nullptr;
  return true;
}

void ResourcesLoader::update(float) { _loadOne(); }

void ResourcesLoader::pushBackResourceConfig(const ResourcesConfig& config) {
  // The next item is kept by index: appending may move the list.
  const std::ptrdiff_t next = nextLoadConfig != nullptr ? nextLoadConfig - items.data() : -1;
  items.push_back(config);
  // With no next item the pointer stays null, and the appended item waits for another startLoad.
  if (next >= 0) nextLoadConfig = &items[static_cast<std::size_t>(next)];
}

void ResourcesLoader::pushBackPvrPlistGroup(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    pushBackResourceConfig(ResourcesConfig::spriteSheet(name + ".plist", name + ".pvr.ccz"));
  }
}

void ResourcesLoader::clearResourcesList() {
  stopLoad();
  items.clear();
  nowLoadCount = 0;
  nextLoadConfig = nullptr;
}

void ResourcesLoader::startLoad() {
  nowLoadCount = 0;
  nextLoadConfig = items.empty() ? nullptr : &items.front();
  unscheduleUpdate();
  if (onLoadStart) {
    // The callback runs from a copy, so it may replace the stored one while running.
    const Callback fn = onLoadStart;
    fn(this);
  }
  scheduleUpdate();
}

void ResourcesLoader::stopLoad() { unscheduleUpdate(); }

float ResourcesLoader::getLoadRate() const {
  if (items.empty()) return 1.f;
  return static_cast<float>(nowLoadCount) / static_cast<float>(items.size());
}

// Finishing takes an update of its own: three items need four updates, and the load rate is
// already 1.0 for one frame before the finish callback.
void ResourcesLoader::_loadOne() {
  if (nextLoadConfig == nullptr) {
    _finish();
    return;
  }
  _loadItem(*nextLoadConfig);
  ++nowLoadCount;
  const std::size_t next = static_cast<std::size_t>(nowLoadCount);
  nextLoadConfig = next < items.size() ? &items[next] : nullptr;
}

void ResourcesLoader::_finish() {
  // The group or the callback may drop the last owner of this loader.
  brio::RefPtr<ResourcesLoader> keepAlive(this);
  stopLoad();
  // The group goes first, so by the time this loader's own callback runs, the group may already
  // have started the next loader.
  if (loaderGroup != nullptr) loaderGroup->loadOne(true);
  if (onLoadFinish) {
    const Callback fn = onLoadFinish;
    fn(this);
  }
}

void ResourcesLoader::_loadItem(const ResourcesConfig& item) {
  switch (item.type) {
    case ResourcesConfig::kTypeSpriteSheet:
      if (item.texture.empty()) {
        GameUtils::addPVRToTextureCache(item.plist);
      } else {
        GameUtils::addImageToTextureCache(item.plist, item.texture);
      }
      break;
    case ResourcesConfig::kTypeAudio:
    case ResourcesConfig::kTypeAudioEntry:
      if (item.audioEntry != nullptr && audioPreloader()) audioPreloader()(*item.audioEntry);
      break;
    default: break;
  }
}

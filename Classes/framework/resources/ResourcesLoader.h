// A scene node that loads a queue of resources (sprite sheets, audio entries) one item per frame, so a loading
// screen can draw its progress between items. It must be in the running scene for its per-frame update to run.
//
// States: idle (created or stopped) -> loading (startLoad: one item per frame) -> finished (the frame after the
// last item: update stopped, group told, finish callback run) -> loading again only by another startLoad.
// Engine thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "framework/resources/ResourcesConfig.h"

class ResourcesLoaderGroup;
struct VerinAudioInfo;

class ResourcesLoader : public brio::Node {
 public:
  using Callback = std::function<void(ResourcesLoader* loader)>;
  // Loads one audio entry of the queue. The audio library installs it at program start (VerinAudio.cpp); this
  // library knows no audio header. Without one, audio items load nothing and still count.
  using AudioPreloader = std::function<void(VerinAudioInfo& entry)>;

  // Replaces the audio preloader of every loader (engine thread).
  static void setAudioPreloader(AudioPreloader preloader);

  // A new autoreleased loader, or null.
  static ResourcesLoader* create();
  ~ResourcesLoader() override;
  // Node init; nothing loaded, no next item, no group.
  bool init() override;
  // Loads the next item (called once per frame while loading).
  void update(float dt) override;

  // Appends a copy of the item.
  void pushBackResourceConfig(const ResourcesConfig& config);
  // For each name: a sprite sheet of name + ".plist" on name + ".pvr.ccz".
  void pushBackPvrPlistGroup(const std::vector<std::string>& names);
  // Stops loading (no finish callback) and empties the queue.
  void clearResourcesList();
  // From the first item again: calls the start callback, then loads one item per frame from the next frame on.
  void startLoad();
  // Stops the per-frame update.
  void stopLoad();

  int getResourcesCount() const { return static_cast<int>(items.size()); }
  int getNowLoadCount() const { return nowLoadCount; }
  // The next item to load, or null (valid until the queue changes).
  const ResourcesConfig* getNextLoadConfig() const { return nextLoadConfig; }
  // Items loaded / items queued; 1.0 for an empty queue.
  float getLoadRate() const;

  void setOnLoadStartCallback(const Callback& fn) { onLoadStart = fn; }
  void setOnLoadFinishCallback(const Callback& fn) { onLoadFinish = fn; }
  // The group that runs this loader (not owned), or null.
  void setLoaderGroup(ResourcesLoaderGroup* group) { loaderGroup = group; }
  ResourcesLoaderGroup* getLoaderGroup() const { return loaderGroup; }

 private:
  void _loadOne();
  void _finish();
  static void _loadItem(const ResourcesConfig& item);

  std::vector<ResourcesConfig> items;
  std::int32_t nowLoadCount = 0;
  const ResourcesConfig* nextLoadConfig = nullptr;
  ResourcesLoaderGroup* loaderGroup = nullptr;
  Callback onLoadStart;
  Callback onLoadFinish;
};

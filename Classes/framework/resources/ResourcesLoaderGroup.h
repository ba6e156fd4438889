// Runs several ResourcesLoaders one after another: the running loader is the group's only child, so the group
// must be in the running scene. Engine thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/ref.h"

class ResourcesLoader;

class ResourcesLoaderGroup : public brio::Node {
 public:
  using Callback = std::function<void()>;

  // A new autoreleased group, or null.
  static ResourcesLoaderGroup* create();
  // Releases every loader.
  ~ResourcesLoaderGroup() override;
  // Node init; no loader finished, none running.
  bool init() override;

  // Makes this the loader's group and keeps the loader (one reference) while listed; null is ignored.
  void pushBackLoader(ResourcesLoader* loader);
  // Stops loading and releases every loader.
  void clearLoaders();
  // From the first loader again.
  void startLoad();
  // Stops the running loader and removes the group's children.
  void stopLoad();
  // advance: the running loader finished. Starts the next loader, or stops and calls the finish callback after
  // the last one. The group stays alive through its callback.
  void loadOne(bool advance);

  int getLoadersCount() const { return static_cast<int>(loaders.size()); }
  int getNowLoadCount() const { return nowLoadCount; }
  ResourcesLoader* getNowLoader() const { return nowLoader; }
  // Loaders finished / loaders listed; 1.0 without loaders.
  float getLoadRate() const;
  void setOnLoadFinishCallback(const Callback& fn) { onLoadFinish = fn; }

 private:
  Callback onLoadFinish;
  std::vector<brio::RefPtr<ResourcesLoader>> loaders;
  std::int32_t nowLoadCount = 0;
  ResourcesLoader* nowLoader = nullptr;
};

/*
 * Chains loaders by making the current one the group's only child, so that it receives updates. A
 * loader that finishes calls loadOne(true), which counts it and starts the next, or runs the
 * finish callback after the last. The list holds the references; nowLoader only points into it.
 */
#include "framework/resources/ResourcesLoaderGroup.h"

#include "framework/resources/ResourcesLoader.h"

ResourcesLoaderGroup* ResourcesLoaderGroup::create() { return brio::createAutoreleased<ResourcesLoaderGroup>(); }

ResourcesLoaderGroup::~ResourcesLoaderGroup() {
  // Loaders may outlive the group, so their back pointer is cleared, unless another group has
  // taken them over since.
  for (const brio::RefPtr<ResourcesLoader>& loader : loaders) {
    if (loader->getLoaderGroup() == this) loader->setLoaderGroup(nullptr);
  }
}

bool ResourcesLoaderGroup::init() {
  if (!Node::init()) return false;
  nowLoadCount = 0;
  nowLoader = nullptr;
  return true;
}

void ResourcesLoaderGroup::pushBackLoader(ResourcesLoader* loader) {
  if (loader == nullptr) return;
  loader->setLoaderGroup(this);
  loaders.emplace_back(loader);
}

void ResourcesLoaderGroup::clearLoaders() {
  stopLoad();
  nowLoadCount = 0;
  for (const brio::RefPtr<ResourcesLoader>& loader : loaders) {
    if (loader->getLoaderGroup() == this) loader->setLoaderGroup(nullptr);
  }
  loaders.clear();
}

void ResourcesLoaderGroup::startLoad() {
  stopLoad();
  nowLoadCount = 0;
  // An empty list goes straight to the finish callback, within this call.
  loadOne(false);
}

void ResourcesLoaderGroup::stopLoad() {
  if (nowLoader != nullptr) {
    nowLoader->stopLoad();
    nowLoader = nullptr;
  }
  removeAllChildren();
}

void ResourcesLoaderGroup::loadOne(bool advance) {
  // The finish callback may drop the last owner of this group.
  brio::RefPtr<ResourcesLoaderGroup> keepAlive(this);
  if (advance) ++nowLoadCount;
  if (nowLoadCount < getLoadersCount()) {
    // Detaching the finished loader does not destroy it, because the list still holds a reference.
    removeAllChildren();
    nowLoader = loaders[static_cast<std::size_t>(nowLoadCount)].get();
    addChild(nowLoader);
    nowLoader->startLoad();
    return;
  }
  stopLoad();
  if (onLoadFinish) {
    const Callback fn = onLoadFinish;
    fn();
  }
}

float ResourcesLoaderGroup::getLoadRate() const {
  if (loaders.empty()) return 1.f;
  return static_cast<float>(nowLoadCount) / static_cast<float>(loaders.size());
}

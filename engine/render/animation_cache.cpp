/*
 * Keeps one reference per name in a map owned by an instance made on first use; destroying the
 * instance releases them, and the next getInstance() starts empty.
 */
#include "engine/render/animation_cache.h"

namespace brio {

namespace {
AnimationCache* g_instance = nullptr;
}

AnimationCache& AnimationCache::getInstance() {
  if (g_instance == nullptr) g_instance = new AnimationCache();
  return *g_instance;
}

void AnimationCache::destroyInstance() {
  delete g_instance;
  g_instance = nullptr;
}

AnimationCache::~AnimationCache() { removeAllAnimations(); }

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
  if (animation == nullptr) return;
  // Retained before the old entry's release, so adding the same animation again under its name
  // cannot free it.
  animation->retain();
  auto it = m_animations.find(name);
  if (it != m_animations.end()) {
    it->second->release();
    it->second = animation;
  } else {
    m_animations.emplace(name, animation);
  }
}

// Adds no reference: a caller that needs the animation past its removal must retain it.
Animation* AnimationCache::getAnimation(const std::string& name) const {
  auto it = m_animations.find(name);
  return it != m_animations.end() ? it->second : nullptr;
}

void AnimationCache::removeAnimation(const std::string& name) {
  auto it = m_animations.find(name);
  if (it == m_animations.end()) return;
  it->second->release();
  m_animations.erase(it);
}

void AnimationCache::removeAllAnimations() {
  // The map is emptied before the releases, so a destructor that calls back into the cache finds
  // no dying entries.
  auto animations = std::move(m_animations);
  m_animations.clear();
  for (auto& entry : animations) entry.second->release();
}

}  // namespace brio

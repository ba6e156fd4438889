// The process-wide cache of animations by name (the game's shared frame animations).
#pragma once

#include <string>
#include <unordered_map>

#include "engine/render/animation.h"

namespace brio {

// Engine thread only. Retains each animation.
class AnimationCache {
 public:
  static AnimationCache& getInstance();
  static void destroyInstance();

  // Stores (retains) animation under name, replacing (releasing) an earlier one; null is ignored.
  void addAnimation(Animation* animation, const std::string& name);
  // Null when absent.
  Animation* getAnimation(const std::string& name) const;
  void removeAnimation(const std::string& name);
  void removeAllAnimations();
  size_t size() const { return m_animations.size(); }

  AnimationCache(const AnimationCache&) = delete;
  AnimationCache& operator=(const AnimationCache&) = delete;

 private:
  AnimationCache() = default;
  ~AnimationCache();

  std::unordered_map<std::string, Animation*> m_animations;
};

}  // namespace brio

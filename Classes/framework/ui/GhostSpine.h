// A box of a given size and anchor point holding at most one skeleton node (SpineNode), whose origin sits on the
// box's anchor point. In ghost mode the skeleton is drawn every frame into a render texture of the box's size,
// which is shown instead of the skeleton: fading the node then fades the skeleton as one flat image, without its
// overlapping parts showing through each other.
//
// States: empty (no skeleton), normal (the skeleton shows in the box), ghost (the skeleton is hidden and drawn
// into the render texture each frame). loadSpine() swaps the skeleton and keeps the mode; setGhostEnabled()
// switches the mode. The render texture exists only in ghost mode with a skeleton, and is made anew when the size
// changes. Engine thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/mat4.h"
#include "engine/core/node.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "framework/ui/SpineNode.h"

class GhostSpine : public brio::Node {
 public:
  // An empty box (no skeleton); autoreleased, null when init fails.
  static GhostSpine* create();
  // A box holding the skeleton files of name at natural size, in ghost mode when ghost is true. A skeleton that
  // cannot be made leaves the box empty (the runtime logs why).
  static GhostSpine* create(const std::string& name, const brio::Size& size, const brio::Vec2& anchor, bool ghost);

  bool init() override;
  void setAnchorPoint(const brio::Vec2& anchor) override;
  void setContentSize(const brio::Size& size) override;

  // Replaces the skeleton by the one of name (name + ".json" and ".atlas") at scale, then gives the box size and
  // anchor; an empty name leaves the box empty. The mode stays as it was.
  void loadSpine(const std::string& name, const brio::Size& size, const brio::Vec2& anchor, float scale);

  void setGhostEnabled(bool enabled);
  bool isGhostEnabled() const { return m_ghostEnabled; }
  // Draws the skeleton into the render texture every frame again while ghost mode is on.
  void resumeUpdateGhost();
  // One frame of ghost mode: the skeleton drawn into the render texture, cleared to transparent first.
  virtual void updateGhost(float seconds);

  // The render texture's sprite; null outside ghost mode.
  brio::Sprite* getSprite() const { return m_sprite; }
  // The skeleton; null when the box is empty.
  SpineNode* getSpineNode() const { return m_spineNode; }
  // The skeleton's base name; without a skeleton, the box's own (empty) name.
  std::string getFileName() const { return m_spineNode != nullptr ? m_spineNode->getFileName() : m_fileName; }

  // Track operations of the skeleton; each does nothing while the box is empty.
  void setAnimation(int track, const std::string& name, bool loop);
  void addAnimation(int track, const std::string& name, bool loop, float delay);
  void setMix(const std::string& from, const std::string& to, float duration);
  void clearTrack(int track);
  void clearTracks();

 private:
  void _removeRenderTexture();
  void _makeRenderTexture(const brio::Size& size);
  void _placeRenderTexture(const brio::Vec2& anchor);

  bool m_ghostEnabled = false;
  // The transform the skeleton is drawn into the texture with: texture pixels are the box's points.
  brio::Mat4 m_transform;
  brio::Sprite* m_sprite = nullptr;                // child of m_renderTexture
  SpineNode* m_spineNode = nullptr;                // child of m_holder
  brio::Node* m_holder = nullptr;                  // child, the box's size
  brio::RenderTexture* m_renderTexture = nullptr;  // child while in ghost mode with a skeleton
  std::string m_fileName;
  // What changed since the last ghost frame, passed to the skeleton's draw (the transform and the size after a
  // change of size or anchor, nothing after a frame).
  uint32_t m_drawFlags = kChangedFlags;

  static constexpr uint32_t kChangedFlags = 3;
};

/*
 * Shows a skeleton either directly, through a holder node, or as a picture redrawn by a timer into
 * a render texture. Loading, resizing and switching the mode all end in setContentSize(), which
 * makes the texture once ghost mode and a skeleton are both present. The timer may keep running
 * without either object, as updateGhost() then does nothing. Pointers to children are cleared
 * before the child is removed, so no method can reach a released node.
 */
#include "framework/ui/GhostSpine.h"

#include <GLES2/gl2.h>

#include "engine/core/director.h"

namespace {

// One key for schedule, isScheduled and unschedule; with differing keys the timer could be doubled
// or never stopped.
constexpr const char* kUpdateGhostKey = "GhostSpine::updateGhost";

}  // namespace

GhostSpine* GhostSpine::create() {
  auto* node = new GhostSpine();
  if (!node->init()) {
    delete node;
    return nullptr;
  }
  node->autorelease();
  return node;
}

GhostSpine* GhostSpine::create(const std::string& name, const brio::Size& size, const brio::Vec2& anchor, bool ghost) {
  GhostSpine* node = create();
  if (node == nullptr) return nullptr;
  node->loadSpine(name, size, anchor, 1.f);
  if (ghost) node->setGhostEnabled(true);
  return node;
}

bool GhostSpine::init() {
  m_sprite = nullptr;
  m_spineNode = nullptr;
  m_holder = nullptr;
  m_renderTexture = nullptr;
  m_ghostEnabled = false;
  m_drawFlags = kChangedFlags;
  if (!Node::init()) return false;
  // The director visits the scene from the identity transform.
  m_transform = brio::Mat4::identity();
  // Made only after Node::init() succeeds; setContentSize() accepts a null holder until then.
  m_holder = brio::Node::create();
  m_holder->setContentSize(getContentSize());
  addChild(m_holder);
  setCascadeOpacityEnabled(true);
  m_holder->setCascadeOpacityEnabled(true);
  return true;
}

void GhostSpine::loadSpine(const std::string& name, const brio::Size& size, const brio::Vec2& anchor, float scale) {
  if (m_spineNode != nullptr) {
    SpineNode* old = m_spineNode;
    m_spineNode = nullptr;
    old->removeFromParent();
  }
  if (name.empty()) {
    _removeRenderTexture();
    setContentSize(size);
    setAnchorPoint(anchor);
    return;
  }
  m_spineNode = SpineNode::create(name, scale);
  if (m_spineNode != nullptr) {
    m_holder->addChild(m_spineNode);
  } else {
    // The texture would go on showing the skeleton that was dropped.
    _removeRenderTexture();
  }
  setContentSize(size);
  setAnchorPoint(anchor);
  // Applies the kept mode to the new skeleton: hides it in ghost mode and makes the texture if
  // none was left to reuse.
  setGhostEnabled(m_ghostEnabled);
}

void GhostSpine::setGhostEnabled(bool enabled) {
  m_ghostEnabled = enabled;
  // In ghost mode the fade must reach the picture only through the texture; cascading into the
  // skeleton as well would apply it twice.
  m_holder->setCascadeOpacityEnabled(!enabled);
  if (m_spineNode != nullptr) m_spineNode->setVisible(!enabled);
  if (enabled) {
    // The size is unchanged, but this call makes the texture when there is none and keeps an
    // existing one.
    setContentSize(getContentSize());
    resumeUpdateGhost();
    return;
  }
  _removeRenderTexture();
  unschedule(kUpdateGhostKey);
}

void GhostSpine::resumeUpdateGhost() {
  if (!m_ghostEnabled || isScheduled(kUpdateGhostKey)) return;
  // A timer: it runs after the frame's updates, so the texture shows the pose of this frame.
  schedule([this](float dt) { updateGhost(dt); }, 0.f, kUpdateGhostKey);
}

void GhostSpine::updateGhost(float) {
  if (m_spineNode == nullptr || m_renderTexture == nullptr) return;
  m_renderTexture->beginWithClear(0.f, 0.f, 0.f, 0.f);
  m_spineNode->visitForced(brio::Director::getInstance().getRenderer(), m_transform, m_drawFlags);
  m_renderTexture->end();
  m_drawFlags = 0;
}

void GhostSpine::setContentSize(const brio::Size& size) {
  // Read before the base class overwrites it, since the comparison below needs the former size.
  const brio::Size old = getContentSize();
  Node::setContentSize(size);
  if (m_holder != nullptr) m_holder->setContentSize(size);
  if (m_spineNode == nullptr || !m_ghostEnabled) return;
  if (m_renderTexture != nullptr) {
    if (size == old) return;
    _removeRenderTexture();
  }
  _makeRenderTexture(size);
}

void GhostSpine::setAnchorPoint(const brio::Vec2& anchor) {
  const brio::Vec2 old = getAnchorPoint();
  Node::setAnchorPoint(anchor);
  if (m_spineNode != nullptr) m_spineNode->setNormalizedPosition(anchor);
  if (anchor != old && m_ghostEnabled && m_renderTexture != nullptr) {
    // The skeleton has moved inside the box, so the next ghost frame must be drawn with the change
    // flags set again.
    m_drawFlags = kChangedFlags;
    _placeRenderTexture(anchor);
  }
}

void GhostSpine::_makeRenderTexture(const brio::Size& size) {
  m_drawFlags = kChangedFlags;
  // Pixel sizes are cut to whole numbers: a box 100.7 wide gets 100 pixels, while the node below
  // keeps 100.7.
  m_renderTexture = brio::RenderTexture::create(int(size.width), int(size.height));
  if (m_renderTexture == nullptr) return;
  m_renderTexture->setContentSize(size);
  m_renderTexture->setCascadeOpacityEnabled(true);
  m_sprite = m_renderTexture->getSprite();
  // The texture holds premultiplied pixels: this is source-alpha blending of the picture as drawn.
  m_sprite->setBlendFunc(brio::BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA});
  if (m_sprite->getTexture() != nullptr) m_sprite->getTexture()->setAntiAliasTexParameters();
  _placeRenderTexture(getAnchorPoint());
  addChild(m_renderTexture);
}

void GhostSpine::_placeRenderTexture(const brio::Vec2& anchor) {
  // With equal anchor and position, a child of its parent's size covers it exactly: at 0.5, a
  // 100-wide child sits at 50 and starts at 0.
  for (brio::Node* node : {static_cast<brio::Node*>(m_renderTexture), static_cast<brio::Node*>(m_sprite)}) {
    node->setAnchorPoint(anchor);
    node->setNormalizedPosition(anchor);
  }
}

void GhostSpine::_removeRenderTexture() {
  if (m_renderTexture == nullptr) return;
  brio::RenderTexture* old = m_renderTexture;
  m_renderTexture = nullptr;
  m_sprite = nullptr;
  old->removeFromParent();
}

// Track calls go straight to the current skeleton and are not remembered, so they must be repeated
// after loadSpine().
void GhostSpine::setAnimation(int track, const std::string& name, bool loop) {
  if (m_spineNode != nullptr) m_spineNode->setAnimation(track, name, loop);
}

void GhostSpine::addAnimation(int track, const std::string& name, bool loop, float delay) {
  if (m_spineNode != nullptr) m_spineNode->addAnimation(track, name, loop, delay);
}

void GhostSpine::setMix(const std::string& from, const std::string& to, float duration) {
  if (m_spineNode != nullptr) m_spineNode->setMix(from, to, duration);
}

void GhostSpine::clearTrack(int track) {
  if (m_spineNode != nullptr) m_spineNode->clearTrack(track);
}

void GhostSpine::clearTracks() {
  if (m_spineNode != nullptr) m_spineNode->clearTracks();
}

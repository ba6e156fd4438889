// A layout panel that covers exactly the part of a target layer that lies inside the visible window, so that what
// sits in it (usually on its centre holder) stays on screen whatever the layer's size and position. Meant to be a
// child of the target layer. Not used by the game.
#pragma once

#include "engine/core/node.h"
#include "engine/ui/layout.h"

// Engine thread only. Anchor point (0, 0); placed in the target layer's space. The panel does not follow a layer
// that moves later: set the target again.
class LayerLayoutInWindow : public brio::Layout {
 public:
  // Autoreleased; null on failure.
  static LayerLayoutInWindow* create();
  static LayerLayoutInWindow* create(brio::Node* targetLayer);
  bool init() override { return init(nullptr); }
  virtual bool init(brio::Node* targetLayer);

  // Covers the part of layer inside the window (an empty panel when none is); null only forgets the target. The
  // layer is not retained.
  void setTargetLayer(brio::Node* layer);
  brio::Node* getTargetLayer() const { return m_targetLayer; }
  // A plain node at the panel's centre, made on the first call; it follows later targets.
  brio::Node* getCenterHolder();
  // A solid green background of opacity 100, or none.
  void showDebugMask(bool show);

 private:
  brio::Node* m_targetLayer = nullptr;   // not retained
  brio::Node* m_centerHolder = nullptr;  // child
};

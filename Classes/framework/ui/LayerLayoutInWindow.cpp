/*
 * Computes the overlap of the window and a layer in the layer's own coordinates and gives that
 * rectangle to the panel. The work is done once per call to set the target, and a centre node,
 * created on demand, is moved along with each new rectangle.
 */
#include "framework/ui/LayerLayoutInWindow.h"

#include <algorithm>

#include "engine/core/director.h"

LayerLayoutInWindow* LayerLayoutInWindow::create() { return create(nullptr); }

LayerLayoutInWindow* LayerLayoutInWindow::create(brio::Node* targetLayer) {
  auto* panel = new LayerLayoutInWindow();
  if (panel->init(targetLayer)) {
    panel->autorelease();
    return panel;
  }
  // Not yet autoreleased here, so a failed panel is deleted directly.
  delete panel;
  return nullptr;
}

bool LayerLayoutInWindow::init(brio::Node* targetLayer) {
  if (!brio::Layout::init()) return false;
  setTargetLayer(targetLayer);
  return true;
}

// The window in the layer's space overlapped with the layer's own rectangle; no overlap leaves an empty panel at
// the overlap's corner.
void LayerLayoutInWindow::setTargetLayer(brio::Node* layer) {
  m_targetLayer = layer;
  // The panel keeps its last position and size.
  if (layer == nullptr) return;
  const brio::Vec2 windowOrigin = layer->convertToNodeSpace(brio::Vec2());
  const brio::Size windowSize = brio::Director::getInstance().getVisibleSize();
  const brio::Size& layerSize = layer->getContentSize();
  // With the window's corner at (100, 0) in the layer, a 400 by 300 window and a 450 by 300 layer,
  // left is 100 and right is min(500, 450), so the panel is 350 wide.
  const float left = std::max(windowOrigin.x, 0.f);
  const float bottom = std::max(windowOrigin.y, 0.f);
  const float right = std::min(windowOrigin.x + windowSize.width, layerSize.width);
  const float top = std::min(windowOrigin.y + windowSize.height, layerSize.height);
  setPosition(left, bottom);
  setContentSize(brio::Size(std::max(right - left, 0.f), std::max(top - bottom, 0.f)));
  // Uses the size set just above, so it must come after setContentSize.
  if (m_centerHolder != nullptr)
    m_centerHolder->setPosition(getContentSize().width / 2.f, getContentSize().height / 2.f);
}

brio::Node* LayerLayoutInWindow::getCenterHolder() {
  if (m_centerHolder == nullptr) {
    m_centerHolder = brio::Node::create();
    m_centerHolder->setPosition(getContentSize().width / 2.f, getContentSize().height / 2.f);
    addChild(m_centerHolder);
  }
  return m_centerHolder;
}

void LayerLayoutInWindow::showDebugMask(bool show) {
  if (!show) {
    setBackGroundColorType(BackGroundColorType::None);
    return;
  }
  setBackGroundColorType(BackGroundColorType::Solid);
  setBackGroundColor(brio::Color3B(0, 255, 0));
  setBackGroundColorOpacity(100);
}

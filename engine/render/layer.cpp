#include "engine/render/layer.h"

#include "engine/core/director.h"

namespace brio {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
  if (!Node::init()) return false;
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setContentSize(Director::getInstance()->getVisibleSize());
  return true;
}

}  // namespace brio

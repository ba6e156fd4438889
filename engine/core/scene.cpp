/*
 * Sizes a node to the director's visible area; a scene does this in init(), once the base node's
 * init has succeeded.
 */
#include "engine/core/scene.h"

#include "engine/core/director.h"

namespace brio {

void setFullScreen(Node& node) {
  node.setIgnoreAnchorPointForPosition(true);
  node.setAnchorPoint(Vec2(0.5f, 0.5f));
  node.setContentSize(Director::getInstance().getVisibleSize());
}

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
  if (!Node::init()) return false;
  setFullScreen(*this);
  return true;
}

}  // namespace brio

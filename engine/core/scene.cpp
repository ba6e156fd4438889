#include "engine/core/scene.h"

#include "engine/core/director.h"

namespace brio {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
  if (!Node::init()) return false;
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setContentSize(Director::getInstance()->getVisibleSize());
  return true;
}

}  // namespace brio

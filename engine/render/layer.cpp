/*
 * Creation goes through createAutoreleased, and init sizes the node with setFullScreen.
 */
#include "engine/render/layer.h"

#include "engine/core/scene.h"

namespace brio {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
  if (!Node::init()) return false;
  setFullScreen(*this);
  return true;
}

}  // namespace brio

/*
 * Calls the GameUtils queue check on each visit; utils stays null until init succeeds, and a visit
 * before then does nothing.
 */
#include "framework/util/EngineThreadNode.h"

#include "framework/util/GameUtils.h"

EngineThreadNode* EngineThreadNode::create() { return brio::createAutoreleased<EngineThreadNode>(); }

bool EngineThreadNode::init() {
  const bool ok = Node::init();
  if (ok) {
    setTag(kTag);
    utils = GameUtils::getInstance();
  }
  return ok;
}

void EngineThreadNode::visit(brio::Renderer*, const brio::Mat4&, uint32_t) {
  if (utils != nullptr) utils->_checkOnceEngineThread();
}

/*
 * Collects the world quads of a whole sprite subtree into one list and submits it as a single
 * command. visit walks the tree itself through collect, so it does not call the sprites' own draw.
 * The texture is retained from init to destruction and decides which nodes take part.
 */
#include "engine/render/sprite_batch_node.h"

#include "engine/core/log.h"
#include "engine/core/renderer.h"
#include "engine/render/texture_cache.h"

namespace brio {

namespace {
constexpr const char* kTag = "SpriteBatchNode";
}  // namespace

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, int capacity) {
  auto* batch = new SpriteBatchNode();
  if (batch->initWithTexture(texture, capacity)) {
    batch->autorelease();
    return batch;
  }
  delete batch;
  return nullptr;
}

SpriteBatchNode* SpriteBatchNode::create(const std::string& filename, int capacity) {
  Texture2D* texture = TextureCache::getInstance().addImage(filename);
  return texture != nullptr ? createWithTexture(texture, capacity) : nullptr;
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, int capacity) {
  if (texture == nullptr || !Node::init()) return false;
  texture->retain();
  m_texture = texture;
  m_blend = texture->hasPremultipliedAlpha() ? BlendFunc::kAlphaPremultiplied : BlendFunc::kAlphaNonPremultiplied;
  if (capacity > 0) m_quads.reserve(std::size_t(capacity));
  return true;
}

SpriteBatchNode::~SpriteBatchNode() {
  if (m_texture != nullptr) m_texture->release();
}

bool SpriteBatchNode::accepts(const Node* child) const {
  const auto* sprite = dynamic_cast<const Sprite*>(child);
  return sprite != nullptr && sprite->getTexture() == m_texture;
}

void SpriteBatchNode::addChild(Node* child, int localZOrder) {
  if (child != nullptr && !accepts(child)) {
    log(LogLevel::Error, kTag, "addChild: only sprites of the batch's texture can be batched");
    return;
  }
  Node::addChild(child, localZOrder);
}

void SpriteBatchNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  if (!isVisible()) return;
  const Mat4 transform = parentTransform * getNodeToParentTransform();
  m_quads.clear();
  for (Node* child : getChildren()) collect(child, transform);
  if (m_quads.empty()) return;
  // The pointer is taken only after collecting is finished, since push_back may move the storage.
  m_command.init(getGlobalZOrder(), m_texture->getName(), nullptr, m_blend, m_quads.data(), int(m_quads.size()));
  renderer->addCommand(&m_command);
}

// Appends a sprite's world quad and those of its batchable children, in draw order.
void SpriteBatchNode::collect(Node* node, const Mat4& parentTransform) {
  // Checked again although addChild refuses other nodes: grandchildren never pass through it, and
  // a sprite may change its texture after being added. A refused or invisible node drops its whole
  // subtree.
  if (!node->isVisible() || !accepts(node)) return;
  const auto* sprite = static_cast<const Sprite*>(node);
  const Mat4 transform = parentTransform * node->getNodeToParentTransform();
  const std::vector<Node*>& children = node->getChildren();
  std::size_t i = 0;
  // Stops at the first child with a z of 0 or more, which relies on the children being sorted by
  // local z: with z -2, -1, 0, 3 the first two go before the sprite and the rest after.
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collect(children[i], transform);
  const Rect& rect = sprite->getTextureRect();
  // An empty rect adds no quad, but the children still get theirs.
  if (rect.size.width > 0.f && rect.size.height > 0.f) {
    const Quad& local = sprite->getQuad();
    m_quads.push_back(transformQuad(transform, local));
  }
  for (; i < children.size(); ++i) collect(children[i], transform);
}

}  // namespace brio

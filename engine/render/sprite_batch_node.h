// A node that draws all its Sprite descendants, which share its one texture, as one quad list: one command and,
// with one blend function, one draw call, whatever else is drawn in between.
#pragma once

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/render/render_command.h"
#include "engine/render/sprite.h"
#include "engine/render/texture2d.h"

namespace brio {

// Engine thread only. Children must be Sprites of the batch's texture (others are refused, logged); their own
// children are batched too when they are such Sprites and skipped otherwise. Sprites are drawn in the usual order
// (local z, then arrival; negative z before their parent) with their transforms and colours; their global z and
// program states are not used: the batch's global z, blend function and standard program apply.
class SpriteBatchNode : public Node {
 public:
  // texture (retained) must not be null. capacity: quads to reserve room for. Autoreleased; null on a null texture.
  static SpriteBatchNode* createWithTexture(Texture2D* texture, int capacity = 29);
  // The texture through the TextureCache; null (logged) when it does not load.
  static SpriteBatchNode* create(const std::string& filename, int capacity = 29);
  ~SpriteBatchNode() override;

  Texture2D* getTexture() const { return m_texture; }
  // Default: premultiplied-alpha blending for premultiplied textures, straight alpha otherwise.
  void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
  const BlendFunc& getBlendFunc() const { return m_blend; }

  // Quads of the last visit (tests).
  int getDrawnQuadCount() const { return int(m_quads.size()); }

  void addChild(Node* child, int localZOrder) override;
  using Node::addChild;
  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

  bool initWithTexture(Texture2D* texture, int capacity);

 private:
  bool accepts(const Node* child) const;
  void collect(Node* node, const Mat4& parentTransform);

  Texture2D* m_texture = nullptr;  // retained
  BlendFunc m_blend = BlendFunc::kAlphaPremultiplied;
  std::vector<Quad> m_quads;
  QuadCommand m_command;
};

}  // namespace brio

// What drawing nodes hand to the renderer: quads, custom GL work, and group markers that gather the commands
// between them into one nested, separately sorted queue (render targets, clipping). The renderer copies what it
// needs when the command is added, so a command may live on the stack or be reused at once.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/mat4.h"
#include "engine/core/ref.h"
#include "engine/core/types.h"

namespace brio {

class GLProgramState;
class GLRenderer;

// One corner of a quad: position in world points, colour (premultiplied by opacity as the blend function wants),
// texture coordinate.
struct QuadVertex {
  float x = 0.f;
  float y = 0.f;
  float z = 0.f;
  Color4B color;
  float u = 0.f;
  float v = 0.f;
};

// Corners in the order bottom-left, bottom-right, top-left, top-right (two triangles: bl br tl, tl br tr).
struct Quad {
  QuadVertex bl;
  QuadVertex br;
  QuadVertex tl;
  QuadVertex tr;
};

// local with its x and y taken through transform (its 2D part and translation) and z set to 0; colour and texture
// coordinate kept.
inline QuadVertex transformVertex(const Mat4& transform, const QuadVertex& local) {
  const float* m = transform.m;
  QuadVertex out = local;
  out.x = m[0] * local.x + m[4] * local.y + m[12];
  out.y = m[1] * local.x + m[5] * local.y + m[13];
  out.z = 0.f;
  return out;
}

inline Quad transformQuad(const Mat4& transform, const Quad& local) {
  return Quad{transformVertex(transform, local.bl), transformVertex(transform, local.br),
              transformVertex(transform, local.tl), transformVertex(transform, local.tr)};
}

// world becomes local's quads taken through transform, one for one.
inline void transformQuads(const Mat4& transform, const std::vector<Quad>& local, std::vector<Quad>& world) {
  world.resize(local.size());
  for (std::size_t i = 0; i < local.size(); ++i) world[i] = transformQuad(transform, local[i]);
}

// Source and destination factors of glBlendFunc.
struct BlendFunc {
  unsigned src;
  unsigned dst;

  bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
  bool operator!=(const BlendFunc& o) const { return !(*this == o); }

  static const BlendFunc kAlphaPremultiplied;     // ONE, ONE_MINUS_SRC_ALPHA
  static const BlendFunc kAlphaNonPremultiplied;  // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
  static const BlendFunc kAdditive;               // SRC_ALPHA, ONE
  static const BlendFunc kDisable;                // ONE, ZERO
};

class RenderCommand {
 public:
  enum class Type { Quads, Custom, GroupBegin, GroupEnd };

  Type getType() const { return m_type; }
  // Draw order across the whole frame: lower first; equal values keep their submission (visit) order.
  float getGlobalZOrder() const { return m_globalZOrder; }
  void setGlobalZOrder(float z) { m_globalZOrder = z; }

 protected:
  explicit RenderCommand(Type type) : m_type(type) {}
  ~RenderCommand() = default;

 private:
  Type m_type;
  float m_globalZOrder = 0.f;
};

// Quads drawn with one texture, blend function and program state. Consecutive quad commands that share all three
// are drawn in one draw call.
class QuadCommand : public RenderCommand {
 public:
  QuadCommand() : RenderCommand(Type::Quads) {}

  // textureName 0 draws with a white texture; a null programState uses the standard program. quads must stay valid
  // until addCommand returns.
  void init(float globalZOrder, unsigned textureName, GLProgramState* programState, const BlendFunc& blend,
            const Quad* quads, int quadCount) {
    setGlobalZOrder(globalZOrder);
    m_texture = textureName;
    m_programState = programState;
    m_blend = blend;
    m_quads = quads;
    m_quadCount = quadCount;
  }

  unsigned getTextureName() const { return m_texture; }
  GLProgramState* getProgramState() const { return m_programState; }
  const BlendFunc& getBlendFunc() const { return m_blend; }
  const Quad* getQuads() const { return m_quads; }
  int getQuadCount() const { return m_quadCount; }

 private:
  unsigned m_texture = 0;
  GLProgramState* m_programState = nullptr;
  BlendFunc m_blend = BlendFunc::kAlphaPremultiplied;
  const Quad* m_quads = nullptr;
  int m_quadCount = 0;
};

// GL work of its own (stencil and scissor set-up, render-target binding, other geometry), run in draw order.
// The function runs on the GL thread during endFrame(); the renderer restores its own buffers and program after it.
// owner, when given, is retained until the function has run, so the function may use it.
class CustomCommand : public RenderCommand {
 public:
  using Function = std::function<void(GLRenderer& renderer)>;

  CustomCommand() : RenderCommand(Type::Custom) {}

  void init(float globalZOrder, Function function, Ref* owner = nullptr) {
    setGlobalZOrder(globalZOrder);
    m_function = std::move(function);
    m_owner = owner;
  }

  const Function& getFunction() const { return m_function; }
  Ref* getOwner() const { return m_owner; }

 private:
  Function m_function;
  Ref* m_owner = nullptr;
};

// Opens a nested queue placed at this command's global z; every command added until the matching GroupEndCommand
// goes into it and is sorted only among its own.
class GroupBeginCommand : public RenderCommand {
 public:
  explicit GroupBeginCommand(float globalZOrder = 0.f) : RenderCommand(Type::GroupBegin) {
    setGlobalZOrder(globalZOrder);
  }
};

class GroupEndCommand : public RenderCommand {
 public:
  GroupEndCommand() : RenderCommand(Type::GroupEnd) {}
};

}  // namespace brio

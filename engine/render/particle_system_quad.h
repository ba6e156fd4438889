// A particle system drawn as one batch of textured quads: each live particle a square of its size, turned by its
// spin, in its colour (times the node's displayed opacity).
#pragma once

#include <string>
#include <vector>

#include "engine/render/particle_system.h"

namespace brio {

// Engine (GL) thread only. With a premultiplied texture (PNG and TIFF load premultiplied) and a source factor of
// SRC_ALPHA, the quads are drawn with ONE and colours multiplied by their alpha, which gives the picture the
// factors were chosen for.
class ParticleSystemQuad : public ParticleSystem {
 public:
  // Null (logged) when the file is missing, holds no particle map, or the map is refused (see initWithDictionary).
  static ParticleSystemQuad* create(const std::string& plistFile);
  static ParticleSystemQuad* create(const ValueMap& dictionary);
  static ParticleSystemQuad* createWithTotalParticles(int totalParticles);

  ParticleSystemQuad() = default;

  void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

  // Blend function and colour premultiplication the next draw uses (see the class note).
  BlendFunc drawnBlendFunc(bool* premultiplyColors) const;

 private:
  void buildQuad(const Particle& particle, const Vec2& position, const Mat4& transform, bool premultiply,
                 Quad* out) const;

  std::vector<Vec2> m_positions;
  std::vector<Quad> m_quads;
  QuadCommand m_command;
};

}  // namespace brio

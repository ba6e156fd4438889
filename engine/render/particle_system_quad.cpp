/*
 * Turns live particles into world-space quads and hands them to the renderer as one command. On
 * each draw the blend function is settled first, because it decides whether vertex colours are
 * multiplied by alpha; then positions are computed and one quad is built per particle. The
 * position and quad buffers are members, so later draws reuse their storage.
 */
#include "engine/render/particle_system_quad.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/core/renderer.h"

namespace brio {

namespace {

constexpr float kPi = 3.14159265358979323846f;

uint8_t channel(float value) { return uint8_t(std::lround(std::min(1.f, std::max(0.f, value)) * 255.f)); }

// Settles ownership after two-step construction: a successful object goes to the autorelease pool,
// a failed one is deleted here, so callers of create never have to free anything.
template <class T>
T* autoreleasedOrNull(T* object, bool initialised) {
  if (initialised) {
    object->autorelease();
    return object;
  }
  delete object;
  return nullptr;
}

}  // namespace

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
  auto* system = new ParticleSystemQuad();
  return autoreleasedOrNull(system, system->initWithFile(plistFile));
}

ParticleSystemQuad* ParticleSystemQuad::create(const ValueMap& dictionary) {
  auto* system = new ParticleSystemQuad();
  return autoreleasedOrNull(system, system->initWithDictionary(dictionary));
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int totalParticles) {
  auto* system = new ParticleSystemQuad();
  return autoreleasedOrNull(system, system->initWithTotalParticles(totalParticles));
}

BlendFunc ParticleSystemQuad::drawnBlendFunc(bool* premultiplyColors) const {
  BlendFunc blend = getBlendFunc();
  *premultiplyColors = isOpacityModifyRGB();
  const Texture2D* texture = getTexture();
  // Texels already multiplied by their alpha would be multiplied again by SRC_ALPHA, darkening
  // soft edges. Other source factors pass through, and premultiplication then follows
  // isOpacityModifyRGB().
  if (texture != nullptr && texture->hasPremultipliedAlpha() && blend.src == GL_SRC_ALPHA) {
    blend.src = GL_ONE;
    *premultiplyColors = true;
  }
  return blend;
}

void ParticleSystemQuad::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
  const int count = getParticleCount();
  if (count == 0) return;
  bool premultiply = false;
  const BlendFunc blend = drawnBlendFunc(&premultiply);
  computeDrawnPositions(&m_positions);
  m_quads.resize(std::size_t(count));
  for (int i = 0; i < count; ++i) {
    buildQuad(getParticle(i), m_positions[std::size_t(i)], transform, premultiply, &m_quads[std::size_t(i)]);
  }
  const Texture2D* texture = getTexture();
  m_command.init(getGlobalZOrder(), texture != nullptr ? texture->getName() : 0, nullptr, blend, m_quads.data(), count);
  renderer->addCommand(&m_command);
}

// A square of the particle's size around its position, turned clockwise by its rotation, in world points.
void ParticleSystemQuad::buildQuad(const Particle& p, const Vec2& position, const Mat4& transform, bool premultiply,
                                   Quad* out) const {
  const float half = p.size / 2.f;
  // Degrees to radians, negated because a positive angle turns counter-clockwise with y up. Half
  // the size is folded into c and s, so corners are given as ±1: size 10 at 90 degrees gives c =
  // 0, s = -5, and the top-right corner lands at (+5, -5).
  const float turn = -p.rotation * kPi / 180.f;
  const float c = std::cos(turn) * half;
  const float s = std::sin(turn) * half;
  const float* m = transform.m;
  auto corner = [&](float dx, float dy, QuadVertex& v) {
    const float x = position.x + dx * c - dy * s;
    const float y = position.y + dx * s + dy * c;
    v.x = m[0] * x + m[4] * y + m[12];
    v.y = m[1] * x + m[5] * y + m[13];
    v.z = 0.f;
  };
  corner(-1.f, -1.f, out->bl);
  corner(1.f, -1.f, out->br);
  corner(-1.f, 1.f, out->tl);
  corner(1.f, 1.f, out->tr);

  const float alpha = std::min(1.f, std::max(0.f, p.color.a)) * float(getDisplayedOpacity()) / 255.f;
  // The multiplier includes the node's opacity, so premultiplied colours fade along with alpha:
  // red 1, alpha 0.5 and opacity 128 give 64 for both.
  const float k = premultiply ? alpha : 1.f;
  const Color4B color(channel(p.color.r * k), channel(p.color.g * k), channel(p.color.b * k), channel(alpha));
  out->bl.color = out->br.color = out->tl.color = out->tr.color = color;

  const float top = getYCoordFlipped() > 0 ? 0.f : 1.f;
  const float bottom = 1.f - top;
  // clang-format off
  out->bl.u = 0.f; out->bl.v = bottom;
  out->br.u = 1.f; out->br.v = bottom;
  out->tl.u = 0.f; out->tl.v = top;
  out->tr.u = 1.f; out->tr.v = top;
  // clang-format on
}

}  // namespace brio

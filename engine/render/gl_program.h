// A linked GLSL ES program and the engine's standard shaders.
//
// Vertex data of every drawing node is in world (design) points; the standard vertex shader multiplies it by the
// projection only. Names a fragment shader can rely on:
//   varying vec4 v_fragmentColor;  the vertex colour (premultiplied by opacity)
//   varying vec2 v_texCoord;       the texture coordinate
//   uniform sampler2D u_texture;   the node's texture on unit 0
// A fragment source without a "precision" statement gets "precision mediump float;" put in front.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/ref.h"

namespace brio {

class GLProgram : public Ref {
 public:
  // Attribute slots, bound before linking.
  static constexpr unsigned kAttribPosition = 0;  // "a_position", vec3
  static constexpr unsigned kAttribTexCoord = 1;  // "a_texCoord", vec2
  static constexpr unsigned kAttribColor = 2;     // "a_color", normalised unsigned bytes
  // Uniforms the renderer sets when the program has them.
  static constexpr const char* kUniformProjection = "u_PMatrix";
  static constexpr const char* kUniformTexture = "u_texture";

  // Position-texture-colour vertex shader (projection only).
  static const char* const kPositionTextureColorVert;
  // Texture sample times vertex colour.
  static const char* const kPositionTextureColorFrag;

  // Compiles and links; null (with the compiler's log) on failure. Autoreleased. Without a current GL context
  // (logic tests on the null renderer) the program is a placeholder: name 0, every uniform location -1.
  static GLProgram* createWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource);
  // The standard vertex shader with the given fragment shader.
  static GLProgram* createWithFragmentSource(const std::string& fragmentSource);

  ~GLProgram() override;

  // The GL program name (0 for a placeholder).
  unsigned getProgram() const { return m_program; }
  // Location of a uniform, -1 when the program has none of that name. Cached per name.
  int getUniformLocation(const std::string& name) const;
  // Makes this the current program.
  void use() const;
  // Sets the projection (16 floats, column-major) and binds the sampler to unit 0, where the program has them.
  void setBuiltinUniforms(const float* projection) const;

  bool init(const std::string& vertexSource, const std::string& fragmentSource);

 private:
  unsigned m_program = 0;
  int m_projectionLocation = -1;
  int m_textureLocation = -1;
  mutable std::unordered_map<std::string, int> m_uniformLocations;
};

}  // namespace brio

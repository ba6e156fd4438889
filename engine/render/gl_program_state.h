// A program plus the values of its named uniforms: what a node installs to draw with a custom shader.
#pragma once

#include <array>
#include <map>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/types.h"
#include "engine/render/gl_program.h"

namespace brio {

class GLProgramState : public Ref {
 public:
  // One stored uniform: 1 to 4 floats.
  struct UniformValue {
    int size = 0;
    std::array<float, 4> v{};
  };

  // A state over program (retained). Null when program is null. Autoreleased.
  static GLProgramState* create(GLProgram* program);
  // A new state over a new program of the standard vertex shader and this fragment source; null when it does not
  // compile. Autoreleased.
  static GLProgramState* createWithFragmentSource(const std::string& fragmentSource);

  ~GLProgramState() override;

  GLProgram* getGLProgram() const { return m_program; }

  // Stores a value under the uniform's name (kept even when the program has no such uniform, so it reads back).
  void setUniformFloat(const std::string& name, float value);
  void setUniformVec2(const std::string& name, const Vec2& value);
  void setUniformVec3(const std::string& name, const Vec3& value);
  void setUniformVec4(const std::string& name, float x, float y, float z, float w);

  // The stored value of a uniform, or null when none was set under that name.
  const UniformValue* getUniformValue(const std::string& name) const;
  // The first float of a stored uniform, or fallback.
  float getUniformFloat(const std::string& name, float fallback = 0.f) const;

  // Makes the program current and uploads the projection, the sampler and every stored uniform (GL thread).
  void apply(const float* projection) const;

  bool init(GLProgram* program);

 private:
  void store(const std::string& name, int size, float x, float y, float z, float w);

  GLProgram* m_program = nullptr;  // retained
  std::map<std::string, UniformValue> m_uniforms;
};

}  // namespace brio

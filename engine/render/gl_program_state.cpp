/*
 * Keeps a retained program together with named uniform values and uploads both when the state is
 * applied. The setters only write to the map through store, so they need no GL context. apply
 * makes the program current first, then looks up each stored name and picks the upload call by the
 * stored size.
 */
#include "engine/render/gl_program_state.h"

#include <GLES2/gl2.h>

namespace brio {

GLProgramState* GLProgramState::create(GLProgram* program) { return createAutoreleased<GLProgramState>(program); }

GLProgramState* GLProgramState::createWithFragmentSource(const std::string& fragmentSource) {
  GLProgram* program = GLProgram::createWithFragmentSource(fragmentSource);
  return program != nullptr ? create(program) : nullptr;
}

bool GLProgramState::init(GLProgram* program) {
  if (program == nullptr) return false;
  // Balanced by the release in the destructor. A failed init leaves m_program null, which the
  // destructor accepts.
  program->retain();
  m_program = program;
  return true;
}

GLProgramState::~GLProgramState() {
  if (m_program != nullptr) m_program->release();
}

void GLProgramState::store(const std::string& name, int size, float x, float y, float z, float w) {
  UniformValue& value = m_uniforms[name];
  // Setting a name again replaces its size as well: a Vec2 stored over a float makes apply switch
  // from glUniform1fv to glUniform2fv.
  value.size = size;
  value.v = {x, y, z, w};
}

void GLProgramState::setUniformFloat(const std::string& name, float value) { store(name, 1, value, 0, 0, 0); }

void GLProgramState::setUniformVec2(const std::string& name, const Vec2& value) {
  store(name, 2, value.x, value.y, 0, 0);
}

void GLProgramState::setUniformVec3(const std::string& name, const Vec3& value) {
  store(name, 3, value.x, value.y, value.z, 0);
}

void GLProgramState::setUniformVec4(const std::string& name, float x, float y, float z, float w) {
  store(name, 4, x, y, z, w);
}

const GLProgramState::UniformValue* GLProgramState::getUniformValue(const std::string& name) const {
  auto it = m_uniforms.find(name);
  return it != m_uniforms.end() ? &it->second : nullptr;
}

float GLProgramState::getUniformFloat(const std::string& name, float fallback) const {
  const UniformValue* value = getUniformValue(name);
  return value != nullptr ? value->v[0] : fallback;
}

// The renderer calls this while flushing, so a queued draw gets the values held then, not those
// held when its command was added.
void GLProgramState::apply(const float* projection) const {
  m_program->use();
  m_program->setBuiltinUniforms(projection);
  for (const auto& entry : m_uniforms) {
    const int location = m_program->getUniformLocation(entry.first);
    if (location < 0) continue;
    const float* v = entry.second.v.data();
    switch (entry.second.size) {
      case 1: glUniform1fv(location, 1, v); break;
      case 2: glUniform2fv(location, 1, v); break;
      case 3: glUniform3fv(location, 1, v); break;
      default: glUniform4fv(location, 1, v); break;
    }
  }
}

}  // namespace brio

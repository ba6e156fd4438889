/*
 * Compiles a vertex and a fragment shader, links them into one GL program and answers uniform
 * lookups on it. init binds the attribute slots before linking and afterwards reads the two
 * built-in uniform locations that setBuiltinUniforms tests. Without a current EGL context init
 * succeeds with program name 0, so callers can run without GL. use has to come before
 * setBuiltinUniforms, because glUniform calls act on the current program.
 */
#include "engine/render/gl_program.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace brio {

namespace {

constexpr const char* kTag = "GLProgram";

// GLSL ES gives fragment shaders no default float precision, so a source with float varyings and
// no precision statement would not compile.
std::string withDefaultPrecision(const std::string& fragmentSource) {
  if (fragmentSource.find("precision") != std::string::npos) return fragmentSource;
  return "precision mediump float;\n" + fragmentSource;
}

GLuint compile(GLenum type, const std::string& source) {
  GLuint shader = glCreateShader(type);
  if (shader == 0) return 0;
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the terminating null and is 0 without a log. At least one zeroed
    // byte keeps message.data() a valid string for the log line.
    std::vector<char> message(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(message.size()), nullptr, message.data());
    log(LogLevel::Error, kTag, "%s shader does not compile: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
        message.data());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

const char* const GLProgram::kPositionTextureColorVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_PMatrix;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
  gl_Position = u_PMatrix * a_position;
  v_fragmentColor = a_color;
  v_texCoord = a_texCoord;
}
)";

const char* const GLProgram::kPositionTextureColorFrag = R"(
precision mediump float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
  gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

GLProgram* GLProgram::createWithByteArrays(const std::string& vertexSource, const std::string& fragmentSource) {
  return createAutoreleased<GLProgram>(vertexSource, fragmentSource);
}

GLProgram* GLProgram::createWithFragmentSource(const std::string& fragmentSource) {
  return createWithByteArrays(kPositionTextureColorVert, fragmentSource);
}

bool GLProgram::init(const std::string& vertexSource, const std::string& fragmentSource) {
  if (eglGetCurrentContext() == EGL_NO_CONTEXT) return true;  // placeholder: nothing to compile against
  const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
  // A failed vertex shader skips the fragment compile, so fragment == 0 covers both failures and
  // vertex tells whether there is a shader left to delete.
  const GLuint fragment = vertex != 0 ? compile(GL_FRAGMENT_SHADER, withDefaultPrecision(fragmentSource)) : 0;
  if (fragment == 0) {
    if (vertex != 0) glDeleteShader(vertex);
    return false;
  }
  m_program = glCreateProgram();
  glAttachShader(m_program, vertex);
  glAttachShader(m_program, fragment);
  // Attribute bindings take effect at the next link, so they must precede glLinkProgram. The
  // renderer feeds its vertex data to these same slots.
  glBindAttribLocation(m_program, kAttribPosition, "a_position");
  glBindAttribLocation(m_program, kAttribTexCoord, "a_texCoord");
  glBindAttribLocation(m_program, kAttribColor, "a_color");
  glLinkProgram(m_program);
  // Deleting an attached shader only flags it: GL keeps it until the program goes, so from here on
  // deleting the program is enough.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char message[1024] = {0};
    glGetProgramInfoLog(m_program, sizeof(message), nullptr, message);
    log(LogLevel::Error, kTag, "program does not link: %s", message);
    glDeleteProgram(m_program);
    m_program = 0;
    return false;
  }
  m_projectionLocation = glGetUniformLocation(m_program, kUniformProjection);
  m_textureLocation = glGetUniformLocation(m_program, kUniformTexture);
  return true;
}

GLProgram::~GLProgram() {
  if (m_program != 0) glDeleteProgram(m_program);
}

int GLProgram::getUniformLocation(const std::string& name) const {
  auto it = m_uniformLocations.find(name);
  if (it != m_uniformLocations.end()) return it->second;
  // A miss is cached as -1 too, so a name the program lacks costs one GL query. A placeholder
  // answers -1 without calling GL.
  const int location = m_program != 0 ? glGetUniformLocation(m_program, name.c_str()) : -1;
  m_uniformLocations.emplace(name, location);
  return location;
}

void GLProgram::use() const { glUseProgram(m_program); }

void GLProgram::setBuiltinUniforms(const float* projection) const {
  if (m_projectionLocation >= 0) glUniformMatrix4fv(m_projectionLocation, 1, GL_FALSE, projection);
  // The sampler takes a texture unit index, not a texture name; 0 matches the GL_TEXTURE0 unit the
  // renderer activates.
  if (m_textureLocation >= 0) glUniform1i(m_textureLocation, 0);
}

}  // namespace brio

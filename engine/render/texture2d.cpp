/*
 * Uploads an Image to a GL texture and keeps its size, format and flags beside the GL name. init
 * records the description first and touches GL only when a context is current, so name 0 marks a
 * texture that exists in memory alone; the filter and the destructor both check for it.
 */
#include "engine/render/texture2d.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include "engine/core/log.h"

namespace brio {

namespace {

// Only the packed 16-bit formats change the type from unsigned bytes.
void glFormatOf(PixelFormat format, GLenum* glFormat, GLenum* glType) {
  *glType = GL_UNSIGNED_BYTE;
  // clang-format off
  switch (format) {
    case PixelFormat::RGBA8888: *glFormat = GL_RGBA; break;
    case PixelFormat::RGB888: *glFormat = GL_RGB; break;
    case PixelFormat::RGBA4444: *glFormat = GL_RGBA; *glType = GL_UNSIGNED_SHORT_4_4_4_4; break;
    case PixelFormat::RGB565: *glFormat = GL_RGB; *glType = GL_UNSIGNED_SHORT_5_6_5; break;
    case PixelFormat::A8: *glFormat = GL_ALPHA; break;
    case PixelFormat::I8: *glFormat = GL_LUMINANCE; break;
  }
  // clang-format on
}

}  // namespace

Texture2D* Texture2D::createWithImage(const Image& image) { return createAutoreleased<Texture2D>(image); }

bool Texture2D::init(const Image& image) {
  if (!image.isValid()) {
    log(LogLevel::Error, "Texture2D", "cannot make a texture of an empty image");
    return false;
  }
  m_width = image.getWidth();
  m_height = image.getHeight();
  m_format = image.getPixelFormat();
  m_premultiplied = image.hasPremultipliedAlpha();
  // Still a success: the size and flags are already set, and m_name stays 0.
  if (eglGetCurrentContext() == EGL_NO_CONTEXT) return true;
  GLenum glFormat = GL_RGBA;
  GLenum glType = GL_UNSIGNED_BYTE;
  glFormatOf(m_format, &glFormat, &glType);
  GLuint name = 0;
  glGenTextures(1, &name);
  m_name = name;
  glBindTexture(GL_TEXTURE_2D, m_name);
  // GL assumes rows padded to 4 bytes by default. An RGB888 image 3 pixels wide has rows of 9
  // bytes, which GL would otherwise step through 12 at a time.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(glFormat), m_width, m_height, 0, glFormat, glType, image.getData());
  // OpenGL ES 2 samples textures whose sides are not powers of two only with clamped edges.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Needed even for the default filter: GL's initial minification filter expects mipmaps, and only
  // level 0 is uploaded.
  applyFilter();
  return true;
}

Texture2D::~Texture2D() {
  if (m_name != 0) {
    const GLuint name = m_name;
    glDeleteTextures(1, &name);
  }
}

void Texture2D::setAntiAliasTexParameters() {
  m_antiAlias = true;
  applyFilter();
}

void Texture2D::setAliasTexParameters() {
  m_antiAlias = false;
  applyFilter();
}

void Texture2D::applyFilter() const {
  // The choice is still remembered in m_antiAlias. Past this point the call leaves this texture
  // bound.
  if (m_name == 0) return;
  const GLint filter = m_antiAlias ? GL_LINEAR : GL_NEAREST;
  glBindTexture(GL_TEXTURE_2D, m_name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

}  // namespace brio

/*
 * Queues off-screen drawing as renderer commands and does the GL work when those commands run.
 * begin() opens a command group and queues bindTarget(), end() queues restoreTarget() and closes
 * the group, so whatever is added in between lands in the texture. The two callbacks share
 * m_saved: the first fills it from the current GL and renderer state, the second puts that state
 * back. Saving is a queued command as well, while newImage() reads the frame buffer as soon as it
 * is called. Outside a frame, end() and saveToFile() flush the renderer themselves.
 */
#include "engine/render/render_texture.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <vector>

#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/renderer.h"
#include "engine/render/clipping_node.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/screen_capture.h"

namespace brio {

namespace {

constexpr const char* kTag = "RenderTexture";

// Asks GL instead of assuming 0, since another target may be bound, and on some platforms the
// screen's own frame buffer has a non-zero name.
GLint boundFramebuffer() {
  GLint framebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
  return framebuffer;
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height, PixelFormat format) {
  auto* target = new RenderTexture();
  if (target->initWithSize(width, height, format)) {
    target->autorelease();
    return target;
  }
  // The destructor also cleans up a half-built target: makeFramebuffer() stores each GL name in
  // its member as soon as it is generated.
  delete target;
  return nullptr;
}

bool RenderTexture::initWithSize(int width, int height, PixelFormat format) {
  if (!Node::init()) return false;
  if (format != PixelFormat::RGBA8888 && format != PixelFormat::RGBA4444) {
    log(LogLevel::Error, kTag, "only RGBA8888 and RGBA4444 targets can be drawn into");
    return false;
  }
  // The 4096 stands in when no context is current, because GL can then not be asked for its limit.
  GLint maxSize = 4096;
  if (eglGetCurrentContext() != EGL_NO_CONTEXT) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
    log(LogLevel::Error, kTag, "cannot make a %d x %d target", width, height);
    return false;
  }
  // Set before makeFramebuffer(), which sizes the stencil storage from m_width and m_height.
  m_width = width;
  m_height = height;
  m_format = format;
  // Zero bytes are transparent black in both accepted formats. The product is taken in size_t
  // because int is too narrow for big targets: 16384 x 32768 pixels of 4 bytes make 2147483648,
  // one more than int holds.
  const std::vector<unsigned char> zeros(std::size_t(width) * std::size_t(height) * std::size_t(bytesPerPixel(format)));
  Image image;
  if (!image.initWithRawData(zeros.data(), zeros.size(), width, height, format, true)) return false;
  Texture2D* texture = Texture2D::createWithImage(image);
  if (texture == nullptr) return false;
  // Texture name 0 means there is no GL texture to attach. m_framebuffer then stays 0, which
  // newImage() and saveToFile() test for.
  if (texture->getName() != 0 && !makeFramebuffer(texture->getName())) return false;
  m_sprite = Sprite::createWithTexture(texture);
  if (m_sprite == nullptr) return false;
  // GL renders the bottom row first into the texture, whereas image data starts with the top row,
  // so the picture would show upside down without the flip.
  m_sprite->setFlippedY(true);
  m_sprite->setAnchorPoint(Vec2());
  addChild(m_sprite);
  setContentSize(Size(float(width), float(height)));
  return true;
}

// Attaches the texture as colour and a new renderbuffer as stencil, then clears both. The caller's
// frame buffer is bound again on success and on failure, so making a target does not redirect
// drawing already under way.
bool RenderTexture::makeFramebuffer(unsigned textureName) {
  const GLint previous = boundFramebuffer();
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  m_framebuffer = framebuffer;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textureName, 0);
  GLuint stencil = 0;
  glGenRenderbuffers(1, &stencil);
  m_stencilBuffer = stencil;
  glBindRenderbuffer(GL_RENDERBUFFER, stencil);
  // Same size as the texture, because OpenGL ES 2.0 calls a frame buffer with attachments of
  // different sizes incomplete.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, m_width, m_height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!complete) {
    // Some drivers take no stencil-only attachment: clip without stencil rather than fail.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) log(LogLevel::Warn, kTag, "target without stencil buffer: clipping nodes will not clip in it");
  }
  // New renderbuffer storage has undefined contents, hence the stencil clear. GL ignores the
  // stencil bit when the fallback above left no stencil attached.
  if (complete) {
    glClearColor(0.f, 0.f, 0.f, 0.f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  if (!complete) log(LogLevel::Error, kTag, "the driver refuses a %d x %d frame buffer", m_width, m_height);
  return complete;
}

RenderTexture::~RenderTexture() {
  if (m_framebuffer != 0) {
    const GLuint framebuffer = m_framebuffer;
    glDeleteFramebuffers(1, &framebuffer);
  }
  if (m_stencilBuffer != 0) {
    const GLuint stencil = m_stencilBuffer;
    glDeleteRenderbuffers(1, &stencil);
  }
}

void RenderTexture::begin() { queueBegin(false, Color4F()); }

void RenderTexture::beginWithClear(float r, float g, float b, float a) { queueBegin(true, Color4F{r, g, b, a}); }

void RenderTexture::queueBegin(bool clear, const Color4F& color) {
  if (m_began) log(LogLevel::Warn, kTag, "begin() again before end()");
  m_began = true;
  Renderer* renderer = Director::getInstance().getRenderer();
  // The target's drawing is sorted among its own commands only, in a group at this node's global z.
  GroupBeginCommand group(getGlobalZOrder());
  renderer->addCommand(&group);
  // clear and color are captured by value because the callback can run long after this call has
  // returned.
  const auto bind = [this, clear, color](GLRenderer& gl) { bindTarget(gl, clear, color); };
  m_beginCommand.init(0.f, bind, this);
  renderer->addCommand(&m_beginCommand);
}

void RenderTexture::end() {
  if (!m_began) {
    log(LogLevel::Error, kTag, "end() without begin()");
    return;
  }
  m_began = false;
  Renderer* renderer = Director::getInstance().getRenderer();
  const auto restore = [this](GLRenderer& gl) { restoreTarget(gl); };
  m_endCommand.init(0.f, restore, this);
  // Queued before the group end, so the state is put back as part of the same group that replaced
  // it.
  renderer->addCommand(&m_endCommand);
  GroupEndCommand groupEnd;
  renderer->addCommand(&groupEnd);
  // Comes last, so that a flush finds the whole run from begin to end in the queue with its group
  // closed.
  drawAtOnceOutsideFrame();
}

// Nothing is queued between the two calls; the clearing itself happens in bindTarget().
void RenderTexture::clear(float r, float g, float b, float a) {
  beginWithClear(r, g, b, a);
  end();
}

void RenderTexture::drawAtOnceOutsideFrame() {
  auto* gl = dynamic_cast<GLRenderer*>(Director::getInstance().getRenderer());
  // Within a frame the commands wait for their turn in the scene's draw order. A renderer that is
  // not a GLRenderer is left alone.
  if (gl != nullptr && !gl->isInFrame()) gl->flush();
}

// Runs from the queued begin command. Everything is saved before the first change, otherwise
// restoreTarget() would put back the target's own state.
void RenderTexture::bindTarget(GLRenderer& renderer, bool clear, const Color4F& color) {
  m_saved.framebuffer = boundFramebuffer();
  m_saved.viewport[0] = renderer.getViewportX();
  m_saved.viewport[1] = renderer.getViewportY();
  m_saved.viewport[2] = renderer.getViewportWidth();
  m_saved.viewport[3] = renderer.getViewportHeight();
  m_saved.projection = renderer.getProjection();
  m_saved.scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
  m_saved.stencil = glIsEnabled(GL_STENCIL_TEST) == GL_TRUE;
  glGetIntegerv(GL_STENCIL_WRITEMASK, &m_saved.stencilWriteMask);
  // The clipping levels in force describe the stencil contents of the outer frame buffer, not of
  // this one, so they are set aside until restoreTarget() hands them back.
  m_saved.stencilLevels = ClippingNode::suspendStencilLevels();
  glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  // The scissor box is in the outer frame buffer's pixels, and glClear() obeys it too: left on, it
  // would cut both the drawing and the clear below.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  renderer.setViewport(0, 0, m_width, m_height);
  // Viewport and projection share one size, so a unit is a pixel: in a target 256 wide, x = 128
  // projects to 0, the middle of the clip range, and lands on pixel 128.
  renderer.setOrthographic(float(m_width), float(m_height));
  if (clear) {
    glClearColor(color.r, color.g, color.b, color.a);
    glClearStencil(0);
    // glClear() writes only the stencil bits the mask allows, so a narrower mask left by outer
    // clipping would keep old values. The saved mask returns in restoreTarget().
    glStencilMask(0xff);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
}

void RenderTexture::restoreTarget(GLRenderer& renderer) {
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(m_saved.framebuffer));
  renderer.setViewport(m_saved.viewport[0], m_saved.viewport[1], m_saved.viewport[2], m_saved.viewport[3]);
  renderer.setProjection(m_saved.projection);
  // Only the enabled case needs work, since bindTarget() has already switched the test off. The
  // stencil test below follows the same rule.
  if (m_saved.scissor) glEnable(GL_SCISSOR_TEST);
  glStencilMask(GLuint(m_saved.stencilWriteMask));
  if (m_saved.stencil) glEnable(GL_STENCIL_TEST);
  ClippingNode::resumeStencilLevels(m_saved.stencilLevels);
}

Image RenderTexture::newImage() const {
  if (m_framebuffer == 0) return Image();
  const GLint previous = boundFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  const Image straight = readFramebufferPixels(0, 0, m_width, m_height);
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
  // The bytes stay as they were read; wrapping them again only marks them as premultiplied, which
  // is how the target stores its colours.
  Image premultiplied;
  if (straight.isValid()) {
    premultiplied.initWithRawData(straight.getData(), straight.getDataLen(), m_width, m_height, PixelFormat::RGBA8888,
                                  true);
  }
  return premultiplied;
}

bool RenderTexture::saveToFile(const std::string& filename, bool isRGBA, SaveCallback callback) {
  if (filename.empty() || m_framebuffer == 0) {
    log(LogLevel::Error, kTag, "cannot save \"%s\": %s", filename.c_str(),
        filename.empty() ? "no file name" : "no GL target");
    return false;
  }
  // Resolved now and captured by value, so the queued save and its callback use the same full
  // path.
  const std::string path = FileUtils::isAbsolutePath(filename) ? filename
                                                               : FileUtils::getInstance().getWritablePath() + filename;
  const auto saveNow = [this, path, isRGBA, callback](GLRenderer&) { save(path, isRGBA, callback); };
  m_saveCommand.init(getGlobalZOrder(), saveNow, this);
  Director::getInstance().getRenderer()->addCommand(&m_saveCommand);
  drawAtOnceOutsideFrame();
  return true;
}

void RenderTexture::save(const std::string& path, bool isRGBA, const SaveCallback& callback) const {
  const Image image = newImage();
  // The second argument asks for the alpha channel to be dropped, hence the negation. An invalid
  // image skips the write, and the callback still hears of the failure.
  const bool ok = image.isValid() && image.saveToFile(path, !isRGBA);
  if (!ok) log(LogLevel::Error, kTag, "could not save \"%s\"", path.c_str());
  if (callback) callback(ok, path);
}

}  // namespace brio

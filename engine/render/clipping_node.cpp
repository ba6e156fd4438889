#include "engine/render/clipping_node.h"

#include <GLES2/gl2.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/core/renderer.h"
#include "engine/render/gl_renderer.h"

namespace brio {

namespace {

constexpr const char* kTag = "ClippingNode";
constexpr const char* kThresholdUniform = "u_alphaThreshold";

// Discards the fragments whose texture alpha is not above the threshold.
constexpr const char* kAlphaTestFrag = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
void main() {
  vec4 color = texture2D(u_texture, v_texCoord);
  if (color.a <= u_alphaThreshold) discard;
  gl_FragColor = v_fragmentColor * color;
}
)";

// The alpha-test program, compiled once and shared by every clipping node (each keeps its own threshold in a
// program state). A placeholder made without a GL context is not kept, so a later context gets a real program.
GLProgram* alphaTestProgram() {
  static GLProgram* shared = nullptr;  // retained for the process
  if (shared != nullptr) return shared;
  GLProgram* program = GLProgram::createWithFragmentSource(kAlphaTestFrag);
  if (program != nullptr && program->getProgram() != 0) {
    shared = program;
    shared->retain();
  }
  return program;
}

// GL stencil state before a clipping level was opened, and the level's bit. GL thread, while a frame is drawn.
struct StencilLevel {
  bool clipping;  // false: too deep for the buffer, nothing was changed
  GLboolean testEnabled;
  GLint writeMask, func, ref, valueMask, fail, depthFail, pass;
  GLboolean colorMask[4];
  GLint bit;
};

std::vector<StencilLevel>& levels() {
  static std::vector<StencilLevel> open;
  return open;
}

// Index in levels() of the first level opened in the bound frame buffer.
int s_firstLevel = 0;

GLint levelMask(int level) { return GLint((1u << (level + 1)) - 1u); }

void beginStencil(bool inverted) {
  GLint bits = 0;
  glGetIntegerv(GL_STENCIL_BITS, &bits);
  const int level = int(levels().size()) - s_firstLevel;
  StencilLevel saved{};
  saved.clipping = level < bits;
  if (!saved.clipping) {
    static bool logged = false;  // once: the same tree would repeat it every frame
    if (!logged) {
      log(LogLevel::Error, kTag, "%d nested clipping levels exceed the %d-bit stencil buffer", level + 1, int(bits));
    }
    logged = true;
    levels().push_back(saved);
    return;
  }
  saved.testEnabled = glIsEnabled(GL_STENCIL_TEST);
  glGetIntegerv(GL_STENCIL_WRITEMASK, &saved.writeMask);
  glGetIntegerv(GL_STENCIL_FUNC, &saved.func);
  glGetIntegerv(GL_STENCIL_REF, &saved.ref);
  glGetIntegerv(GL_STENCIL_VALUE_MASK, &saved.valueMask);
  glGetIntegerv(GL_STENCIL_FAIL, &saved.fail);
  glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &saved.depthFail);
  glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &saved.pass);
  glGetBooleanv(GL_COLOR_WRITEMASK, saved.colorMask);
  saved.bit = GLint(1u << level);
  levels().push_back(saved);

  // This level's bit means "children may draw here": set everywhere when inverted, cleared otherwise; then the
  // stencil's pixels flip it.
  glEnable(GL_STENCIL_TEST);
  glStencilMask(GLuint(saved.bit));
  glClearStencil(inverted ? 0xff : 0);
  glClear(GL_STENCIL_BUFFER_BIT);
  glClearStencil(0);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glStencilFunc(GL_NEVER, saved.bit, GLuint(saved.bit));
  glStencilOp(inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
}

// Children pass where this level's bit and those of every enclosing level are set.
void stencilDone() {
  if (levels().empty()) return;
  const StencilLevel& top = levels().back();
  if (!top.clipping) return;
  const int level = int(levels().size()) - 1 - s_firstLevel;
  glColorMask(top.colorMask[0], top.colorMask[1], top.colorMask[2], top.colorMask[3]);
  glStencilMask(0);
  glStencilFunc(GL_EQUAL, levelMask(level), GLuint(levelMask(level)));
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void endStencil() {
  if (int(levels().size()) <= s_firstLevel) return;
  const StencilLevel saved = levels().back();
  levels().pop_back();
  if (!saved.clipping) return;
  glStencilMask(GLuint(saved.writeMask));
  glStencilFunc(GLenum(saved.func), saved.ref, GLuint(saved.valueMask));
  glStencilOp(GLenum(saved.fail), GLenum(saved.depthFail), GLenum(saved.pass));
  if (saved.testEnabled) {
    glEnable(GL_STENCIL_TEST);
  } else {
    glDisable(GL_STENCIL_TEST);
  }
}

// Hands the stencil's commands on to the frame's renderer, its quads drawn with the alpha-test program when given.
class StencilRenderer : public Renderer {
 public:
  StencilRenderer(Renderer* target, GLProgramState* alphaTest) : m_target(target), m_alphaTest(alphaTest) {}

  void beginFrame() override {}
  void endFrame() override {}
  int drawCallCount() const override { return m_target->drawCallCount(); }
  void drawSolidRect(const Mat4& transform, const Rect& rect, const Color4F& color) override {
    m_target->drawSolidRect(transform, rect, color);
  }
  void addCommand(RenderCommand* command) override {
    if (m_alphaTest == nullptr || command == nullptr || command->getType() != RenderCommand::Type::Quads) {
      m_target->addCommand(command);
      return;
    }
    const auto* quads = static_cast<const QuadCommand*>(command);
    QuadCommand tested;
    tested.init(quads->getGlobalZOrder(), quads->getTextureName(), m_alphaTest, quads->getBlendFunc(),
                quads->getQuads(), quads->getQuadCount());
    m_target->addCommand(&tested);
  }

 private:
  Renderer* m_target;
  GLProgramState* m_alphaTest;
};

}  // namespace

int ClippingNode::suspendStencilLevels() {
  const int previous = s_firstLevel;
  s_firstLevel = int(levels().size());
  return previous;
}

void ClippingNode::resumeStencilLevels(int levels) { s_firstLevel = levels; }

ClippingNode* ClippingNode::create() { return createAutoreleased<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) {
  ClippingNode* node = create();
  if (node != nullptr) node->setStencil(stencil);
  return node;
}

ClippingNode::~ClippingNode() {
  if (m_stencil != nullptr) {
    if (m_stencil->isRunning()) m_stencil->onExit();
    m_stencil->release();
  }
  if (m_alphaTest != nullptr) m_alphaTest->release();
}

void ClippingNode::setStencil(Node* stencil) {
  if (stencil == m_stencil) return;
  if (stencil != nullptr) stencil->retain();
  if (m_stencil != nullptr) {
    if (m_stencil->isRunning()) m_stencil->onExit();
    m_stencil->release();
  }
  m_stencil = stencil;
  if (m_stencil != nullptr && isRunning() && !m_stencil->isRunning()) {
    m_stencil->onEnter();
    m_stencil->onEnterTransitionDidFinish();
  }
}

void ClippingNode::setAlphaThreshold(float threshold) { m_alphaThreshold = threshold; }

GLProgramState* ClippingNode::alphaTestState() {
  if (m_alphaThreshold >= 1.f) return nullptr;
  if (m_alphaTest == nullptr) {
    m_alphaTest = GLProgramState::create(alphaTestProgram());
    if (m_alphaTest == nullptr) return nullptr;
    m_alphaTest->retain();
  }
  m_alphaTest->setUniformFloat(kThresholdUniform, m_alphaThreshold);
  return m_alphaTest;
}

void ClippingNode::onEnter() {
  Node::onEnter();
  if (m_stencil != nullptr) m_stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
  Node::onEnterTransitionDidFinish();
  if (m_stencil != nullptr) m_stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
  if (m_stencil != nullptr) m_stencil->onExitTransitionDidStart();
  Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
  if (m_stencil != nullptr) m_stencil->onExit();
  Node::onExit();
}

void ClippingNode::cleanup() {
  if (m_stencil != nullptr) m_stencil->cleanup();
  Node::cleanup();
}

void ClippingNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  if (!isVisible()) return;
  if (m_stencil == nullptr) {
    Node::visit(renderer, parentTransform, parentFlags);
    return;
  }
  const Mat4 transform = parentTransform * getNodeToParentTransform();
  const bool inverted = m_inverted;
  // Stencil set-up, stencil, test set-up, children and reset keep this order whatever the global z of the nodes
  // inside: the stencil and the children are sorted in groups of their own.
  GroupBeginCommand group(getGlobalZOrder());
  GroupBeginCommand inner(0.f);
  GroupEndCommand end;
  renderer->addCommand(&group);
  m_beginCommand.init(0.f, [inverted](GLRenderer&) { beginStencil(inverted); });
  renderer->addCommand(&m_beginCommand);
  renderer->addCommand(&inner);
  StencilRenderer stencilRenderer(renderer, alphaTestState());
  m_stencil->visit(&stencilRenderer, transform, parentFlags | kVisitTransformDirty);
  renderer->addCommand(&end);
  m_stencilDoneCommand.init(0.f, [](GLRenderer&) { stencilDone(); });
  renderer->addCommand(&m_stencilDoneCommand);
  renderer->addCommand(&inner);
  Node::visit(renderer, parentTransform, parentFlags);
  renderer->addCommand(&end);
  m_endCommand.init(0.f, [](GLRenderer&) { endStencil(); });
  renderer->addCommand(&m_endCommand);
  renderer->addCommand(&end);
}

}  // namespace brio

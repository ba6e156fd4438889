#include "engine/skeleton/two_color_tint.h"

namespace brio {

namespace {

constexpr const char* kDarkUniform = "u_darkColor";

// u_darkColor holds the dark colour (times alpha on premultiplied pages) and, in its alpha, 1 for a premultiplied
// page or 0 for a straight one: a premultiplied texel's dark share is alpha - colour, a straight one's 1 - colour.
constexpr const char* kTwoColorFrag = R"(
precision mediump float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec4 u_darkColor;
void main() {
  vec4 texel = texture2D(u_texture, v_texCoord);
  vec3 darkShare = vec3((texel.a - 1.0) * u_darkColor.a + 1.0) - texel.rgb;
  gl_FragColor = vec4(texel.rgb * v_fragmentColor.rgb + darkShare * u_darkColor.rgb, texel.a * v_fragmentColor.a);
}
)";

// The two-colour program, compiled once and shared by every skeleton (each slot keeps its dark colour in a program
// state). A placeholder made without a GL context is not kept, so a later context gets a real program.
GLProgram* twoColorProgram() {
  static GLProgram* shared = nullptr;  // retained for the process
  if (shared != nullptr) return shared;
  GLProgram* program = GLProgram::createWithFragmentSource(kTwoColorFrag);
  if (program != nullptr && program->getProgram() != 0) {
    shared = program;
    shared->retain();
  }
  return program;
}

}  // namespace

GLProgramState* TwoColorTint::newState() {
  GLProgram* program = twoColorProgram();
  return program != nullptr ? GLProgramState::create(program) : nullptr;
}

void TwoColorTint::setDark(GLProgramState* state, const Color4F& dark, float alpha, bool premultiplied) {
  const float k = premultiplied ? alpha : 1.f;
  state->setUniformVec4(kDarkUniform, dark.r * k, dark.g * k, dark.b * k, premultiplied ? 1.f : 0.f);
}

}  // namespace brio

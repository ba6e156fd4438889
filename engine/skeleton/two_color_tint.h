// Two-colour tint: the slot's colour tints the light parts of an image and its dark colour the dark parts, each
// channel mixed by the texel's own value: colour = light * texel + dark * (1 - texel), alpha = light alpha * texel
// alpha. Drawn with a shader of its own through a program state per slot that carries the dark colour.
#pragma once

#include "engine/core/types.h"
#include "engine/render/gl_program_state.h"

namespace brio {

class TwoColorTint {
 public:
  // A new state over the shared two-colour program (compiled once while a GL context is current); null when it
  // does not build. Autoreleased. Vertex colours stay the light colour, premultiplied as the page wants.
  static GLProgramState* newState();
  // Stores the dark colour for drawing with final alpha `alpha` from a page that is premultiplied or not.
  static void setDark(GLProgramState* state, const Color4F& dark, float alpha, bool premultiplied);
};

}  // namespace brio

// A node whose children are drawn only where its stencil node draws (or, inverted, only where it does not), through
// the stencil buffer. The stencil is drawn into the stencil buffer only, never shown.
#pragma once

#include "engine/core/node.h"
#include "engine/render/gl_program_state.h"
#include "engine/render/render_command.h"

namespace brio {

// Engine thread only. Nested clipping nodes clip to the intersection of their stencils; each nesting level takes
// one bit of the stencil buffer (8 levels with the usual 8-bit buffer; deeper ones draw their children unclipped by
// their own stencil, logged once). Without a stencil node the children are drawn unclipped.
class ClippingNode : public Node {
 public:
  static ClippingNode* create();
  static ClippingNode* create(Node* stencil);

  ~ClippingNode() override;

  // The stencil (retained; not a child): drawn with this node's transform as its parent's. It enters and exits
  // the scene with this node, so its actions and children run. Null removes it.
  void setStencil(Node* stencil);
  Node* getStencil() const { return m_stencil; }

  // A stencil pixel counts only when its texture alpha is above the threshold. 1 (the default) turns the test
  // off: every pixel the stencil draws counts, transparent ones too.
  void setAlphaThreshold(float threshold);
  float getAlphaThreshold() const { return m_alphaThreshold; }
  // Inverted: children are drawn only where the stencil does not count.
  void setInverted(bool inverted) { m_inverted = inverted; }
  bool isInverted() const { return m_inverted; }

  // Frame-buffer switching (render textures): the stencil levels in use start again from the first bit in the new
  // buffer. Returns the levels to give back to resumeStencilLevels() when the old buffer is bound again. GL thread,
  // while a frame is drawn.
  static int suspendStencilLevels();
  static void resumeStencilLevels(int levels);

  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExitTransitionDidStart() override;
  void onExit() override;
  void cleanup() override;

 private:
  GLProgramState* alphaTestState();

  Node* m_stencil = nullptr;              // retained
  GLProgramState* m_alphaTest = nullptr;  // retained; made on first use of a threshold below 1
  float m_alphaThreshold = 1.f;
  bool m_inverted = false;
  CustomCommand m_beginCommand;
  CustomCommand m_stencilDoneCommand;
  CustomCommand m_endCommand;
};

}  // namespace brio

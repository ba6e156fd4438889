// Clipping to an upright world rectangle with the GL scissor test: the commands a clipping node adds around its
// children. Open regions nest; each narrows the scissor box to its intersection with the one open before it.
#pragma once

#include <functional>

#include "engine/core/types.h"
#include "engine/render/render_command.h"

namespace brio {

class Renderer;

// Engine thread. One per clipping node: holds the two commands that open and close its region in a frame.
class ScissorClip {
 public:
  // Adds, in a group at globalZOrder: the scissor set-up for world (points, through the renderer's projection and
  // viewport), then the commands addClipped adds (sorted in a group of their own), then the reset of the scissor
  // state as it was before. The set-up and the reset run on the GL thread while the frame is drawn.
  void addCommands(Renderer* renderer, float globalZOrder, const Rect& world, const std::function<void()>& addClipped);

 private:
  CustomCommand m_begin;
  CustomCommand m_end;
};

}  // namespace brio

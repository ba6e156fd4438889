// The OpenGL ES 2 backend of the core Renderer: collects the frame's commands during the scene visit, then in
// endFrame() sorts them by global z (stable: equal values keep visit order), uploads every quad into one vertex
// buffer and draws consecutive quads that share texture, blend function and program state in one draw call.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/mat4.h"
#include "engine/core/renderer.h"
#include "engine/render/render_command.h"

namespace brio {

// Engine (GL) thread only; a GL context must be current when it is made, used and destroyed.
class GLRenderer : public Renderer {
 public:
  GLRenderer();
  ~GLRenderer() override;
  GLRenderer(const GLRenderer&) = delete;
  GLRenderer& operator=(const GLRenderer&) = delete;

  // Clears colour (to the clear colour), depth and stencil, and starts a new, empty command list.
  void beginFrame() override;
  // Draws every command added since beginFrame(), then runs the after-frame functions.
  void endFrame() override;
  // Draws the commands added so far now and empties the list (no clearing, no after-frame functions): for drawing
  // into a render target outside the frame, or a capture that must happen at once.
  void flush();
  // True from beginFrame() until endFrame() has drawn: commands added now wait for endFrame(); outside, a node that
  // must draw at once (a render texture) calls flush().
  bool isInFrame() const { return m_inFrame; }
  int drawCallCount() const override { return m_drawCalls; }
  void drawSolidRect(const Mat4& transform, const Rect& rect, const Color4F& color) override;
  // Copies what it needs from the command now (see render_command.h).
  void addCommand(RenderCommand* command) override;

  // By default every beginFrame() takes the viewport and projection from the director: the frame size in pixels
  // (a centred letterbox for ShowAll) showing the design size in points. Without it, the values set last stay.
  void setFollowsDirector(bool follow) { m_followsDirector = follow; }
  bool followsDirector() const { return m_followsDirector; }
  // Pixels of the frame buffer (origin bottom-left) that show the director's frame when the two differ: a host whose
  // window no longer has the frame's size shows the frame there, scaled. Width or height 0 (the default): the frame
  // at (0, 0), pixel for pixel. Only the viewport taken from the director moves; the design space stays.
  void setFrameRect(int x, int y, int width, int height);
  // Pixels of the frame buffer drawn into; applied (glViewport) at once and at every beginFrame(). A custom
  // command that draws into another target sets its own values and puts these back.
  void setViewport(int x, int y, int width, int height);
  int getViewportX() const { return m_viewport[0]; }
  int getViewportY() const { return m_viewport[1]; }
  int getViewportWidth() const { return m_viewport[2]; }
  int getViewportHeight() const { return m_viewport[3]; }
  // World points to clip space, for the quads drawn after this call. setOrthographic maps (0, 0)-(width, height)
  // points onto the viewport.
  void setProjection(const Mat4& projection);
  void setOrthographic(float width, float height);
  const Mat4& getProjection() const { return m_projection; }
  void setClearColor(const Color4F& color) { m_clearColor = color; }

  // Runs once, right after the next frame has been drawn (reading pixels back, screenshots).
  void runAfterFrame(std::function<void()> function);
  // Quads drawn by the last endFrame() or flush().
  int quadCount() const { return m_lastQuadCount; }

 private:
  enum class Kind : unsigned char { Quads, Custom, Group };
  struct Record {
    float z;
    Kind kind;
    unsigned texture;
    BlendFunc blend;
    GLProgramState* programState;  // retained for the frame; null = standard
    int first;                     // Quads: first quad; Custom: function index; Group: queue index
    int count;                     // Quads: number of quads
  };
  struct Queue {
    std::vector<Record> records;
  };

  void followDirector();
  // The viewport, in frame pixels, moved into the frame rectangle.
  void placeInFrameRect(const Size& frame);
  void releaseFrameResources();
  void sortQueues();
  bool orderQuads(int queue, int* cursor, bool* moved);
  void copyQuadsInOrder(int queue);
  void drawQueue(int queue);
  void drawQuads(const Record& record);
  void runCustom(int index);
  void bindStandardState();

  unsigned m_vertexBuffer = 0;
  unsigned m_indexBuffer = 0;
  unsigned m_whiteTexture = 0;
  GLProgramState* m_defaultState = nullptr;  // retained

  std::vector<Queue> m_queues;
  std::vector<int> m_openQueues;  // stack of queues commands go into; back() is current
  std::vector<Quad> m_quads;
  std::vector<Quad> m_orderedQuads;
  std::vector<CustomCommand::Function> m_customs;
  std::vector<Ref*> m_retained;                         // released at the end of the frame
  const GLProgramState* m_lastRetainedState = nullptr;  // already in m_retained: a run of one state retains once
  std::vector<std::function<void()>> m_afterFrame;

  Mat4 m_projection;
  Color4F m_clearColor{0.f, 0.f, 0.f, 1.f};
  int m_viewport[4] = {0, 0, 1, 1};
  int m_frameRect[4] = {0, 0, 0, 0};
  bool m_followsDirector = true;
  bool m_inFrame = false;
  int m_drawCalls = 0;
  int m_lastQuadCount = 0;

  // State cache while drawing.
  bool m_stateValid = false;
  const GLProgramState* m_boundState = nullptr;
  unsigned m_boundTexture = ~0u;
  BlendFunc m_boundBlend{~0u, ~0u};
};

}  // namespace brio

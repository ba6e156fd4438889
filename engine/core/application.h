// The application delegate a host (the desktop host, the Android activity glue) drives: launch, background and
// foreground, and the GL surface it asks for. The game's own start-up implements it.
#pragma once

namespace brio {

// Colour, depth and stencil bits a GL surface is asked for.
struct GLContextAttrs {
  int redBits = 8;
  int greenBits = 8;
  int blueBits = 8;
  int alphaBits = 8;
  int depthBits = 24;
  int stencilBits = 8;
};

// All hooks run on the engine (GL) thread.
class Application {
 public:
  virtual ~Application() = default;
  // Asked once before the GL surface is made.
  virtual GLContextAttrs glContextAttrs() const { return GLContextAttrs(); }
  // After the GL context and the director exist; builds and runs the first scene. False stops the host.
  virtual bool applicationDidFinishLaunching() = 0;
  // The window was hidden or minimised; the host has stopped the frame loop just before.
  virtual void applicationDidEnterBackground() {}
  // The window came back; the host restarts the frame loop just after.
  virtual void applicationWillEnterForeground() {}
};

}  // namespace brio

// Turns SDL events into engine input: mouse as touch 0, keys as KeyCode, wheel as mouse scroll events, and window
// events into what the host must do. Mouse positions reach the engine as pixels of the game's frame, through the
// frame's place in the window (a press on the bars around it is no touch).
#pragma once

#include <SDL.h>

#include "engine/core/key_code.h"
#include "engine/core/types.h"
#include "frame_fit.h"

namespace kri {

// The engine key for an SDL key; KEY_NONE for keys the engine has no code for.
brio::KeyCode keyCodeFromSdl(SDL_Keycode key);

class InputForwarder {
 public:
  enum class Result { Handled, Quit, Background, Foreground, Resized };

  // fit: the frame's place in the window; the host keeps it current and alive while the forwarder is used. Without
  // a window (null) event positions are taken as pixels.
  InputForwarder(SDL_Window* window, const FrameFit& fit) : m_window(window), m_fit(fit) {}

  // Forwards input to the director (engine thread) and reports window changes.
  Result handle(const SDL_Event& event);

 private:
  // Window coordinates (points) to drawable pixels, which the director's frame size is in.
  float pixelScaleX() const;
  float pixelScaleY() const;
  // A window position in points as pixels of the window.
  brio::Vec2 toPixels(int x, int y) const;
  Result pressed(const SDL_MouseButtonEvent& button);

  SDL_Window* m_window;
  const FrameFit& m_fit;
  bool m_mouseDown = false;
};

}  // namespace kri

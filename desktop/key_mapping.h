// Turns SDL events into engine input: mouse as touch 0, keys as KeyCode, wheel as mouse scroll events, and window
// events into what the host must do.
#pragma once

#include <SDL.h>

#include "engine/core/key_code.h"

namespace kri {

// The engine key for an SDL key; KEY_NONE for keys the engine has no code for.
brio::KeyCode keyCodeFromSdl(SDL_Keycode key);

class InputForwarder {
 public:
  enum class Result { Handled, Quit, Background, Foreground, Resized };

  explicit InputForwarder(SDL_Window* window) : m_window(window) {}

  // Forwards input to the director (engine thread) and reports window changes.
  Result handle(const SDL_Event& event);

 private:
  // Window coordinates (points) to drawable pixels, which the director's frame size is in.
  float pixelScaleX() const;
  float pixelScaleY() const;

  SDL_Window* m_window;
  bool m_mouseDown = false;
};

}  // namespace kri

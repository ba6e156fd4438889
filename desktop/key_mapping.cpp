/*
 * Translates SDL events into engine touches, keys, scrolls and text, and returns to the host what
 * it must act on itself: quitting, background, foreground and resizing. Mouse positions pass
 * through two steps, from SDL's window units to drawable pixels and then through the frame fit to
 * frame pixels. The mouse-down flag ties a press to its moves and release, so the engine gets
 * those only for a touch that began inside the frame.
 */
#include "key_mapping.h"

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_mouse.h"
#include "engine/ui/ime_dispatcher.h"

namespace kri {

using brio::KeyCode;

namespace {

// Holds only while the engine numbers letters, digits and F1 to F12 consecutively, as SDL does:
// SDLK_c is 2 past SDLK_a and so becomes KEY_A + 2.
KeyCode offset(KeyCode first, int by) { return static_cast<KeyCode>(static_cast<int>(first) + by); }

}  // namespace

brio::KeyCode keyCodeFromSdl(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return offset(KeyCode::KEY_A, int(key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return offset(KeyCode::KEY_0, int(key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return offset(KeyCode::KEY_F1, int(key - SDLK_F1));
  switch (key) {
    case SDLK_ESCAPE: return KeyCode::KEY_ESCAPE;
    case SDLK_AC_BACK: return KeyCode::KEY_BACK;
    case SDLK_BACKSPACE: return KeyCode::KEY_BACKSPACE;
    case SDLK_TAB: return KeyCode::KEY_TAB;
    case SDLK_RETURN: return KeyCode::KEY_ENTER;
    case SDLK_KP_ENTER: return KeyCode::KEY_KP_ENTER;
    case SDLK_SPACE: return KeyCode::KEY_SPACE;
    case SDLK_LEFT: return KeyCode::KEY_LEFT_ARROW;
    case SDLK_RIGHT: return KeyCode::KEY_RIGHT_ARROW;
    case SDLK_UP: return KeyCode::KEY_UP_ARROW;
    case SDLK_DOWN: return KeyCode::KEY_DOWN_ARROW;
    case SDLK_LSHIFT: return KeyCode::KEY_LEFT_SHIFT;
    case SDLK_RSHIFT: return KeyCode::KEY_RIGHT_SHIFT;
    case SDLK_LCTRL: return KeyCode::KEY_LEFT_CTRL;
    case SDLK_RCTRL: return KeyCode::KEY_RIGHT_CTRL;
    case SDLK_LALT: return KeyCode::KEY_LEFT_ALT;
    case SDLK_RALT: return KeyCode::KEY_RIGHT_ALT;
    case SDLK_INSERT: return KeyCode::KEY_INSERT;
    case SDLK_DELETE: return KeyCode::KEY_DELETE;
    case SDLK_HOME: return KeyCode::KEY_HOME;
    case SDLK_END: return KeyCode::KEY_END;
    case SDLK_PAGEUP: return KeyCode::KEY_PG_UP;
    case SDLK_PAGEDOWN: return KeyCode::KEY_PG_DOWN;
    case SDLK_MINUS: return KeyCode::KEY_MINUS;
    case SDLK_EQUALS: return KeyCode::KEY_EQUAL;
    case SDLK_COMMA: return KeyCode::KEY_COMMA;
    case SDLK_PERIOD: return KeyCode::KEY_PERIOD;
    case SDLK_SLASH: return KeyCode::KEY_SLASH;
    case SDLK_MENU: return KeyCode::KEY_MENU;
    // handle drops KEY_NONE, so a key without a mapping never reaches the director.
    default: return KeyCode::KEY_NONE;
  }
}

// SDL reports the mouse in window units, which on a high-density display are larger than pixels:
// 640 units over 1280 pixels give 2. Asked anew on each call, so a changed window needs no update
// here.
float InputForwarder::pixelScaleX() const {
  if (m_window == nullptr) return 1.f;
  int points = 0, pixels = 0, h = 0;
  SDL_GetWindowSize(m_window, &points, &h);
  SDL_GL_GetDrawableSize(m_window, &pixels, &h);
  return points > 0 ? float(pixels) / float(points) : 1.f;
}

float InputForwarder::pixelScaleY() const {
  if (m_window == nullptr) return 1.f;
  int points = 0, pixels = 0, w = 0;
  SDL_GetWindowSize(m_window, &w, &points);
  SDL_GL_GetDrawableSize(m_window, &w, &pixels);
  return points > 0 ? float(pixels) / float(points) : 1.f;
}

brio::Vec2 InputForwarder::toPixels(int x, int y) const {
  return brio::Vec2(float(x) * pixelScaleX(), float(y) * pixelScaleY());
}

InputForwarder::Result InputForwarder::pressed(const SDL_MouseButtonEvent& button) {
  const brio::Vec2 at = toPixels(button.x, button.y);
  // A press on a bar leaves the flag unset, so the drag and release that follow are ignored as
  // well.
  if (button.button != SDL_BUTTON_LEFT || !m_fit.shows(at)) return Result::Handled;
  m_mouseDown = true;
  brio::Director::getInstance().dispatchTouchBegan(0, m_fit.toFrame(at));
  return Result::Handled;
}

InputForwarder::Result InputForwarder::handle(const SDL_Event& event) {
  brio::Director& director = brio::Director::getInstance();
  switch (event.type) {
    case SDL_QUIT: return Result::Quit;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: return Result::Quit;
        // Minimising and hiding may both be reported for one action; the host ignores a change to
        // the state it is already in.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: return Result::Background;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: return Result::Foreground;
        case SDL_WINDOWEVENT_SIZE_CHANGED: return Result::Resized;
        default: return Result::Handled;
      }
    case SDL_MOUSEBUTTONDOWN: return pressed(event.button);
    case SDL_MOUSEMOTION:
      // No bar test here: a drag that leaves the frame goes on, with coordinates that may be
      // negative or beyond the frame size.
      if (m_mouseDown) director.dispatchTouchMoved(0, m_fit.toFrame(toPixels(event.motion.x, event.motion.y)));
      return Result::Handled;
    case SDL_MOUSEBUTTONUP:
      // Requiring the flag keeps every ended touch paired with a began one.
      if (event.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
        m_mouseDown = false;
        director.dispatchTouchEnded(0, m_fit.toFrame(toPixels(event.button.x, event.button.y)));
      }
      return Result::Handled;
    case SDL_MOUSEWHEEL: {
      int x = 0;
      int y = 0;
      // The scroll event takes its place from the current pointer position. It is converted to GL
      // coordinates first, whereas touches are handed to the director as frame pixels.
      SDL_GetMouseState(&x, &y);
      brio::EventMouse scroll(brio::EventMouse::Kind::Scroll, director.convertToGL(m_fit.toFrame(toPixels(x, y))));
      scroll.setScrollData(float(event.wheel.x), float(event.wheel.y));
      director.getEventDispatcher()->dispatchEvent(&scroll);
      return Result::Handled;
    }
    case SDL_TEXTINPUT: brio::ImeDispatcher::getInstance().insertText(event.text.text); return Result::Handled;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      brio::ImeDispatcher& ime = brio::ImeDispatcher::getInstance();
      // Typed characters come through SDL_TEXTINPUT; only these two keys need handling here. They
      // are not consumed: a first press still goes on to dispatchKey below.
      if (event.type == SDL_KEYDOWN && ime.getAttached() != nullptr) {
        // Typing into a text field: backspace deletes (repeats too), return ends the line.
        if (event.key.keysym.sym == SDLK_BACKSPACE) ime.deleteBackward();
        if (event.key.keysym.sym == SDLK_RETURN && event.key.repeat == 0) ime.insertText("\n");
      }
      // Must stay after the text field part, which needs the repeats of a held backspace. Game
      // keys get one press and one release however long the key is held.
      if (event.key.repeat != 0) return Result::Handled;
      const brio::KeyCode key = keyCodeFromSdl(event.key.keysym.sym);
      if (key != brio::KeyCode::KEY_NONE) director.dispatchKey(key, event.type == SDL_KEYDOWN);
      return Result::Handled;
    }
    default: return Result::Handled;
  }
}

}  // namespace kri

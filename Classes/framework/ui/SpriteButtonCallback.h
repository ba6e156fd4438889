// One callback of a button in its two forms: without argument, or with the button. The form set last is the one
// used; the other stays stored but is not called.
#pragma once

#include <functional>
#include <utility>

#include "engine/core/ref.h"

// A plain value. Engine thread only.
class SpriteButtonCallback {
 public:
  using Plain = std::function<void()>;
  using WithButton = std::function<void(brio::Ref*)>;

  void setPlain(Plain callback) {
    m_plain = std::move(callback);
    m_usePlain = true;
  }
  void setWithButton(WithButton callback) {
    m_withButton = std::move(callback);
    m_usePlain = false;
  }
  const Plain& getPlain() const { return m_plain; }
  const WithButton& getWithButton() const { return m_withButton; }
  // Whether the chosen form holds a function.
  bool isSet() const { return m_usePlain ? bool(m_plain) : bool(m_withButton); }
  // Calls the chosen form (a copy of it, so that it may replace itself or the button that holds it).
  void run(brio::Ref* button) const {
    if (m_usePlain) {
      const Plain plain = m_plain;
      if (plain) plain();
    } else {
      const WithButton withButton = m_withButton;
      if (withButton) withButton(button);
    }
  }

 private:
  Plain m_plain;
  WithButton m_withButton;
  bool m_usePlain = false;
};

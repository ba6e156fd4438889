// Where a Layout with a vertical or horizontal flow puts one child: its gravity across the flow and its margins.
#pragma once

#include "engine/core/ref.h"

namespace brio {

// Space kept free around a child, in points of the layout's space.
struct Margin {
  float left = 0.f;
  float top = 0.f;
  float right = 0.f;
  float bottom = 0.f;

  constexpr Margin() = default;
  constexpr Margin(float left_, float top_, float right_, float bottom_)
      : left(left_), top(top_), right(right_), bottom(bottom_) {}
  constexpr bool operator==(const Margin& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

// Engine thread only. Gravity places the child across the flow: Left, Right and CenterHorizontal in a vertical
// flow; Top, Bottom and CenterVertical in a horizontal one. None, and a gravity of the other axis, is the flow's
// start side (left in a vertical flow, top in a horizontal one).
class LinearLayoutParameter : public Ref {
 public:
  enum class Gravity { None, Left, Top, Right, Bottom, CenterVertical, CenterHorizontal };

  // Autoreleased.
  static LinearLayoutParameter* create();
  bool init() { return true; }

  void setGravity(Gravity gravity) { m_gravity = gravity; }
  Gravity getGravity() const { return m_gravity; }
  void setMargin(const Margin& margin) { m_margin = margin; }
  const Margin& getMargin() const { return m_margin; }

 private:
  Gravity m_gravity = Gravity::None;
  Margin m_margin;
};

}  // namespace brio

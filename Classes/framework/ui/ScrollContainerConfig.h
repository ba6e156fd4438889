// The plain records of a scroll view: the margins of a cell or a holder, and the tuning of zoom and movement.
#pragma once

// Points: left, right, top, bottom.
struct ScrollContainerMargin {
  float left = 0.f;
  float right = 0.f;
  float top = 0.f;
  float bottom = 0.f;
};

// Zoom limits and feel. Scales are uniform; times are seconds.
struct ScrollContainerScaleConfig {
  float maxScale = 1.f;                  // largest resting scale
  float maxScaleLimit = 1.1f;            // hard upper limit while pinching
  float maxScaleBounceTime = 0.15f;      // seconds of the zoom bounce down to maxScale
  float minScale = 0.6f;                 // smallest resting scale
  float minScaleLimit = 0.55f;           // hard lower limit while pinching
  float minScaleBounceTime = 0.15f;      // seconds of the zoom bounce up to minScale
  float pinchSensitivity = 0.2f;         // scale change per 100 points of change in finger distance
  float beyondLimitScaleDamping = 0.2f;  // factor on the scale change beyond the resting range
};

// Movement feel. Distances are points, speeds points per second.
struct ScrollContainerMoveConfig {
  bool bounceEnabled = false;     // inertia is damped inside the overscroll band and stopped at its outer edge
  float maxOverscrollX = 100.f;   // width of the band beyond the left and right limits
  float maxOverscrollY = 100.f;   // height of the band beyond the bottom and top limits
  float bounceBackTime = 0.3f;    // seconds of the move back inside the limits
  float inertiaFactor = 0.965f;   // factor on the speed at every inertia step
  float outOfPlaceFactor = 0.5f;  // extra factor on the speed at every inertia step while outside the limits
  float stopSpeed = 10.f;         // inertia ends below this speed
  float dragResistance = 0.5f;    // factor on the finger's movement while dragging beyond a limit
};

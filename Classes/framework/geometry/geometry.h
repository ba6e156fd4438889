// The geometry library's map (kri_framework_geometry): include this for overlap tests.
//
// - CollisionTheory.h: overlaps of circles, axis-aligned rectangles and convex polygons (separating axes), and of
//   scene nodes as rotated rectangles; projections onto an axis. Pure; any thread.
//
// May use: brio_core.
#pragma once

#include "framework/geometry/CollisionTheory.h"

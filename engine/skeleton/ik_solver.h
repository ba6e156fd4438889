// Rotations that make a bone chain reach for a point, for IK constraints. Angles are local rotations in degrees,
// mixed with the bones' own rotations by `mix` (0 keeps them, 1 reaches fully).
#pragma once

#include "engine/core/types.h"

namespace brio {

class Bone;

namespace ik {

// Rotation that points the bone's x axis at `goal` (skeleton space). Needs the parent's world transform.
float solveOne(const Bone& bone, const Vec2& goal, float mix);

struct TwoBoneRotations {
  float parent;
  float child;
};

// Rotations of a parent and its direct child so that the child's tip (its length along its x axis) reaches `goal`,
// or the chain points straight at it when it is out of reach. bendDirection 1 bends the joint counter-clockwise,
// -1 clockwise. Scales are taken as uniform along each bone; shears only offset the angles. Needs the world
// transform of the parent's parent.
TwoBoneRotations solveTwo(const Bone& parent, const Bone& child, const Vec2& goal, int bendDirection, float mix);

}  // namespace ik
}  // namespace brio

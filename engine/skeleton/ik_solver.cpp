#include "engine/skeleton/ik_solver.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/skeleton.h"

namespace brio::ik {

namespace {

constexpr float kRadToDeg = 180.f / 3.14159265358979323846f;
constexpr float kEpsilon = 1e-4f;

float wrapDegrees(float degrees) { return degrees - 360.f * std::floor((degrees + 180.f) / 360.f); }

float mixed(float from, float to, float mix) { return from + wrapDegrees(to - from) * mix; }

// The goal in the space the bone's position is given in: its parent's, or skeleton space for a root.
Vec2 goalInParentSpace(const Bone& bone, const Vec2& goal) {
  return bone.parent() ? bone.parent()->worldToLocal(goal) : goal;
}

}  // namespace

float solveOne(const Bone& bone, const Vec2& goal, float mix) {
  const Vec2 toGoal = goalInParentSpace(bone, goal) - Vec2(bone.x, bone.y);
  if (toGoal.lengthSquared() < kEpsilon * kEpsilon) return bone.rotation;
  const float angle = std::atan2(toGoal.y, toGoal.x) * kRadToDeg - bone.shearX;
  return mixed(bone.rotation, angle, mix);
}

TwoBoneRotations solveTwo(const Bone& parent, const Bone& child, const Vec2& goal, int bendDirection, float mix) {
  // Everything below is in the space of the parent's parent, where the parent's position is given.
  const Vec2 elbow(child.x * parent.scaleX, child.y * parent.scaleY);  // the child's origin seen from the parent
  const float upper = elbow.length();
  const float lower = std::fabs(child.data().length * child.scaleX * parent.scaleX);
  const Vec2 toGoal = goalInParentSpace(parent, goal) - Vec2(parent.x, parent.y);
  if (upper < kEpsilon || lower < kEpsilon || toGoal.length() < kEpsilon) {
    return {solveOne(parent, goal, mix), child.rotation};
  }
  const float distance = std::clamp(toGoal.length(), std::fabs(upper - lower), upper + lower);
  const float bend = bendDirection < 0 ? -1.f : 1.f;
  // Law of cosines: the angle at the shoulder between the upper segment and the goal, and the angle at the elbow.
  const float cosShoulder = (upper * upper + distance * distance - lower * lower) / (2.f * upper * distance);
  const float cosElbow = (upper * upper + lower * lower - distance * distance) / (2.f * upper * lower);
  const float shoulder = std::acos(std::clamp(cosShoulder, -1.f, 1.f)) * kRadToDeg;
  const float elbowAngle = std::acos(std::clamp(cosElbow, -1.f, 1.f)) * kRadToDeg;
  const float elbowOffset = std::atan2(elbow.y, elbow.x) * kRadToDeg;  // upper segment vs the parent's x axis
  const float upperDirection = std::atan2(toGoal.y, toGoal.x) * kRadToDeg - bend * shoulder;
  const float parentRotation = upperDirection - elbowOffset - parent.shearX;
  const float childRotation = elbowOffset + bend * (180.f - elbowAngle) - child.shearX;
  return {mixed(parent.rotation, parentRotation, mix), mixed(child.rotation, childRotation, mix)};
}

}  // namespace brio::ik

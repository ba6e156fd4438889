// Pose state of a path constraint, and the placing of its bones along the path its target slot shows.
//
// The bones are laid one after another along the path: the first starts at `position` (points, or a fraction of
// the path's length), each next one a space further (its predecessor's length plus `spacing`, `spacing` points, or
// a fraction of the length; see PathConstraintData). Each bone moves to its start point by `translateMix` and turns
// by `rotateMix` along the path there (Tangent) or towards the next bone's start (Chain; ChainScale also stretches
// it to reach there). Past the ends of an open path the bones go on in a straight line; on a closed path they wrap.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/types.h"
#include "engine/skeleton/skeleton_data.h"

namespace brio {

class Bone;
class Skeleton;
class Slot;
class PathAttachment;

class PathConstraint {
 public:
  explicit PathConstraint(const PathConstraintData& setup) : data(&setup) { setToSetupPose(); }
  void setToSetupPose();

  // Replaces the world transforms of the constrained bones (their children are left to the caller). Needs the
  // world transforms of the bones and of the path's own bones to be current. Does nothing while the target slot
  // shows no path or both mixes are 0.
  void apply(Skeleton& skeleton);

  const PathConstraintData* data;
  // Animated values, as in PathConstraintData.
  float position = 0.f, spacing = 0.f, rotateMix = 1.f, translateMix = 1.f;
  bool active = true;  // see Skeleton::updateActive

 private:
  // Per frame; kept to avoid allocations.
  void measureSpaces(const Skeleton& skeleton);
  void loadCurves(const Skeleton& skeleton, const Slot& target, const PathAttachment& path);
  void measureCurves();
  void placeBones(const PathAttachment& path);
  void placeAt(int index, float distance, const std::vector<float>& ends, bool byDistance);
  float parameterAt(int curve, float distance) const;
  void placeOnCurve(int index, int curve, float t);
  void placeOnLine(int index, const Vec2& end, const Vec2& heading, float distance);
  void moveBones(Skeleton& skeleton, const Slot& target);
  Vec2 moveBone(Bone& bone, size_t i, const Vec2& at, float offset, bool tip) const;
  float directionAt(size_t i, float dx, float dy) const;

  std::vector<float> m_spaces;     // distance from each placed point to the next; the first is 0
  std::vector<float> m_lengths;    // ChainScale: each bone's length in skeleton space
  std::vector<float> m_positions;  // x, y and the direction of the path (radians) at each placed point
  std::vector<float> m_world;      // the path's vertices in skeleton space
  std::vector<Vec2> m_points;      // anchor, handle, handle, anchor, ...: curve k is points 3k to 3k + 3
  std::vector<float> m_chords;     // per curve, the length of the curve up to each of its sample steps
  std::vector<float> m_ends;       // measured length of the path up to the end of each curve
  bool m_closed = false;           // of the path last loaded
};

}  // namespace brio

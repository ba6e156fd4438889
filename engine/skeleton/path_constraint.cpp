#include "engine/skeleton/path_constraint.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/attachment.h"
#include "engine/skeleton/skeleton.h"

namespace brio {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.f;
constexpr float kEpsilon = 1e-5f;
// Straight pieces each curve is measured with, for constant-speed paths.
constexpr int kSteps = 16;

float wrapRadians(float radians) { return radians - 2.f * kPi * std::floor((radians + kPi) / (2.f * kPi)); }

// One cubic bezier curve: from p0 with handle c0 to p1 with handle c1.
struct Cubic {
  Vec2 p0, c0, c1, p1;

  Vec2 at(float t) const {
    const Vec2 a = p0.lerp(c0, t), b = c0.lerp(c1, t), c = c1.lerp(p1, t);
    return a.lerp(b, t).lerp(b.lerp(c, t), t);
  }
  // Direction of travel at t, radians; along the chord where the curve stands still.
  float direction(float t) const {
    const float u = 1.f - t;
    const float dx = u * u * (c0.x - p0.x) + 2.f * u * t * (c1.x - c0.x) + t * t * (p1.x - c1.x);
    const float dy = u * u * (c0.y - p0.y) + 2.f * u * t * (c1.y - c0.y) + t * t * (p1.y - c1.y);
    if (std::hypot(dx, dy) > kEpsilon) return std::atan2(dy, dx);
    return std::atan2(p1.y - p0.y, p1.x - p0.x);
  }
};

}  // namespace

void PathConstraint::setToSetupPose() {
  position = data->position;
  spacing = data->spacing;
  rotateMix = data->rotateMix;
  translateMix = data->translateMix;
}

void PathConstraint::apply(Skeleton& skeleton) {
  const Slot& target = skeleton.slots()[data->target];
  if (!target.attachment || target.attachment->type() != AttachmentType::Path) return;
  if (rotateMix <= 0.f && translateMix <= 0.f) return;
  const auto& path = static_cast<const PathAttachment&>(*target.attachment);
  if (path.curveCount() < 1 || data->bones.empty()) return;
  measureSpaces(skeleton);
  loadCurves(skeleton, target, path);
  placeBones(path);
  moveBones(skeleton, target);
}

// The space after each bone; with Tangent the last bone needs none, the chain modes place a point past its end.
void PathConstraint::measureSpaces(const Skeleton& skeleton) {
  using Data = PathConstraintData;
  const int bones = static_cast<int>(data->bones.size());
  const bool chainScale = data->rotateMode == Data::RotateMode::ChainScale;
  const bool percent = data->spacingMode == Data::SpacingMode::Percent;
  m_spaces.assign(data->rotateMode == Data::RotateMode::Tangent ? bones : bones + 1, 0.f);
  m_lengths.assign(chainScale ? bones : 0, 0.f);
  for (size_t i = 0; i + 1 < m_spaces.size(); ++i) {
    const Bone& bone = skeleton.bones()[data->bones[i]];
    const float setup = bone.data().length;
    if (percent && !chainScale) {
      m_spaces[i + 1] = spacing;
      continue;
    }
    if (setup < kEpsilon) continue;  // a bone without length takes no room
    const float length = setup * std::hypot(bone.a(), bone.c());
    if (chainScale) m_lengths[i] = length;
    const bool byLength = data->spacingMode == Data::SpacingMode::Length;
    m_spaces[i + 1] = percent ? spacing : (byLength ? setup + spacing : spacing) * length / setup;
  }
}

void PathConstraint::loadCurves(const Skeleton& skeleton, const Slot& target, const PathAttachment& path) {
  m_closed = path.closed;
  m_world.resize(2 * static_cast<size_t>(path.vertexCount));
  path.computeWorldVertices(skeleton, target, m_world.data());
  const auto vertex = [this](int i) { return Vec2(m_world[2 * i], m_world[2 * i + 1]); };
  // Each anchor's own handles surround it: leave out the first handle before and the last handle after.
  m_points.clear();
  for (int i = 1; i < path.vertexCount - (path.closed ? 0 : 1); ++i) m_points.push_back(vertex(i));
  if (path.closed) {
    m_points.push_back(vertex(0));
    m_points.push_back(vertex(1));
  }
}

// Measures every curve of the points by kSteps straight pieces.
void PathConstraint::measureCurves() {
  const int curves = static_cast<int>(m_points.size() - 1) / 3;
  m_chords.resize(static_cast<size_t>(curves) * kSteps);
  m_ends.resize(curves);
  float total = 0.f;
  for (int k = 0; k < curves; ++k) {
    const Cubic cubic{m_points[3 * k], m_points[3 * k + 1], m_points[3 * k + 2], m_points[3 * k + 3]};
    float length = 0.f;
    Vec2 previous = cubic.p0;
    for (int s = 1; s <= kSteps; ++s) {
      const Vec2 next = cubic.at(static_cast<float>(s) / kSteps);
      length += previous.distance(next);
      m_chords[k * kSteps + s - 1] = length;
      previous = next;
    }
    total += length;
    m_ends[k] = total;
  }
}

// Turns the position and spaces into points along the path. A constant-speed path is measured as it is posed now
// (a fixed position keeps its share of the setup length); otherwise the setup lengths and the curves' own
// parameter place the points.
void PathConstraint::placeBones(const PathAttachment& path) {
  using Data = PathConstraintData;
  const bool byDistance = path.constantSpeed;
  if (byDistance) measureCurves();
  const std::vector<float>& ends = byDistance ? m_ends : path.lengths;
  const float setupTotal = path.lengths[path.curveCount() - 1];
  const float total = ends[path.curveCount() - 1];
  float at = position;
  if (data->positionMode == Data::PositionMode::Percent) {
    at *= total;
  } else if (byDistance && setupTotal > kEpsilon) {
    at *= total / setupTotal;
  }
  const bool percentSpacing = data->spacingMode == Data::SpacingMode::Percent;
  m_positions.assign(3 * m_spaces.size() + 2, 0.f);
  for (size_t i = 0; i < m_spaces.size(); ++i) {
    at += percentSpacing ? m_spaces[i] * total : m_spaces[i];
    placeAt(static_cast<int>(i), at, ends, byDistance);
  }
}

// Places point `index` at distance `at` along the path, whose curves end at the running lengths `ends`.
void PathConstraint::placeAt(int index, float at, const std::vector<float>& ends, bool byDistance) {
  const int curves = static_cast<int>(m_points.size() - 1) / 3;  // an open path's setup lengths hold one more
  const float total = ends[curves - 1];
  if (!(total > kEpsilon)) {
    placeOnCurve(index, 0, 0.f);
    return;
  }
  if (m_closed) {
    at = std::fmod(at, total);
    if (at < 0.f) at += total;
  } else if (at < 0.f) {
    placeOnLine(index, m_points[0], m_points[1] - m_points[0], at);
    return;
  } else if (at > total) {
    placeOnLine(index, m_points.back(), m_points.back() - m_points[m_points.size() - 2], at - total);
    return;
  }
  const auto found = std::lower_bound(ends.begin(), ends.begin() + curves, at);
  const int curve = std::min(static_cast<int>(found - ends.begin()), curves - 1);
  const float start = curve == 0 ? 0.f : ends[curve - 1];
  const float into = at - start;
  const float span = ends[curve] - start;
  const float t = byDistance ? parameterAt(curve, into) : (span > kEpsilon ? std::clamp(into / span, 0.f, 1.f) : 0.f);
  placeOnCurve(index, curve, t);
}

// The curve parameter at `distance` along one curve, from its measured pieces.
float PathConstraint::parameterAt(int curve, float distance) const {
  const float* chords = &m_chords[static_cast<size_t>(curve) * kSteps];
  const int step = std::min(static_cast<int>(std::lower_bound(chords, chords + kSteps, distance) - chords), kSteps - 1);
  const float start = step == 0 ? 0.f : chords[step - 1];
  const float span = chords[step] - start;
  const float within = span > kEpsilon ? std::clamp((distance - start) / span, 0.f, 1.f) : 0.f;
  return (static_cast<float>(step) + within) / kSteps;
}

void PathConstraint::placeOnCurve(int index, int curve, float t) {
  const Cubic cubic{m_points[3 * curve], m_points[3 * curve + 1], m_points[3 * curve + 2], m_points[3 * curve + 3]};
  const Vec2 point = cubic.at(t);
  float* out = &m_positions[3 * static_cast<size_t>(index)];
  out[0] = point.x;
  out[1] = point.y;
  out[2] = cubic.direction(t);
}

// Past an end of an open path the path goes on straight, the way its end handle points: `distance` from `end`
// along `heading` (negative: backwards, before the start).
void PathConstraint::placeOnLine(int index, const Vec2& end, const Vec2& heading, float distance) {
  const float direction = std::atan2(heading.y, heading.x);
  float* out = &m_positions[3 * static_cast<size_t>(index)];
  out[0] = end.x + std::cos(direction) * distance;
  out[1] = end.y + std::sin(direction) * distance;
  out[2] = direction;
}

// Moves each bone to its point and turns it along the path (Tangent) or towards the next point (the chain modes).
// Without an extra rotation the Chain mode keeps each bone's tip on the path.
void PathConstraint::moveBones(Skeleton& skeleton, const Slot& target) {
  const Bone& pathBone = target.bone();
  const float flip = pathBone.a() * pathBone.d() - pathBone.b() * pathBone.c() > 0.f ? 1.f : -1.f;
  const float offset = data->offsetRotation * kDegToRad * flip;
  const bool tip = data->offsetRotation == 0.f && data->rotateMode == PathConstraintData::RotateMode::Chain;
  Vec2 at(m_positions[0], m_positions[1]);
  for (size_t i = 0; i < data->bones.size(); ++i) at = moveBone(skeleton.bones()[data->bones[i]], i, at, offset, tip);
}

// Moves bone `i` from where it is towards `at`, its point, and turns it; answers where the next bone starts.
Vec2 PathConstraint::moveBone(Bone& bone, size_t i, const Vec2& at, float offset, bool tip) const {
  const float* next = &m_positions[3 * (i + 1)];
  const float dx = next[0] - at.x, dy = next[1] - at.y;
  float a = bone.a(), b = bone.b(), c = bone.c(), d = bone.d();
  if (data->rotateMode == PathConstraintData::RotateMode::ChainScale && m_lengths[i] != 0.f) {
    const float stretch = (std::hypot(dx, dy) / m_lengths[i] - 1.f) * rotateMix + 1.f;
    a *= stretch;
    c *= stretch;
  }
  Vec2 following(next[0], next[1]);
  if (rotateMix > 0.f) {
    float turn = directionAt(i, dx, dy) - std::atan2(c, a);
    if (tip) {
      // The next bone starts where this one's tip ends up.
      const float length = bone.data().length, cosT = std::cos(turn), sinT = std::sin(turn);
      following += Vec2(length * (cosT * a - sinT * c) - dx, length * (sinT * a + cosT * c) - dy) * rotateMix;
    } else {
      turn += offset;
    }
    turnMatrix(wrapRadians(turn) * rotateMix, &a, &b, &c, &d);
  }
  bone.setWorldTransform(a, b, c, d, bone.worldX() + (at.x - bone.worldX()) * translateMix,
                         bone.worldY() + (at.y - bone.worldY()) * translateMix);
  return following;
}

// The direction bone `i` turns to: the path's at its point (Tangent, or a chain bone with no space after it), else
// towards the next point, (dx, dy) away.
float PathConstraint::directionAt(size_t i, float dx, float dy) const {
  if (data->rotateMode == PathConstraintData::RotateMode::Tangent) return m_positions[3 * i + 2];
  if (m_spaces[i + 1] == 0.f) return m_positions[3 * (i + 1) + 2];
  return std::atan2(dy, dx);
}

}  // namespace brio

/*
 * Plays keyed skeleton animations by writing interpolated key values into a Skeleton's pose.
 * SkeletonAnimation::apply maps track time to local time and runs the timelines in stored order;
 * each finds its target, takes the keys around that time and blends from the current pose by
 * alpha. Targets that are out of range or inactive, and times before a timeline's first key, leave
 * the pose alone. Only local bone values, slot state and constraint values change here, so
 * Skeleton::updateWorldTransform must follow. finishLoading has to run once the timelines and
 * events are in place, since localTime and keysProperty depend on what it gathers.
 */
#include "engine/skeleton/skeleton_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/attachment.h"
#include "engine/skeleton/skeleton.h"

namespace brio {

namespace {

// Angle difference brought into [-180, 180).
float wrapDegrees(float degrees) { return degrees - 360.f * std::floor((degrees + 180.f) / 360.f); }

// One coordinate of a cubic Bezier whose ends are fixed at 0 and 1, so the term for the start
// point drops out. With p1 = 0, p2 = 1 and t = 0.5 it gives 0.375 + 0.125 = 0.5.
float bezierAt(float t, float p1, float p2) {
  const float u = 1.f - t;
  return 3.f * u * u * t * p1 + 3.f * u * t * t * p2 + t * t * t;
}

// Index of the last key at or before `time` (time must not be before the first key).
int keyAtOrBefore(const std::vector<float>& times, float time) {
  // upper_bound finds the first key later than `time`, so among keys of equal time the last one
  // wins: times 0, 1, 1, 2 at time 1 give key 2. A time before the first key would give -1, which
  // is why callers test for that beforehand.
  const auto it = std::upper_bound(times.begin(), times.end(), time);
  return static_cast<int>(it - times.begin()) - 1;
}

// The slot a slot timeline keys, or null when it is out of range or its bone is not active.
Slot* activeSlot(Skeleton& skeleton, int slot) {
  if (slot < 0 || slot >= static_cast<int>(skeleton.slots().size())) return nullptr;
  Slot& found = skeleton.slots()[slot];
  return found.bone().isActive() ? &found : nullptr;
}

// The constraint a constraint timeline keys, or null when it is out of range or not active.
template <class Constraint>
Constraint* activeConstraint(std::vector<Constraint>& constraints, int index) {
  if (index < 0 || index >= static_cast<int>(constraints.size())) return nullptr;
  return constraints[index].active ? &constraints[index] : nullptr;
}

// Whether a linked mesh takes the deform keys of `source`.
bool followsDeformOf(const Attachment& shown, const Attachment* source) {
  // The type test must precede the downcast, as other attachment types need not be a
  // VertexAttachment.
  if (shown.type() != AttachmentType::Mesh) return false;
  return static_cast<const VertexAttachment&>(shown).deformSource == source;
}

}  // namespace

Curve Curve::stepped() {
  Curve curve;
  curve.m_kind = Kind::Stepped;
  return curve;
}

Curve Curve::bezier(float cx1, float cy1, float cx2, float cy2) {
  Curve curve;
  curve.m_kind = Kind::Bezier;
  // Keeping both x controls within 0..1 makes x(t) monotonic, which the bisection in apply()
  // relies on. The y controls stay free, so a curve may overshoot its keys.
  curve.m_cx1 = std::clamp(cx1, 0.f, 1.f);
  curve.m_cy1 = cy1;
  curve.m_cx2 = std::clamp(cx2, 0.f, 1.f);
  curve.m_cy2 = cy2;
  return curve;
}

float Curve::apply(float percent) const {
  percent = std::clamp(percent, 0.f, 1.f);
  switch (m_kind) {
    case Kind::Linear: return percent;
    case Kind::Stepped: return percent >= 1.f ? 1.f : 0.f;
    case Kind::Bezier: break;
  }
  // x(t) rises monotonically from 0 to 1: find t with x(t) = percent by bisection, then read y(t).
  float low = 0.f, high = 1.f;
  // Thirty halvings shrink the interval to about the limit of float precision; the loop's cost is
  // fixed whatever the curve.
  for (int i = 0; i < 30; ++i) {
    const float mid = 0.5f * (low + high);
    if (bezierAt(mid, m_cx1, m_cx2) < percent) {
      low = mid;
    } else {
      high = mid;
    }
  }
  return bezierAt(0.5f * (low + high), m_cy1, m_cy2);
}

// `values` must hold m_valuesPerFrame floats. Keys have to be added in ascending time, because
// lookups use a binary search, and the three arrays stay parallel by key index.
void CurveTimeline::addFrame(float time, const float* values, const Curve& curve) {
  m_times.push_back(time);
  m_values.insert(m_values.end(), values, values + m_valuesPerFrame);
  m_curves.push_back(curve);
}

// Returns false with `out` untouched when there is no key yet at `time`; from the last key on,
// that key's values are held. The curve stored with a key shapes the stretch from it to the next
// one.
bool CurveTimeline::sample(float time, float* out, bool wrap) const {
  if (m_times.empty() || time < m_times.front()) return false;
  const int key = keyAtOrBefore(m_times, time);
  const float* from = &m_values[key * m_valuesPerFrame];
  if (key + 1 >= frameCount()) {
    std::copy(from, from + m_valuesPerFrame, out);
    return true;
  }
  const float* to = from + m_valuesPerFrame;
  const float span = m_times[key + 1] - m_times[key];
  const float percent = m_curves[key].apply(span > 0.f ? (time - m_times[key]) / span : 1.f);
  for (int i = 0; i < m_valuesPerFrame; ++i) {
    // Wrapping turns the short way round: from 170 to -170 the raw difference of -340 becomes 20,
    // so halfway gives 180. The result itself is not brought back into a fixed range.
    const float delta = wrap ? wrapDegrees(to[i] - from[i]) : to[i] - from[i];
    out[i] = from[i] + delta * percent;
  }
  return true;
}

// Like sample() without wrapping, but moves `inout` towards the keyed value by alpha: 10 with a
// keyed 20 and alpha 0.25 becomes 12.5. On false `inout` is unchanged.
bool CurveTimeline::blendInto(float time, float alpha, float* inout) const {
  if (m_times.empty() || time < m_times.front()) return false;
  const int key = keyAtOrBefore(m_times, time);
  const float* from = &m_values[key * m_valuesPerFrame];
  const bool last = key + 1 >= frameCount();
  const float span = last ? 0.f : m_times[key + 1] - m_times[key];
  const float percent = last ? 0.f : m_curves[key].apply(span > 0.f ? (time - m_times[key]) / span : 1.f);
  for (int i = 0; i < m_valuesPerFrame; ++i) {
    const float value = last ? from[i] : from[i] + (from[i + m_valuesPerFrame] - from[i]) * percent;
    inout[i] += (value - inout[i]) * alpha;
  }
  return true;
}

int CurveTimeline::keyAt(float time) const {
  if (m_times.empty() || time < m_times.front()) return -1;
  return keyAtOrBefore(m_times, time);
}

void IkTimeline::addFrame(float time, float mix, int bendDirection, const Curve& curve) {
  CurveTimeline::addFrame(time, &mix, curve);
  m_bendDirections.push_back(bendDirection < 0 ? -1 : 1);
}

void IkTimeline::apply(Skeleton& skeleton, float time, float alpha, bool) const {
  IkConstraint* constraint = activeConstraint(skeleton.ikConstraints(), m_constraint);
  const int key = keyAt(time);
  if (!constraint || key < 0) return;
  blendInto(time, alpha, &constraint->mix);
  // A direction cannot be interpolated, so it switches outright once this animation has at least
  // half the weight.
  if (alpha >= 0.5f) constraint->bendDirection = m_bendDirections[key];
}

void TransformConstraintTimeline::apply(Skeleton& skeleton, float time, float alpha, bool) const {
  TransformConstraint* constraint = activeConstraint(skeleton.transformConstraints(), m_constraint);
  if (!constraint) return;
  float mixes[4] = {constraint->rotateMix, constraint->translateMix, constraint->scaleMix, constraint->shearMix};
  if (!blendInto(time, alpha, mixes)) return;
  constraint->rotateMix = mixes[0];
  constraint->translateMix = mixes[1];
  constraint->scaleMix = mixes[2];
  constraint->shearMix = mixes[3];
}

int PathConstraintTimeline::propertyId() const {
  // Indexed by the numeric value of m_property, so the order here must match the Property enum.
  static const Kind kKinds[] = {Kind::PathPosition, Kind::PathSpacing, Kind::PathMix};
  return makePropertyId(kKinds[static_cast<int>(m_property)], m_constraint);
}

void PathConstraintTimeline::apply(Skeleton& skeleton, float time, float alpha, bool) const {
  PathConstraint* constraint = activeConstraint(skeleton.pathConstraints(), m_constraint);
  if (!constraint) return;
  switch (m_property) {
    case Property::Position: blendInto(time, alpha, &constraint->position); return;
    case Property::Spacing: blendInto(time, alpha, &constraint->spacing); return;
    case Property::Mix: break;
  }
  float mixes[2] = {constraint->rotateMix, constraint->translateMix};
  if (!blendInto(time, alpha, mixes)) return;
  constraint->rotateMix = mixes[0];
  constraint->translateMix = mixes[1];
}

int BoneTimeline::propertyId() const {
  static const Kind kKinds[] = {Kind::Rotate, Kind::Translate, Kind::Scale, Kind::Shear};
  return makePropertyId(kKinds[static_cast<int>(m_property)], m_bone);
}

void BoneTimeline::apply(Skeleton& skeleton, float time, float alpha, bool) const {
  if (m_bone < 0 || m_bone >= static_cast<int>(skeleton.bones().size())) return;
  Bone& bone = skeleton.bones()[m_bone];
  // sample() writes m_valuesPerFrame floats, so a bone timeline may have at most two values per
  // key.
  float v[2];
  if (!bone.isActive() || !sample(time, v, m_property == Property::Rotate)) return;
  const BoneData& setup = bone.data();
  switch (m_property) {
    case Property::Rotate: {
      const float target = setup.rotation + v[0];
      // Below full alpha the bone turns the short way: from 350 towards 10 at alpha 0.5 it reaches
      // 360. Full alpha assigns the target directly, giving 10 rather than the equivalent 370.
      bone.rotation = alpha >= 1.f ? target : bone.rotation + wrapDegrees(target - bone.rotation) * alpha;
      break;
    }
    case Property::Translate:
      // Translate, rotate and shear keys are offsets from the setup pose.
      bone.x += (setup.x + v[0] - bone.x) * alpha;
      bone.y += (setup.y + v[1] - bone.y) * alpha;
      break;
    case Property::Scale:
      // Scale keys multiply the setup scale: setup 2 with key 1.5 aims for 3.
      bone.scaleX += (setup.scaleX * v[0] - bone.scaleX) * alpha;
      bone.scaleY += (setup.scaleY * v[1] - bone.scaleY) * alpha;
      break;
    case Property::Shear:
      bone.shearX += (setup.shearX + v[0] - bone.shearX) * alpha;
      bone.shearY += (setup.shearY + v[1] - bone.shearY) * alpha;
      break;
  }
}

void ColorTimeline::apply(Skeleton& skeleton, float time, float alpha, bool) const {
  Slot* slot = activeSlot(skeleton, m_slot);
  if (!slot) return;
  float v[4] = {slot->color.r, slot->color.g, slot->color.b, slot->color.a};
  if (!blendInto(time, alpha, v)) return;
  slot->color = Color4F(v[0], v[1], v[2], v[3]);
}

void TwoColorTimeline::apply(Skeleton& skeleton, float time, float alpha, bool) const {
  Slot* slot = activeSlot(skeleton, m_slot);
  if (!slot) return;
  // These refer to the slot's live colours; the values are copied into `v` before either colour is
  // overwritten.
  const Color4F& light = slot->color;
  const Color4F& dark = slot->darkColor;
  float v[7] = {light.r, light.g, light.b, light.a, dark.r, dark.g, dark.b};
  if (!blendInto(time, alpha, v)) return;
  slot->color = Color4F(v[0], v[1], v[2], v[3]);
  slot->darkColor = Color4F(v[4], v[5], v[6], 1.f);
}

void DeformTimeline::apply(Skeleton& skeleton, float time, float alpha, bool) const {
  Slot* slot = activeSlot(skeleton, m_slot);
  if (!slot || !slot->attachment) return;
  if (slot->attachment != m_attachment && !followsDeformOf(*slot->attachment, m_attachment)) return;
  // Offsets of another size, such as the empty list left by an attachment change, restart from
  // zero so that blending has a full buffer to write to.
  if (slot->deform.size() != static_cast<size_t>(m_valueCount)) slot->deform.assign(m_valueCount, 0.f);
  blendInto(time, alpha, slot->deform.data());
}

void AttachmentTimeline::addFrame(float time, const std::string& attachmentName) {
  m_times.push_back(time);
  m_names.push_back(attachmentName);
}

// Names cannot be blended, so alpha is ignored and the caller's `discrete` flag decides whether
// the key applies. A name that neither the active nor the default skin has hides the slot, just as
// an empty one does.
void AttachmentTimeline::apply(Skeleton& skeleton, float time, float, bool discrete) const {
  if (!discrete || m_times.empty() || time < m_times.front()) return;
  Slot* slot = activeSlot(skeleton, m_slot);
  if (!slot) return;
  const std::string& name = m_names[keyAtOrBefore(m_times, time)];
  slot->setAttachment(name.empty() ? nullptr : skeleton.getAttachment(m_slot, name));
}

void DrawOrderTimeline::addFrame(float time, std::vector<int> drawOrder) {
  m_times.push_back(time);
  m_orders.push_back(std::move(drawOrder));
}

void DrawOrderTimeline::apply(Skeleton& skeleton, float time, float, bool discrete) const {
  if (!discrete || m_times.empty() || time < m_times.front()) return;
  const std::vector<int>& order = m_orders[keyAtOrBefore(m_times, time)];
  std::vector<int>& drawOrder = skeleton.drawOrder();
  // A stored order whose size differs from the slot list, an empty one for instance, means slot
  // index order: 0, 1, 2 for three slots.
  if (order.size() != drawOrder.size()) {
    for (size_t i = 0; i < drawOrder.size(); ++i) drawOrder[i] = static_cast<int>(i);
    return;
  }
  drawOrder = order;
}

// With duration 2, a track time of 2.5 loops to 0.5 and otherwise holds at 2. A looping time of
// exactly 2 gives 0, so the end pose itself is not reached. The zero check also keeps fmod from
// returning NaN.
float SkeletonAnimation::localTime(float trackTime, bool loop) const {
  if (duration <= 0.f) return 0.f;
  if (loop) return std::fmod(trackTime, duration);
  return std::min(trackTime, duration);
}

void SkeletonAnimation::apply(Skeleton& skeleton, float time, bool loop, float alpha, bool discrete) const {
  const float t = localTime(time, loop);
  // Order matters: DeformTimeline checks the attachment shown at that moment, and a change of
  // attachment by a later timeline clears the offsets just written.
  for (const auto& timeline : timelines) timeline->apply(skeleton, t, alpha, discrete);
}

// Rebuilds everything from scratch, so it can be called again after timelines change. An event
// later than the last key lengthens the animation.
void SkeletonAnimation::finishLoading() {
  duration = 0.f;
  m_propertyIds.clear();
  for (const auto& timeline : timelines) {
    duration = std::max(duration, timeline->duration());
    m_propertyIds.push_back(timeline->propertyId());
  }
  for (const SkeletonEvent& event : events) duration = std::max(duration, event.time);
  // keysProperty() searches by bisection and needs sorted ids; duplicates do no harm.
  std::sort(m_propertyIds.begin(), m_propertyIds.end());
}

bool SkeletonAnimation::keysProperty(int propertyId) const {
  return std::binary_search(m_propertyIds.begin(), m_propertyIds.end(), propertyId);
}

}  // namespace brio

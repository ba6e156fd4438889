#include "engine/skeleton/skeleton_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/attachment.h"
#include "engine/skeleton/skeleton.h"

namespace brio {

namespace {

// Angle difference brought into [-180, 180).
float wrapDegrees(float degrees) {
  return degrees - 360.f * std::floor((degrees + 180.f) / 360.f);
}

float bezierAt(float t, float p1, float p2) {
  const float u = 1.f - t;
  return 3.f * u * u * t * p1 + 3.f * u * t * t * p2 + t * t * t;
}

// Index of the last key at or before `time` (time must not be before the first key).
int keyAtOrBefore(const std::vector<float>& times, float time) {
  const auto it = std::upper_bound(times.begin(), times.end(), time);
  return static_cast<int>(it - times.begin()) - 1;
}

// Whether a linked mesh takes the deform keys of `source`.
bool followsDeformOf(const Attachment& shown, const Attachment* source) {
  if (shown.type() != AttachmentType::Mesh) return false;
  return static_cast<const VertexAttachment&>(shown).deformSource == source;
}

}  // namespace

Curve Curve::stepped() {
  Curve curve;
  curve.kind_ = Kind::Stepped;
  return curve;
}

Curve Curve::bezier(float cx1, float cy1, float cx2, float cy2) {
  Curve curve;
  curve.kind_ = Kind::Bezier;
  curve.cx1_ = std::clamp(cx1, 0.f, 1.f);
  curve.cy1_ = cy1;
  curve.cx2_ = std::clamp(cx2, 0.f, 1.f);
  curve.cy2_ = cy2;
  return curve;
}

float Curve::apply(float percent) const {
  percent = std::clamp(percent, 0.f, 1.f);
  switch (kind_) {
    case Kind::Linear:
      return percent;
    case Kind::Stepped:
      return percent >= 1.f ? 1.f : 0.f;
    case Kind::Bezier:
      break;
  }
  // x(t) rises monotonically from 0 to 1: find t with x(t) = percent by bisection, then read y(t).
  float low = 0.f, high = 1.f;
  for (int i = 0; i < 30; ++i) {
    const float mid = 0.5f * (low + high);
    if (bezierAt(mid, cx1_, cx2_) < percent) {
      low = mid;
    } else {
      high = mid;
    }
  }
  return bezierAt(0.5f * (low + high), cy1_, cy2_);
}

void CurveTimeline::addFrame(float time, const float* values, const Curve& curve) {
  times_.push_back(time);
  values_.insert(values_.end(), values, values + valuesPerFrame_);
  curves_.push_back(curve);
}

bool CurveTimeline::sample(float time, float* out, bool wrap) const {
  if (times_.empty() || time < times_.front()) return false;
  const int key = keyAtOrBefore(times_, time);
  const float* from = &values_[key * valuesPerFrame_];
  if (key + 1 >= frameCount()) {
    std::copy(from, from + valuesPerFrame_, out);
    return true;
  }
  const float* to = from + valuesPerFrame_;
  const float span = times_[key + 1] - times_[key];
  const float percent = curves_[key].apply(span > 0.f ? (time - times_[key]) / span : 1.f);
  for (int i = 0; i < valuesPerFrame_; ++i) {
    const float delta = wrap ? wrapDegrees(to[i] - from[i]) : to[i] - from[i];
    out[i] = from[i] + delta * percent;
  }
  return true;
}

bool CurveTimeline::blendInto(float time, float alpha, float* inout) const {
  if (times_.empty() || time < times_.front()) return false;
  const int key = keyAtOrBefore(times_, time);
  const float* from = &values_[key * valuesPerFrame_];
  const bool last = key + 1 >= frameCount();
  const float span = last ? 0.f : times_[key + 1] - times_[key];
  const float percent = last ? 0.f : curves_[key].apply(span > 0.f ? (time - times_[key]) / span : 1.f);
  for (int i = 0; i < valuesPerFrame_; ++i) {
    const float value = last ? from[i] : from[i] + (from[i + valuesPerFrame_] - from[i]) * percent;
    inout[i] += (value - inout[i]) * alpha;
  }
  return true;
}

int CurveTimeline::keyAt(float time) const {
  if (times_.empty() || time < times_.front()) return -1;
  return keyAtOrBefore(times_, time);
}

void IkTimeline::addFrame(float time, float mix, int bendDirection, const Curve& curve) {
  CurveTimeline::addFrame(time, &mix, curve);
  bendDirections_.push_back(bendDirection < 0 ? -1 : 1);
}

void IkTimeline::apply(Skeleton& skeleton, float time, float alpha, bool) const {
  if (constraint_ < 0 || constraint_ >= static_cast<int>(skeleton.ikConstraints().size())) return;
  IkConstraint& constraint = skeleton.ikConstraints()[constraint_];
  const int key = keyAt(time);
  if (key < 0) return;
  blendInto(time, alpha, &constraint.mix);
  if (alpha >= 0.5f) constraint.bendDirection = bendDirections_[key];
}

void TransformConstraintTimeline::apply(Skeleton& skeleton, float time, float alpha, bool) const {
  if (constraint_ < 0 || constraint_ >= static_cast<int>(skeleton.transformConstraints().size())) return;
  TransformConstraint& constraint = skeleton.transformConstraints()[constraint_];
  float mixes[4] = {constraint.rotateMix, constraint.translateMix, constraint.scaleMix, constraint.shearMix};
  if (!blendInto(time, alpha, mixes)) return;
  constraint.rotateMix = mixes[0];
  constraint.translateMix = mixes[1];
  constraint.scaleMix = mixes[2];
  constraint.shearMix = mixes[3];
}

int BoneTimeline::propertyId() const {
  static const Kind kKinds[] = {Kind::Rotate, Kind::Translate, Kind::Scale, Kind::Shear};
  return makePropertyId(kKinds[static_cast<int>(property_)], bone_);
}

void BoneTimeline::apply(Skeleton& skeleton, float time, float alpha, bool) const {
  if (bone_ < 0 || bone_ >= static_cast<int>(skeleton.bones().size())) return;
  float v[2];
  if (!sample(time, v, property_ == Property::Rotate)) return;
  Bone& bone = skeleton.bones()[bone_];
  const BoneData& setup = bone.data();
  switch (property_) {
    case Property::Rotate: {
      const float target = setup.rotation + v[0];
      bone.rotation = alpha >= 1.f ? target : bone.rotation + wrapDegrees(target - bone.rotation) * alpha;
      break;
    }
    case Property::Translate:
      bone.x += (setup.x + v[0] - bone.x) * alpha;
      bone.y += (setup.y + v[1] - bone.y) * alpha;
      break;
    case Property::Scale:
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
  if (slot_ < 0 || slot_ >= static_cast<int>(skeleton.slots().size())) return;
  float v[4];
  if (!sample(time, v)) return;
  Color4F& color = skeleton.slots()[slot_].color;
  color.r += (v[0] - color.r) * alpha;
  color.g += (v[1] - color.g) * alpha;
  color.b += (v[2] - color.b) * alpha;
  color.a += (v[3] - color.a) * alpha;
}

void DeformTimeline::apply(Skeleton& skeleton, float time, float alpha, bool) const {
  if (slot_ < 0 || slot_ >= static_cast<int>(skeleton.slots().size())) return;
  Slot& slot = skeleton.slots()[slot_];
  if (!slot.attachment || (slot.attachment != attachment_ && !followsDeformOf(*slot.attachment, attachment_))) return;
  if (slot.deform.size() != static_cast<size_t>(valueCount_)) slot.deform.assign(valueCount_, 0.f);
  blendInto(time, alpha, slot.deform.data());
}

void AttachmentTimeline::addFrame(float time, const std::string& attachmentName) {
  times_.push_back(time);
  names_.push_back(attachmentName);
}

void AttachmentTimeline::apply(Skeleton& skeleton, float time, float, bool discrete) const {
  if (!discrete || times_.empty() || time < times_.front()) return;
  if (slot_ < 0 || slot_ >= static_cast<int>(skeleton.slots().size())) return;
  const std::string& name = names_[keyAtOrBefore(times_, time)];
  skeleton.slots()[slot_].setAttachment(name.empty() ? nullptr : skeleton.getAttachment(slot_, name));
}

void DrawOrderTimeline::addFrame(float time, std::vector<int> drawOrder) {
  times_.push_back(time);
  orders_.push_back(std::move(drawOrder));
}

void DrawOrderTimeline::apply(Skeleton& skeleton, float time, float, bool discrete) const {
  if (!discrete || times_.empty() || time < times_.front()) return;
  const std::vector<int>& order = orders_[keyAtOrBefore(times_, time)];
  std::vector<int>& drawOrder = skeleton.drawOrder();
  if (order.size() != drawOrder.size()) {
    for (size_t i = 0; i < drawOrder.size(); ++i) drawOrder[i] = static_cast<int>(i);
    return;
  }
  drawOrder = order;
}

float SkeletonAnimation::localTime(float trackTime, bool loop) const {
  if (duration <= 0.f) return 0.f;
  if (loop) return std::fmod(trackTime, duration);
  return std::min(trackTime, duration);
}

void SkeletonAnimation::apply(Skeleton& skeleton, float time, bool loop, float alpha, bool discrete) const {
  const float t = localTime(time, loop);
  for (const auto& timeline : timelines) timeline->apply(skeleton, t, alpha, discrete);
}

void SkeletonAnimation::finishLoading() {
  duration = 0.f;
  propertyIds_.clear();
  for (const auto& timeline : timelines) {
    duration = std::max(duration, timeline->duration());
    propertyIds_.push_back(timeline->propertyId());
  }
  for (const SkeletonEvent& event : events) duration = std::max(duration, event.time);
  std::sort(propertyIds_.begin(), propertyIds_.end());
}

bool SkeletonAnimation::keysProperty(int propertyId) const {
  return std::binary_search(propertyIds_.begin(), propertyIds_.end(), propertyId);
}


}  // namespace brio

// Animations: keyed timelines that pose a skeleton at a given time, with linear, stepped and bezier curves between
// keys. Read-only after loading.
//
// Timelines leave alone what is not active (see Skeleton): the bones and constraints of a skin that is not set, and
// the slots of such bones.
//
// Values are relative to the setup pose: a rotate key adds degrees to the bone's setup rotation, a translate key adds
// points to its setup position, a scale key multiplies its setup scale, a shear key adds degrees. Before an
// animation's first key a timeline leaves its property alone; after the last key it holds the last value.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/types.h"

namespace brio {

class Attachment;
class Skeleton;

// How the value moves from one key to the next, as a function of the time fraction between them.
class Curve {
 public:
  static Curve linear() { return Curve(); }
  static Curve stepped();
  // Cubic bezier from (0, 0) to (1, 1) with control points (cx1, cy1), (cx2, cy2): x is the time fraction, y the
  // value fraction. cx1 and cx2 are clamped to [0, 1] so that the time axis never turns back.
  static Curve bezier(float cx1, float cy1, float cx2, float cy2);

  // Value fraction for a time fraction in [0, 1].
  float apply(float percent) const;

 private:
  enum class Kind { Linear, Stepped, Bezier };
  Kind m_kind = Kind::Linear;
  float m_cx1 = 0.f, m_cy1 = 0.f, m_cx2 = 1.f, m_cy2 = 1.f;
};

struct SkeletonEventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0.f;
  std::string stringValue;
};

// An event key of an animation, with the key's own values (which default to the SkeletonEventData's).
struct SkeletonEvent {
  std::string name;
  float time = 0.f;  // seconds into the animation
  int intValue = 0;
  float floatValue = 0.f;
  std::string stringValue;
};

class Timeline {
 public:
  virtual ~Timeline() = default;
  // Poses the skeleton at `time` (seconds into the animation). The result is mixed with the current pose:
  // current + (keyed - current) * alpha. Attachment and draw-order timelines cannot mix and act only when
  // `discrete` is true.
  virtual void apply(Skeleton& skeleton, float time, float alpha, bool discrete) const = 0;
  virtual float duration() const = 0;
  // Names the property the timeline keys (kind and bone or slot), so crossfades can tell which properties two
  // animations share.
  virtual int propertyId() const = 0;

 protected:
  enum class Kind {
    Rotate,
    Translate,
    Scale,
    Shear,
    Color,
    Attachment,
    Deform,
    DrawOrder,
    Ik,
    Transform,
    TwoColor,
    PathPosition,
    PathSpacing,
    PathMix
  };
  static int makePropertyId(Kind kind, int index) { return (static_cast<int>(kind) << 24) | (index & 0xffffff); }
};

// Keys of a fixed number of float values each, with a curve from each key to the next.
class CurveTimeline : public Timeline {
 public:
  explicit CurveTimeline(int valuesPerFrame) : m_valuesPerFrame(valuesPerFrame) {}
  // Keys must come in time order (equal times allowed).
  void addFrame(float time, const float* values, const Curve& curve);
  int frameCount() const { return static_cast<int>(m_times.size()); }
  float duration() const override { return m_times.empty() ? 0.f : m_times.back(); }

 protected:
  // Writes the interpolated values at `time`; false before the first key. With wrapDegrees, one value is an angle
  // that turns the short way round between keys.
  bool sample(float time, float* out, bool wrapDegrees = false) const;
  // Mixes the interpolated values at `time` into `inout` (inout + (value - inout) * alpha); false before the first
  // key.
  bool blendInto(float time, float alpha, float* inout) const;
  // Index of the last key at or before `time`; -1 before the first key.
  int keyAt(float time) const;

 private:
  int m_valuesPerFrame;
  std::vector<float> m_times;
  std::vector<float> m_values;
  std::vector<Curve> m_curves;
};

class BoneTimeline : public CurveTimeline {
 public:
  enum class Property { Rotate, Translate, Scale, Shear };
  BoneTimeline(Property property, int bone)
      : CurveTimeline(property == Property::Rotate ? 1 : 2), m_property(property), m_bone(bone) {}
  void apply(Skeleton& skeleton, float time, float alpha, bool discrete) const override;
  int propertyId() const override;
  Property property() const { return m_property; }
  int bone() const { return m_bone; }

 private:
  Property m_property;
  int m_bone;
};

// Keys of r, g, b, a in [0, 1] for a slot's colour.
class ColorTimeline : public CurveTimeline {
 public:
  explicit ColorTimeline(int slot) : CurveTimeline(4), m_slot(slot) {}
  void apply(Skeleton& skeleton, float time, float alpha, bool discrete) const override;
  int propertyId() const override { return makePropertyId(Kind::Color, m_slot); }

 private:
  int m_slot;
};

// Keys of a slot's two-colour tint: the light colour r, g, b, a and the dark colour r, g, b, in [0, 1].
class TwoColorTimeline : public CurveTimeline {
 public:
  explicit TwoColorTimeline(int slot) : CurveTimeline(7), m_slot(slot) {}
  void apply(Skeleton& skeleton, float time, float alpha, bool discrete) const override;
  int propertyId() const override { return makePropertyId(Kind::TwoColor, m_slot); }

 private:
  int m_slot;
};

// Keys naming the attachment a slot shows; an empty name shows none.
class AttachmentTimeline : public Timeline {
 public:
  explicit AttachmentTimeline(int slot) : m_slot(slot) {}
  void addFrame(float time, const std::string& attachmentName);
  void apply(Skeleton& skeleton, float time, float alpha, bool discrete) const override;
  float duration() const override { return m_times.empty() ? 0.f : m_times.back(); }
  int propertyId() const override { return makePropertyId(Kind::Attachment, m_slot); }

 private:
  int m_slot;
  std::vector<float> m_times;
  std::vector<std::string> m_names;
};

// Keys of offsets added to the vertices of one mesh, bounding box, clipping polygon or path while a slot shows it: x, y
// per vertex, or per bone influence of a weighted attachment.
class DeformTimeline : public CurveTimeline {
 public:
  DeformTimeline(int slot, const Attachment* attachment, int valueCount)
      : CurveTimeline(valueCount), m_slot(slot), m_attachment(attachment), m_valueCount(valueCount) {}
  void apply(Skeleton& skeleton, float time, float alpha, bool discrete) const override;
  int propertyId() const override { return makePropertyId(Kind::Deform, m_slot); }

 private:
  int m_slot;
  const Attachment* m_attachment;
  int m_valueCount;
};

// Keys of an IK constraint's mix and bend direction (which does not interpolate: each key's holds until the next).
class IkTimeline : public CurveTimeline {
 public:
  explicit IkTimeline(int constraint) : CurveTimeline(1), m_constraint(constraint) {}
  void addFrame(float time, float mix, int bendDirection, const Curve& curve);
  void apply(Skeleton& skeleton, float time, float alpha, bool discrete) const override;
  int propertyId() const override { return makePropertyId(Kind::Ik, m_constraint); }

 private:
  int m_constraint;
  std::vector<int> m_bendDirections;
};

// Keys of a transform constraint's rotate, translate, scale and shear mixes.
class TransformConstraintTimeline : public CurveTimeline {
 public:
  explicit TransformConstraintTimeline(int constraint) : CurveTimeline(4), m_constraint(constraint) {}
  void apply(Skeleton& skeleton, float time, float alpha, bool discrete) const override;
  int propertyId() const override { return makePropertyId(Kind::Transform, m_constraint); }

 private:
  int m_constraint;
};

// Keys of a path constraint's position, spacing, or rotate and translate mixes.
class PathConstraintTimeline : public CurveTimeline {
 public:
  enum class Property { Position, Spacing, Mix };
  PathConstraintTimeline(Property property, int constraint)
      : CurveTimeline(property == Property::Mix ? 2 : 1), m_property(property), m_constraint(constraint) {}
  void apply(Skeleton& skeleton, float time, float alpha, bool discrete) const override;
  int propertyId() const override;

 private:
  Property m_property;
  int m_constraint;
};

// Keys of a whole draw order: slot indices from back to front; an empty order is the setup order.
class DrawOrderTimeline : public Timeline {
 public:
  void addFrame(float time, std::vector<int> drawOrder);
  void apply(Skeleton& skeleton, float time, float alpha, bool discrete) const override;
  float duration() const override { return m_times.empty() ? 0.f : m_times.back(); }
  int propertyId() const override { return makePropertyId(Kind::DrawOrder, 0); }

 private:
  std::vector<float> m_times;
  std::vector<std::vector<int>> m_orders;
};

class SkeletonAnimation {
 public:
  std::string name;
  float duration = 0.f;  // seconds: the time of the last key of any timeline
  std::vector<std::unique_ptr<Timeline>> timelines;
  std::vector<SkeletonEvent> events;  // sorted by time

  // Poses the skeleton at `time` seconds of track time; with `loop` the time wraps at the duration, otherwise it
  // stops at the duration. See Timeline::apply for alpha and discrete.
  void apply(Skeleton& skeleton, float time, bool loop, float alpha, bool discrete) const;
  // Time into the animation for a track time.
  float localTime(float trackTime, bool loop) const;

  // Call once the timelines are in: sets the duration from the last keys and indexes the keyed properties.
  void finishLoading();
  // Whether some timeline of this animation keys that property (Timeline::propertyId).
  bool keysProperty(int propertyId) const;

 private:
  std::vector<int> m_propertyIds;  // sorted
};

}  // namespace brio

// A posable skeleton instance: bones with local and world transforms, slots with colour and attachment, the draw
// order and the active skin. One instance per displayed skeleton; engine thread only.
//
// World transform convention: skeleton space has x to the right and y up; angles are degrees counter-clockwise.
// A bone's world transform maps a point (px, py) of the bone's space to skeleton space as
//   x' = a * px + b * py + worldX,   y' = c * px + d * py + worldY.
// Its local matrix is built from rotation r, shears shX, shY and scales sX, sY:
//   la = cos(r + shX) * sX,  lb = cos(r + 90 + shY) * sY,  lc = sin(r + shX) * sX,  ld = sin(r + 90 + shY) * sY,
// placed at (x, y) in the parent's space; the world transform is parent-world * local (root: local as is).
// IK constraints then turn their bones without changing the local pose: the world transform uses the turned
// rotation (Bone::appliedRotation).
//
// Skin-only bones and constraints (BoneData::skinRequired and the constraints' flag) are active only while the set
// skin, or the default skin, lists them; a listed bone also activates its parents. Inactive bones' slots draw
// nothing and animations leave them alone; inactive constraints do not act. A constraint is also inactive while
// its target bone (or a path constraint's target slot's bone) is.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/skeleton/path_constraint.h"
#include "engine/skeleton/skeleton_data.h"

namespace brio {

// Turns the 2 x 2 matrix (a b; c d) of a world transform by `radians` counter-clockwise (in skeleton space).
inline void turnMatrix(float radians, float* a, float* b, float* c, float* d) {
  const float cosT = std::cos(radians), sinT = std::sin(radians);
  const float na = cosT * *a - sinT * *c, nb = cosT * *b - sinT * *d;
  *c = sinT * *a + cosT * *c;
  *d = sinT * *b + cosT * *d;
  *a = na;
  *b = nb;
}

class Bone {
 public:
  Bone(const BoneData& data, Bone* parent) : m_data(data), m_parent(parent) { setToSetupPose(); }

  const BoneData& data() const { return m_data; }
  const Bone* parent() const { return m_parent; }

  // Local pose, written by animations.
  float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f, shearX = 0.f, shearY = 0.f;

  void setToSetupPose();
  // Needs the parent's world transform to be current (Skeleton::updateWorldTransform walks parents first).
  void updateWorldTransform() { updateWorldTransformWith(rotation); }
  // The same with another rotation in place of the local one, for constraints; the local pose is left as it is.
  void updateWorldTransformWith(float appliedRotation);
  // Rotation the last world transform was made with (differs from `rotation` when a constraint turned the bone).
  float appliedRotation() const { return m_appliedRotation; }
  bool isDescendantOf(const Bone& ancestor) const;
  // False while it is a skin-only bone of a skin that is not set (see the top of this file).
  bool isActive() const { return m_active; }
  void setActive(bool active) { m_active = active; }
  // Replaces the world transform (constraints that act in skeleton space); children are not updated here.
  void setWorldTransform(float a, float b, float c, float d, float worldX, float worldY);

  // World transform, valid after updateWorldTransform().
  float a() const { return m_a; }
  float b() const { return m_b; }
  float c() const { return m_c; }
  float d() const { return m_d; }
  float worldX() const { return m_worldX; }
  float worldY() const { return m_worldY; }
  Vec2 localToWorld(const Vec2& local) const;
  Vec2 worldToLocal(const Vec2& world) const;
  // Direction of the bone's x axis in skeleton space, degrees.
  float worldRotationX() const;
  // Length of the bone's x and y axes in skeleton space.
  float worldScaleX() const;
  float worldScaleY() const;

 private:
  const BoneData& m_data;
  Bone* m_parent;
  float m_a = 1.f, m_b = 0.f, m_c = 0.f, m_d = 1.f, m_worldX = 0.f, m_worldY = 0.f;
  float m_appliedRotation = 0.f;
  bool m_active = true;
};

// Pose state of an IK constraint; animations key mix and bend direction.
struct IkConstraint {
  explicit IkConstraint(const IkConstraintData& setup) : data(&setup) { setToSetupPose(); }
  void setToSetupPose() {
    mix = data->mix;
    bendDirection = data->bendDirection;
  }
  const IkConstraintData* data;
  float mix = 1.f;
  int bendDirection = 1;
  bool active = true;
};

// Pose state of a transform constraint; animations key its mixes.
struct TransformConstraint {
  explicit TransformConstraint(const TransformConstraintData& setup) : data(&setup) { setToSetupPose(); }
  void setToSetupPose() {
    rotateMix = data->rotateMix;
    translateMix = data->translateMix;
    scaleMix = data->scaleMix;
    shearMix = data->shearMix;
  }
  const TransformConstraintData* data;
  float rotateMix = 1.f, translateMix = 1.f, scaleMix = 1.f, shearMix = 1.f;
  bool active = true;
};

class Slot {
 public:
  Slot(const SlotData& data, Bone& bone) : m_data(data), m_bone(bone) {}

  const SlotData& data() const { return m_data; }
  const Bone& bone() const { return m_bone; }
  Color4F color;
  // Two-colour tint: what the image's dark parts take (alpha unused); black tints with `color` alone.
  Color4F darkColor{0.f, 0.f, 0.f, 1.f};
  // Owned by a skin of the skeleton's data; null shows nothing.
  const Attachment* attachment = nullptr;
  // Offsets added to the vertices of a mesh or bounding box attachment (see DeformTimeline); empty for none.
  std::vector<float> deform;

  // Shows another attachment; a change of attachment drops the deform offsets.
  void setAttachment(const Attachment* shown) {
    if (shown != attachment) deform.clear();
    attachment = shown;
  }

 private:
  const SlotData& m_data;
  Bone& m_bone;
};

class Skeleton {
 public:
  // Builds bones and slots in the setup pose with the default skin (when the data has one).
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  const SkeletonData& data() const { return *m_data; }
  const std::shared_ptr<const SkeletonData>& sharedData() const { return m_data; }

  std::vector<Bone>& bones() { return m_bones; }
  const std::vector<Bone>& bones() const { return m_bones; }
  std::vector<Slot>& slots() { return m_slots; }
  const std::vector<Slot>& slots() const { return m_slots; }
  std::vector<IkConstraint>& ikConstraints() { return m_ikConstraints; }
  std::vector<TransformConstraint>& transformConstraints() { return m_transformConstraints; }
  std::vector<PathConstraint>& pathConstraints() { return m_pathConstraints; }
  // Slot indices from back to front.
  std::vector<int>& drawOrder() { return m_drawOrder; }
  const std::vector<int>& drawOrder() const { return m_drawOrder; }

  // Lookups by name; null when missing.
  Bone* findBone(const std::string& name);
  const Bone* findBone(const std::string& name) const;
  Slot* findSlot(const std::string& name);

  // Tint multiplied into every slot's colour when drawing.
  Color4F color;

  void setToSetupPose();
  void setBonesToSetupPose();  // bones and constraints
  void setSlotsToSetupPose();  // colours, setup attachments and the setup draw order
  // Recomputes every bone's world transform, parents first, then applies the active IK, transform and path
  // constraints in their order (each moves its bones and recomputes their descendants). Call after posing and
  // before drawing or hit tests.
  void updateWorldTransform();

  // Switches to the named skin; false (and no change) when the data has none of that name. Each slot whose setup
  // attachment name the new skin holds shows the new skin's attachment; the skin's skin-only bones and
  // constraints become active, those of the skin before it inactive.
  bool setSkin(const std::string& name);
  const Skin* skin() const { return m_skin; }
  // The attachment of that name for the slot: from the active skin, else the default skin; null when neither has it.
  const Attachment* getAttachment(int slot, const std::string& name) const;
  // Shows the named attachment in the slot (empty name: none); false when the slot or attachment is unknown.
  bool setAttachment(const std::string& slotName, const std::string& attachmentName);

  // Axis-aligned bounds of the visible region and mesh attachments of active slots in skeleton space; zero when
  // nothing shows.
  // Uses the current world transforms.
  Rect getBounds() const;

 private:
  // A constraint in the order constraints apply.
  struct ConstraintRef {
    enum class Kind { Ik, Transform, Path } kind;
    int index;
  };

  void buildConstraintOrder();
  void resolveSetupAttachments();
  // Sets which bones and constraints are active for the skins set now.
  void updateActive();
  bool skinsList(std::vector<int> Skin::Required::*list, int index) const;
  void applyConstraint(const ConstraintRef& constraint);
  void applyIk(const IkConstraint& constraint);
  void applyTransform(const TransformConstraint& constraint);
  void applyPath(PathConstraint& constraint);
  void updateDescendants(const Bone& bone);
  // Recomputes the descendants of the given bones that are not among them, parents first.
  void updateChildrenOf(const std::vector<int>& bones);

  std::shared_ptr<const SkeletonData> m_data;
  std::vector<Bone> m_bones;
  std::vector<Slot> m_slots;
  std::vector<IkConstraint> m_ikConstraints;
  std::vector<TransformConstraint> m_transformConstraints;
  std::vector<PathConstraint> m_pathConstraints;
  // Ascending order; among equal orders IK, then transform, then path constraints.
  std::vector<ConstraintRef> m_constraintOrder;
  std::vector<const Attachment*> m_setupAttachments;  // per slot, for the active skin: posing runs every frame
  std::vector<int> m_drawOrder;
  const Skin* m_skin = nullptr;
};

}  // namespace brio

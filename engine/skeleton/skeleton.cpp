/*
 * Poses a skeleton built from shared data: local bone values become world matrices, which
 * constraints then adjust. updateWorldTransform() goes through the bones with parents before
 * children, then runs the active constraints in a fixed order, each starting from the matrices the
 * earlier ones left. A constraint that moves a bone also refreshes the bones below it, using the
 * rotation each was last given. The chosen skin, with the default skin behind it, decides which
 * attachments the slots find and which bones and constraints are active.
 */
#include "engine/skeleton/skeleton.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/skeleton/ik_solver.h"

namespace brio {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.f;
constexpr float kRadToDeg = 180.f / kPi;

// Angle brought into [-pi, pi).
float wrapRadians(float radians) { return radians - 2.f * kPi * std::floor((radians + kPi) / (2.f * kPi)); }

}  // namespace

void Bone::setToSetupPose() {
  x = m_data.x;
  y = m_data.y;
  rotation = m_data.rotation;
  scaleX = m_data.scaleX;
  scaleY = m_data.scaleY;
  shearX = m_data.shearX;
  shearY = m_data.shearY;
}

// Builds the world matrix from the local values, with `applied` in place of `rotation`. The
// parent's world matrix must be current. Since `rotation` itself is not written, an IK result
// never leaks into the animated pose.
void Bone::updateWorldTransformWith(float applied) {
  // Kept so that a refresh after an ancestor has moved can repeat the same rotation, including one
  // that IK chose.
  m_appliedRotation = applied;
  // The columns of the matrix are the bone's axes: (a, c) is x and (b, d) is y, 90 degrees further
  // on. A rotation of 90 with scale 1 and no shear gives x = (0, 1) and y = (-1, 0). Shear tilts
  // each axis separately.
  const float rx = (applied + shearX) * kDegToRad;
  const float ry = (applied + 90.f + shearY) * kDegToRad;
  const float la = std::cos(rx) * scaleX, lb = std::cos(ry) * scaleY;
  const float lc = std::sin(rx) * scaleX, ld = std::sin(ry) * scaleY;
  if (!m_parent) {
    m_a = la, m_b = lb, m_c = lc, m_d = ld;
    m_worldX = x;
    m_worldY = y;
    return;
  }
  const float pa = m_parent->m_a, pb = m_parent->m_b, pc = m_parent->m_c, pd = m_parent->m_d;
  // The position goes through the parent's full matrix in each transform mode; the modes below
  // only change which rotation and scale are inherited.
  m_worldX = pa * x + pb * y + m_parent->m_worldX;
  m_worldY = pc * x + pd * y + m_parent->m_worldY;
  // The part of the parent's matrix the bone inherits; the world matrix is that times the local matrix.
  float ma = pa, mb = pb, mc = pc, md = pd;
  switch (m_data.transformMode) {
    case TransformMode::Normal: break;
    case TransformMode::OnlyTranslation: ma = 1.f, mb = 0.f, mc = 0.f, md = 1.f; break;
    case TransformMode::NoRotationOrReflection:
      // The lengths of the parent's axes are its scale without direction or sign: a parent turned
      // by 90 degrees and scaled by 2 gives 2 on the diagonal.
      ma = std::sqrt(pa * pa + pc * pc), mb = 0.f, mc = 0.f, md = std::sqrt(pb * pb + pd * pd);
      break;
    case TransformMode::NoScale:
    case TransformMode::NoScaleOrReflection: {
      // A pure rotation is rebuilt from the direction of the parent's x axis. Only NoScale keeps a
      // mirrored parent's reflection, by turning the y column around when the determinant is
      // negative.
      const float angle = std::atan2(pc, pa);
      const float flip = m_data.transformMode == TransformMode::NoScale && pa * pd - pb * pc < 0.f ? -1.f : 1.f;
      ma = std::cos(angle), mb = -std::sin(angle) * flip, mc = std::sin(angle), md = std::cos(angle) * flip;
      break;
    }
  }
  m_a = ma * la + mb * lc;
  m_b = ma * lb + mb * ld;
  m_c = mc * la + md * lc;
  m_d = mc * lb + md * ld;
}

Vec2 Bone::localToWorld(const Vec2& local) const {
  return Vec2(m_a * local.x + m_b * local.y + m_worldX, m_c * local.x + m_d * local.y + m_worldY);
}

// Multiplies by the inverse of the world matrix. A matrix flattened to a line or a point has no
// inverse, so the result is then a default Vec2.
Vec2 Bone::worldToLocal(const Vec2& world) const {
  const float det = m_a * m_d - m_b * m_c;
  if (det == 0.f) return Vec2();
  const float dx = world.x - m_worldX, dy = world.y - m_worldY;
  return Vec2((dx * m_d - dy * m_b) / det, (dy * m_a - dx * m_c) / det);
}

// Changes the world values only. The local values and the applied rotation stay, so the next
// updateWorldTransformWith() on this bone replaces what is set here.
void Bone::setWorldTransform(float a, float b, float c, float d, float worldX, float worldY) {
  m_a = a, m_b = b, m_c = c, m_d = d;
  m_worldX = worldX;
  m_worldY = worldY;
}

// Climbs the parent chain, starting above the bone, so a bone does not count as its own
// descendant.
bool Bone::isDescendantOf(const Bone& ancestor) const {
  for (const Bone* b = m_parent; b; b = b->m_parent) {
    if (b == &ancestor) return true;
  }
  return false;
}

float Bone::worldRotationX() const { return std::atan2(m_c, m_a) * kRadToDeg; }
// An axis length is never negative, so a mirrored bone reports a positive scale.
float Bone::worldScaleX() const { return std::sqrt(m_a * m_a + m_c * m_c); }
float Bone::worldScaleY() const { return std::sqrt(m_b * m_b + m_d * m_d); }

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : m_data(std::move(data)) {
  m_bones.reserve(m_data->bones.size());  // bones point at their parents inside this vector: no reallocation
  for (const BoneData& boneData : m_data->bones) {
    const bool hasParent = boneData.parent >= 0 && boneData.parent < static_cast<int>(m_bones.size());
    // A parent has to be built before its children. The single pass in updateWorldTransform() and
    // the refreshes after constraints rely on this order.
    BRIO_CHECK(boneData.parent < 0 || hasParent);
    m_bones.emplace_back(boneData, hasParent ? &m_bones[boneData.parent] : nullptr);
  }
  m_slots.reserve(m_data->slots.size());
  for (const SlotData& slotData : m_data->slots) {
    if (m_bones.empty()) break;
    const bool boneOk = slotData.bone >= 0 && slotData.bone < static_cast<int>(m_bones.size());
    BRIO_CHECK(boneOk);
    m_slots.emplace_back(slotData, m_bones[boneOk ? slotData.bone : 0]);
  }
  for (const IkConstraintData& ik : m_data->ikConstraints) m_ikConstraints.emplace_back(ik);
  for (const TransformConstraintData& tc : m_data->transformConstraints) m_transformConstraints.emplace_back(tc);
  for (const PathConstraintData& path : m_data->pathConstraints) m_pathConstraints.emplace_back(path);
  // The order of these calls matters: setToSetupPose() copies the attachments resolved here, and
  // updateWorldTransform() reads the active flags and the constraint order.
  buildConstraintOrder();
  resolveSetupAttachments();
  updateActive();
  setToSetupPose();
  updateWorldTransform();
}

void Skeleton::buildConstraintOrder() {
  using Kind = ConstraintRef::Kind;
  for (size_t i = 0; i < m_ikConstraints.size(); ++i) m_constraintOrder.push_back({Kind::Ik, static_cast<int>(i)});
  for (size_t i = 0; i < m_transformConstraints.size(); ++i) {
    m_constraintOrder.push_back({Kind::Transform, static_cast<int>(i)});
  }
  for (size_t i = 0; i < m_pathConstraints.size(); ++i) m_constraintOrder.push_back({Kind::Path, static_cast<int>(i)});
  const auto orderOf = [this](const ConstraintRef& ref) {
    switch (ref.kind) {
      case Kind::Ik: return m_ikConstraints[ref.index].data->order;
      case Kind::Transform: return m_transformConstraints[ref.index].data->order;
      case Kind::Path: break;
    }
    return m_pathConstraints[ref.index].data->order;
  };
  // Constraints with equal order keep the sequence they were added in: IK, transform, path. With
  // IK at 1, transform at 0 and path at 1, the run is transform, IK, path.
  std::stable_sort(m_constraintOrder.begin(), m_constraintOrder.end(),
                   [&](const ConstraintRef& a, const ConstraintRef& b) { return orderOf(a) < orderOf(b); });
}

Bone* Skeleton::findBone(const std::string& name) {
  // The constructor adds one bone per data entry in the same sequence, so an index into the data
  // is valid for m_bones too.
  const int index = m_data->findBone(name);
  return index < 0 ? nullptr : &m_bones[index];
}

const Bone* Skeleton::findBone(const std::string& name) const {
  const int index = m_data->findBone(name);
  return index < 0 ? nullptr : &m_bones[index];
}

Slot* Skeleton::findSlot(const std::string& name) {
  const int index = m_data->findSlot(name);
  return index < 0 ? nullptr : &m_slots[index];
}

// Resets local values only; world matrices stay as they were until updateWorldTransform() runs.
void Skeleton::setToSetupPose() {
  setBonesToSetupPose();
  setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
  for (Bone& bone : m_bones) bone.setToSetupPose();
  for (IkConstraint& ik : m_ikConstraints) ik.setToSetupPose();
  for (TransformConstraint& tc : m_transformConstraints) tc.setToSetupPose();
  for (PathConstraint& path : m_pathConstraints) path.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
  m_drawOrder.resize(m_slots.size());
  for (size_t i = 0; i < m_slots.size(); ++i) {
    // Slots are drawn in data order until something rearranges them.
    m_drawOrder[i] = static_cast<int>(i);
    Slot& slot = m_slots[i];
    slot.color = slot.data().color;
    slot.darkColor = slot.data().darkColor;
    slot.deform.clear();
    // Already looked up for the current skin by resolveSetupAttachments(), so a reset needs no
    // search by name.
    slot.attachment = m_setupAttachments[i];
  }
}

// All bones are placed before the first constraint runs, because a constraint may read a target
// anywhere in the skeleton.
void Skeleton::updateWorldTransform() {
  for (Bone& bone : m_bones) bone.updateWorldTransform();
  for (const ConstraintRef& constraint : m_constraintOrder) applyConstraint(constraint);
}

void Skeleton::applyConstraint(const ConstraintRef& constraint) {
  switch (constraint.kind) {
    case ConstraintRef::Kind::Ik: {
      const IkConstraint& ik = m_ikConstraints[constraint.index];
      if (ik.active) applyIk(ik);
      return;
    }
    case ConstraintRef::Kind::Transform: {
      const TransformConstraint& tc = m_transformConstraints[constraint.index];
      if (tc.active) applyTransform(tc);
      return;
    }
    case ConstraintRef::Kind::Path: break;
  }
  PathConstraint& path = m_pathConstraints[constraint.index];
  if (path.active) applyPath(path);
}

void Skeleton::applyPath(PathConstraint& constraint) {
  constraint.apply(*this);
  // apply() replaces the world matrices of the listed bones only, so the bones hanging from them
  // have to follow here.
  updateChildrenOf(constraint.data->bones);
}

// Refreshes each bone that has a listed ancestor but is not listed itself. With bones 1 and 2
// listed, 2 under 1, 3 under 2 and 4 under 3, it recomputes 3 and then 4.
void Skeleton::updateChildrenOf(const std::vector<int>& bones) {
  const auto listed = [&bones](const Bone& bone) {
    return std::find(bones.begin(), bones.end(), bone.data().index) != bones.end();
  };
  for (Bone& bone : m_bones) {
    // Recomputing a listed bone from its local values would throw away the place the path gave it.
    if (listed(bone)) continue;
    for (const Bone* parent = bone.parent(); parent; parent = parent->parent()) {
      if (listed(*parent)) {
        bone.updateWorldTransformWith(bone.appliedRotation());
        break;
      }
    }
  }
}

// Pulls each listed bone towards the target's world rotation, position, scale and shear, each by
// its own mix. The target's values are read once before the loop, so bones moved inside it do not
// shift the goal.
void Skeleton::applyTransform(const TransformConstraint& constraint) {
  const TransformConstraintData& data = *constraint.data;
  const Bone& target = m_bones[data.target];
  const float targetRotation = std::atan2(target.c(), target.a()) + data.offsetRotation * kDegToRad;
  const float targetScaleX = target.worldScaleX() + data.offsetScaleX;
  const float targetScaleY = target.worldScaleY() + data.offsetScaleY;
  // Shear is measured as the angle from the x axis to the y axis, a quarter turn for an unsheared
  // target.
  const float targetShear = std::atan2(target.d(), target.b()) - std::atan2(target.c(), target.a()) +
                            data.offsetShearY * kDegToRad;
  // The offset is in the target's local space, so it turns and scales with the target.
  const Vec2 targetPosition = target.localToWorld(Vec2(data.offsetX, data.offsetY));
  for (const int index : data.bones) {
    Bone& bone = m_bones[index];
    float a = bone.a(), b = bone.b(), c = bone.c(), d = bone.d();
    if (constraint.rotateMix != 0.f) {
      // Wrapping makes the bone turn the short way. From -170 to 170 degrees the difference is
      // 340, which wraps to -20, so a mix of 0.5 turns it by -10.
      turnMatrix(wrapRadians(targetRotation - std::atan2(c, a)) * constraint.rotateMix, &a, &b, &c, &d);
    }
    Vec2 position(bone.worldX(), bone.worldY());
    if (constraint.translateMix != 0.f) position += (targetPosition - position) * constraint.translateMix;
    if (constraint.scaleMix != 0.f) {
      const float sx = std::sqrt(a * a + c * c), sy = std::sqrt(b * b + d * d);
      // An axis of almost no length cannot be rescaled by a factor and would divide by about 0, so
      // it is left alone. Otherwise a length of 2, a goal of 3 and a mix of 0.5 give k = 1.25.
      if (sx > 1e-5f) {
        const float k = (sx + (targetScaleX - sx) * constraint.scaleMix) / sx;
        a *= k;
        c *= k;
      }
      if (sy > 1e-5f) {
        const float k = (sy + (targetScaleY - sy) * constraint.scaleMix) / sy;
        b *= k;
        d *= k;
      }
    }
    if (constraint.shearMix != 0.f) {
      // Measured again because the steps above may have turned the axes. The x axis stays put;
      // only the y axis changes direction, and it keeps its length.
      const float xAxis = std::atan2(c, a);
      const float shear = std::atan2(d, b) - xAxis;
      const float yAxis = xAxis + shear + wrapRadians(targetShear - shear) * constraint.shearMix;
      const float length = std::sqrt(b * b + d * d);
      b = std::cos(yAxis) * length;
      d = std::sin(yAxis) * length;
    }
    bone.setWorldTransform(a, b, c, d, position.x, position.y);
    // Done before the next listed bone is read, so a listed child starts from its moved parent. A
    // child listed before its ancestor would be recomputed from its local values when the
    // ancestor's turn comes, so parents belong first.
    updateDescendants(bone);
  }
}

// One pass is enough: parents precede children in m_bones, so each descendant finds its parent
// already refreshed.
void Skeleton::updateDescendants(const Bone& bone) {
  for (Bone& other : m_bones) {
    if (other.isDescendantOf(bone)) other.updateWorldTransformWith(other.appliedRotation());
  }
}

// Turns one bone, or a parent and its child, towards the target's world position. The solvers mix
// from the bone's own `rotation`, not the applied one, so a second IK constraint on the same bone
// does not build on the first one's turn.
void Skeleton::applyIk(const IkConstraint& constraint) {
  const IkConstraintData& data = *constraint.data;
  if (constraint.mix <= 0.f || data.bones.empty()) return;
  const Bone& target = m_bones[data.target];
  const Vec2 goal(target.worldX(), target.worldY());
  if (data.bones.size() == 1) {
    Bone& bone = m_bones[data.bones[0]];
    bone.updateWorldTransformWith(ik::solveOne(bone, goal, constraint.mix));
    updateDescendants(bone);
    return;
  }
  Bone& parent = m_bones[data.bones[0]];
  Bone& child = m_bones[data.bones[1]];
  const ik::TwoBoneRotations turned = ik::solveTwo(parent, child, goal, constraint.bendDirection, constraint.mix);
  // The parent goes first because the child's matrix is built on it.
  parent.updateWorldTransformWith(turned.parent);
  child.updateWorldTransformWith(turned.child);
  // This visits the child again, harmlessly: its solved rotation was stored as the applied one and
  // is simply repeated.
  updateDescendants(parent);
}

// Has to run again whenever m_skin changes, since the same name can lead to a different attachment
// in another skin.
void Skeleton::resolveSetupAttachments() {
  m_setupAttachments.resize(m_slots.size());
  for (size_t i = 0; i < m_slots.size(); ++i) {
    const std::string& name = m_slots[i].data().attachmentName;
    m_setupAttachments[i] = name.empty() ? nullptr : getAttachment(static_cast<int>(i), name);
  }
}

bool Skeleton::setSkin(const std::string& name) {
  const Skin* skin = m_data->findSkin(name);
  // An unknown name leaves the current skin and all slots untouched.
  if (!skin) return false;
  m_skin = skin;
  resolveSetupAttachments();
  updateActive();
  for (size_t i = 0; i < m_slots.size(); ++i) {
    const std::string& setupName = m_slots[i].data().attachmentName;
    if (setupName.empty()) continue;
    // Only the new skin is asked, not the default one. Slots whose setup attachment it holds
    // switch to it at once, whatever they showed before; the others keep what they show.
    if (const Attachment* attachment = skin->getAttachment(static_cast<int>(i), setupName)) {
      m_slots[i].setAttachment(attachment);
    }
  }
  return true;
}

// Tells whether the default skin or the current one requires the item at `index`. The member
// pointer chooses which of the skin's lists is searched.
bool Skeleton::skinsList(std::vector<int> Skin::Required::*list, int index) const {
  for (const Skin* skin : {m_data->defaultSkin(), m_skin}) {
    if (!skin) continue;
    const std::vector<int>& listed = skin->required().*list;
    if (std::find(listed.begin(), listed.end(), index) != listed.end()) return true;
  }
  return false;
}

void Skeleton::updateActive() {
  // Starts from the data alone, so bones that only a previous skin required are switched off
  // again.
  for (Bone& bone : m_bones) bone.setActive(!bone.data().skinRequired);
  for (const Skin* skin : {m_data->defaultSkin(), m_skin}) {
    if (!skin) continue;
    for (const int index : skin->required().bones) {
      // A required bone brings its whole parent chain along: bone 5 under 2 under 0 activates 5, 2
      // and 0. Its children are not included.
      for (int bone = index; bone >= 0; bone = m_data->bones[bone].parent) m_bones[bone].setActive(true);
    }
  }
  for (size_t i = 0; i < m_ikConstraints.size(); ++i) {
    IkConstraint& ik = m_ikConstraints[i];
    const bool listed = !ik.data->skinRequired || skinsList(&Skin::Required::ikConstraints, static_cast<int>(i));
    // Constraints come after the bones because an inactive target bone switches them off, even
    // when a skin lists them.
    ik.active = listed && m_bones[ik.data->target].isActive();
  }
  for (size_t i = 0; i < m_transformConstraints.size(); ++i) {
    TransformConstraint& tc = m_transformConstraints[i];
    const bool listed = !tc.data->skinRequired || skinsList(&Skin::Required::transformConstraints, static_cast<int>(i));
    tc.active = listed && m_bones[tc.data->target].isActive();
  }
  for (size_t i = 0; i < m_pathConstraints.size(); ++i) {
    PathConstraint& path = m_pathConstraints[i];
    const bool listed = !path.data->skinRequired || skinsList(&Skin::Required::pathConstraints, static_cast<int>(i));
    // A path constraint targets a slot, so the bone that carries this slot decides.
    path.active = listed && m_slots[path.data->target].bone().isActive();
  }
}

// The current skin wins; the default skin fills in names it does not have.
const Attachment* Skeleton::getAttachment(int slot, const std::string& name) const {
  if (m_skin) {
    if (const Attachment* attachment = m_skin->getAttachment(slot, name)) return attachment;
  }
  const Skin* fallback = m_data->defaultSkin();
  return fallback ? fallback->getAttachment(slot, name) : nullptr;
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& attachmentName) {
  const int index = m_data->findSlot(slotName);
  if (index < 0) return false;
  // An empty name is a request to clear the slot and counts as success, while an unknown name
  // returns false and changes nothing.
  if (attachmentName.empty()) {
    m_slots[index].setAttachment(nullptr);
    return true;
  }
  const Attachment* attachment = getAttachment(index, attachmentName);
  if (!attachment) return false;
  m_slots[index].setAttachment(attachment);
  return true;
}

// Encloses the vertices of the regions and meshes shown on active bones, using the world
// transforms as they stand. Other attachment types, such as paths, add nothing.
Rect Skeleton::getBounds() const {
  // The limits start inside out, so the first vertex sets both ends.
  float minX = std::numeric_limits<float>::max(), minY = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  std::vector<float> vertices;
  for (const int index : m_drawOrder) {
    const Slot& slot = m_slots[index];
    if (!slot.attachment || !slot.bone().isActive()) continue;
    if (slot.attachment->type() == AttachmentType::Region) {
      vertices.resize(8);
      static_cast<const RegionAttachment*>(slot.attachment)->computeWorldVertices(slot.bone(), vertices.data());
    } else if (slot.attachment->type() == AttachmentType::Mesh) {
      const auto* mesh = static_cast<const MeshAttachment*>(slot.attachment);
      // Resized for each slot, as the loop below goes through the whole vector and must not meet
      // vertices of an earlier slot.
      vertices.resize(2 * mesh->vertexCount);
      mesh->computeWorldVertices(*this, slot, vertices.data());
    } else {
      continue;
    }
    for (size_t i = 0; i + 1 < vertices.size(); i += 2) {
      minX = std::min(minX, vertices[i]);
      maxX = std::max(maxX, vertices[i]);
      minY = std::min(minY, vertices[i + 1]);
      maxY = std::max(maxY, vertices[i + 1]);
    }
  }
  // Still inside out: no vertex was counted.
  if (minX > maxX) return Rect();
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace brio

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
  x = data_.x;
  y = data_.y;
  rotation = data_.rotation;
  scaleX = data_.scaleX;
  scaleY = data_.scaleY;
  shearX = data_.shearX;
  shearY = data_.shearY;
}

void Bone::updateWorldTransformWith(float applied) {
  appliedRotation_ = applied;
  const float rx = (applied + shearX) * kDegToRad;
  const float ry = (applied + 90.f + shearY) * kDegToRad;
  const float la = std::cos(rx) * scaleX, lb = std::cos(ry) * scaleY;
  const float lc = std::sin(rx) * scaleX, ld = std::sin(ry) * scaleY;
  if (!parent_) {
    a_ = la, b_ = lb, c_ = lc, d_ = ld;
    worldX_ = x;
    worldY_ = y;
    return;
  }
  const float pa = parent_->a_, pb = parent_->b_, pc = parent_->c_, pd = parent_->d_;
  worldX_ = pa * x + pb * y + parent_->worldX_;
  worldY_ = pc * x + pd * y + parent_->worldY_;
  // The part of the parent's matrix the bone inherits; the world matrix is that times the local matrix.
  float ma = pa, mb = pb, mc = pc, md = pd;
  switch (data_.transformMode) {
    case TransformMode::Normal:
      break;
    case TransformMode::OnlyTranslation:
      ma = 1.f, mb = 0.f, mc = 0.f, md = 1.f;
      break;
    case TransformMode::NoRotationOrReflection:
      ma = std::sqrt(pa * pa + pc * pc), mb = 0.f, mc = 0.f, md = std::sqrt(pb * pb + pd * pd);
      break;
    case TransformMode::NoScale:
    case TransformMode::NoScaleOrReflection: {
      const float angle = std::atan2(pc, pa);
      const float flip = data_.transformMode == TransformMode::NoScale && pa * pd - pb * pc < 0.f ? -1.f : 1.f;
      ma = std::cos(angle), mb = -std::sin(angle) * flip, mc = std::sin(angle), md = std::cos(angle) * flip;
      break;
    }
  }
  a_ = ma * la + mb * lc;
  b_ = ma * lb + mb * ld;
  c_ = mc * la + md * lc;
  d_ = mc * lb + md * ld;
}

Vec2 Bone::localToWorld(const Vec2& local) const {
  return Vec2(a_ * local.x + b_ * local.y + worldX_, c_ * local.x + d_ * local.y + worldY_);
}

Vec2 Bone::worldToLocal(const Vec2& world) const {
  const float det = a_ * d_ - b_ * c_;
  if (det == 0.f) return Vec2();
  const float dx = world.x - worldX_, dy = world.y - worldY_;
  return Vec2((dx * d_ - dy * b_) / det, (dy * a_ - dx * c_) / det);
}

void Bone::setWorldTransform(float a, float b, float c, float d, float worldX, float worldY) {
  a_ = a, b_ = b, c_ = c, d_ = d;
  worldX_ = worldX;
  worldY_ = worldY;
}

bool Bone::isDescendantOf(const Bone& ancestor) const {
  for (const Bone* b = parent_; b; b = b->parent_) {
    if (b == &ancestor) return true;
  }
  return false;
}

float Bone::worldRotationX() const { return std::atan2(c_, a_) * kRadToDeg; }
float Bone::worldScaleX() const { return std::sqrt(a_ * a_ + c_ * c_); }
float Bone::worldScaleY() const { return std::sqrt(b_ * b_ + d_ * d_); }

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  bones_.reserve(data_->bones.size());  // bones point at their parents inside this vector: no reallocation
  for (const BoneData& boneData : data_->bones) {
    const bool hasParent = boneData.parent >= 0 && boneData.parent < static_cast<int>(bones_.size());
    BRIO_CHECK(boneData.parent < 0 || hasParent);
    bones_.emplace_back(boneData, hasParent ? &bones_[boneData.parent] : nullptr);
  }
  slots_.reserve(data_->slots.size());
  for (const SlotData& slotData : data_->slots) {
    if (bones_.empty()) break;
    const bool boneOk = slotData.bone >= 0 && slotData.bone < static_cast<int>(bones_.size());
    BRIO_CHECK(boneOk);
    slots_.emplace_back(slotData, bones_[boneOk ? slotData.bone : 0]);
  }
  ikConstraints_.reserve(data_->ikConstraints.size());
  for (const IkConstraintData& ik : data_->ikConstraints) ikConstraints_.emplace_back(ik);
  for (const TransformConstraintData& tc : data_->transformConstraints) transformConstraints_.emplace_back(tc);
  // Both lists are sorted by order already: merge them, IK first among equals.
  size_t ik = 0, tc = 0;
  while (ik < ikConstraints_.size() || tc < transformConstraints_.size()) {
    const bool takeIk = tc == transformConstraints_.size() ||
                        (ik < ikConstraints_.size() && ikConstraints_[ik].data->order <= transformConstraints_[tc].data->order);
    constraintOrder_.push_back(takeIk ? static_cast<int>(ik++) : -1 - static_cast<int>(tc++));
  }
  resolveSetupAttachments();
  setToSetupPose();
  updateWorldTransform();
}

Bone* Skeleton::findBone(const std::string& name) {
  const int index = data_->findBone(name);
  return index < 0 ? nullptr : &bones_[index];
}

const Bone* Skeleton::findBone(const std::string& name) const {
  const int index = data_->findBone(name);
  return index < 0 ? nullptr : &bones_[index];
}

Slot* Skeleton::findSlot(const std::string& name) {
  const int index = data_->findSlot(name);
  return index < 0 ? nullptr : &slots_[index];
}

void Skeleton::setToSetupPose() {
  setBonesToSetupPose();
  setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
  for (Bone& bone : bones_) bone.setToSetupPose();
  for (IkConstraint& ik : ikConstraints_) ik.setToSetupPose();
  for (TransformConstraint& tc : transformConstraints_) tc.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
  drawOrder_.resize(slots_.size());
  for (size_t i = 0; i < slots_.size(); ++i) {
    drawOrder_[i] = static_cast<int>(i);
    Slot& slot = slots_[i];
    slot.color = slot.data().color;
    slot.deform.clear();
    slot.attachment = setupAttachments_[i];
  }
}

void Skeleton::updateWorldTransform() {
  for (Bone& bone : bones_) bone.updateWorldTransform();
  for (const int index : constraintOrder_) {
    if (index >= 0) {
      applyIk(ikConstraints_[index]);
    } else {
      applyTransform(transformConstraints_[-1 - index]);
    }
  }
}

void Skeleton::applyTransform(const TransformConstraint& constraint) {
  const TransformConstraintData& data = *constraint.data;
  const Bone& target = bones_[data.target];
  const float targetRotation = std::atan2(target.c(), target.a()) + data.offsetRotation * kDegToRad;
  const float targetScaleX = target.worldScaleX() + data.offsetScaleX;
  const float targetScaleY = target.worldScaleY() + data.offsetScaleY;
  const float targetShear = std::atan2(target.d(), target.b()) - std::atan2(target.c(), target.a()) +
                            data.offsetShearY * kDegToRad;
  const Vec2 targetPosition = target.localToWorld(Vec2(data.offsetX, data.offsetY));
  for (const int index : data.bones) {
    Bone& bone = bones_[index];
    float a = bone.a(), b = bone.b(), c = bone.c(), d = bone.d();
    if (constraint.rotateMix != 0.f) {
      const float turn = wrapRadians(targetRotation - std::atan2(c, a)) * constraint.rotateMix;
      const float cosT = std::cos(turn), sinT = std::sin(turn);
      const float na = cosT * a - sinT * c, nb = cosT * b - sinT * d;
      c = sinT * a + cosT * c;
      d = sinT * b + cosT * d;
      a = na;
      b = nb;
    }
    Vec2 position(bone.worldX(), bone.worldY());
    if (constraint.translateMix != 0.f) position += (targetPosition - position) * constraint.translateMix;
    if (constraint.scaleMix != 0.f) {
      const float sx = std::sqrt(a * a + c * c), sy = std::sqrt(b * b + d * d);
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
      const float xAxis = std::atan2(c, a);
      const float shear = std::atan2(d, b) - xAxis;
      const float yAxis = xAxis + shear + wrapRadians(targetShear - shear) * constraint.shearMix;
      const float length = std::sqrt(b * b + d * d);
      b = std::cos(yAxis) * length;
      d = std::sin(yAxis) * length;
    }
    bone.setWorldTransform(a, b, c, d, position.x, position.y);
    updateDescendants(bone);
  }
}

void Skeleton::updateDescendants(const Bone& bone) {
  for (Bone& other : bones_) {
    if (other.isDescendantOf(bone)) other.updateWorldTransformWith(other.appliedRotation());
  }
}

void Skeleton::applyIk(const IkConstraint& constraint) {
  const IkConstraintData& data = *constraint.data;
  if (constraint.mix <= 0.f || data.bones.empty()) return;
  const Bone& target = bones_[data.target];
  const Vec2 goal(target.worldX(), target.worldY());
  if (data.bones.size() == 1) {
    Bone& bone = bones_[data.bones[0]];
    bone.updateWorldTransformWith(ik::solveOne(bone, goal, constraint.mix));
    updateDescendants(bone);
    return;
  }
  Bone& parent = bones_[data.bones[0]];
  Bone& child = bones_[data.bones[1]];
  const ik::TwoBoneRotations turned = ik::solveTwo(parent, child, goal, constraint.bendDirection, constraint.mix);
  parent.updateWorldTransformWith(turned.parent);
  child.updateWorldTransformWith(turned.child);
  updateDescendants(parent);
}

void Skeleton::resolveSetupAttachments() {
  setupAttachments_.resize(slots_.size());
  for (size_t i = 0; i < slots_.size(); ++i) {
    const std::string& name = slots_[i].data().attachmentName;
    setupAttachments_[i] = name.empty() ? nullptr : getAttachment(static_cast<int>(i), name);
  }
}

bool Skeleton::setSkin(const std::string& name) {
  const Skin* skin = data_->findSkin(name);
  if (!skin) return false;
  skin_ = skin;
  resolveSetupAttachments();
  for (size_t i = 0; i < slots_.size(); ++i) {
    const std::string& setupName = slots_[i].data().attachmentName;
    if (setupName.empty()) continue;
    if (const Attachment* attachment = skin->getAttachment(static_cast<int>(i), setupName)) {
      slots_[i].setAttachment(attachment);
    }
  }
  return true;
}

const Attachment* Skeleton::getAttachment(int slot, const std::string& name) const {
  if (skin_) {
    if (const Attachment* attachment = skin_->getAttachment(slot, name)) return attachment;
  }
  const Skin* fallback = data_->defaultSkin();
  return fallback ? fallback->getAttachment(slot, name) : nullptr;
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& attachmentName) {
  const int index = data_->findSlot(slotName);
  if (index < 0) return false;
  if (attachmentName.empty()) {
    slots_[index].setAttachment(nullptr);
    return true;
  }
  const Attachment* attachment = getAttachment(index, attachmentName);
  if (!attachment) return false;
  slots_[index].setAttachment(attachment);
  return true;
}

Rect Skeleton::getBounds() const {
  float minX = std::numeric_limits<float>::max(), minY = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  std::vector<float> vertices;
  for (const int index : drawOrder_) {
    const Slot& slot = slots_[index];
    if (!slot.attachment) continue;
    if (slot.attachment->type() == AttachmentType::Region) {
      vertices.resize(8);
      static_cast<const RegionAttachment*>(slot.attachment)->computeWorldVertices(slot.bone(), vertices.data());
    } else if (slot.attachment->type() == AttachmentType::Mesh) {
      const auto* mesh = static_cast<const MeshAttachment*>(slot.attachment);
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
  if (minX > maxX) return Rect();
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace brio

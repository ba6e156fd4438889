// Setup data of a skeleton: bones, slots, skins, events and animations, as read from a skeleton file.
// Immutable after loading and shared (std::shared_ptr) by every Skeleton and AnimationState made from it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/types.h"
#include "engine/skeleton/atlas.h"
#include "engine/skeleton/attachment.h"
#include "engine/skeleton/skeleton_animation.h"

namespace brio {

// How a bone takes its parent's world transform. Normal takes all of it; the others drop parts of it.
enum class TransformMode { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

struct BoneData {
  std::string name;
  int index = 0;
  int parent = -1;  // index of the parent bone (always lower than index), -1 for the root
  float length = 0.f;
  float x = 0.f, y = 0.f;
  float rotation = 0.f;  // degrees, counter-clockwise
  float scaleX = 1.f, scaleY = 1.f;
  float shearX = 0.f, shearY = 0.f;  // degrees
  TransformMode transformMode = TransformMode::Normal;
};

enum class BlendMode { Normal, Additive, Multiply, Screen };

struct SlotData {
  std::string name;
  int index = 0;
  int bone = 0;
  Color4F color;
  std::string attachmentName;  // shown in the setup pose; empty for none
  BlendMode blendMode = BlendMode::Normal;
};

// Turns one bone, or a bone and its child, so that the end of the chain points at (reaches for) a target bone.
struct IkConstraintData {
  std::string name;
  int order = 0;           // constraints of both kinds apply in ascending order
  std::vector<int> bones;  // one bone, or a parent and its direct child
  int target = 0;
  float mix = 1.f;        // 0 leaves the pose, 1 turns fully to the target
  int bendDirection = 1;  // 1 or -1: which way the middle joint of a two-bone chain bends
};

// Moves bones' world transforms towards a target bone's (plus offsets), each part by its own mix. The offsets are
// added to the target's world rotation, position (in the target's space), scales and y shear.
struct TransformConstraintData {
  std::string name;
  int order = 0;  // constraints of both kinds apply in ascending order
  std::vector<int> bones;
  int target = 0;
  float offsetRotation = 0.f, offsetX = 0.f, offsetY = 0.f, offsetScaleX = 0.f, offsetScaleY = 0.f, offsetShearY = 0.f;
  float rotateMix = 1.f, translateMix = 1.f, scaleMix = 1.f, shearMix = 1.f;
};

// Named set of attachments, keyed by slot index and attachment name.
class Skin {
 public:
  explicit Skin(std::string name) : m_name(std::move(name)) {}
  const std::string& name() const { return m_name; }
  // Takes ownership; replaces an attachment of the same slot and name.
  void addAttachment(int slot, const std::string& name, std::unique_ptr<Attachment> attachment);
  // Null when the skin has none; owned by the skin.
  const Attachment* getAttachment(int slot, const std::string& name) const;
  const std::map<std::pair<int, std::string>, std::unique_ptr<Attachment>>& attachments() const {
    return m_attachments;
  }

 private:
  std::string m_name;
  std::map<std::pair<int, std::string>, std::unique_ptr<Attachment>> m_attachments;
};

class SkeletonData {
 public:
  std::string version;                                // the editor version the file names, e.g. "3.8.99"; may be empty
  float x = 0.f, y = 0.f, width = 0.f, height = 0.f;  // setup-pose bounds the file states

  std::vector<BoneData> bones;                                // parents before children
  std::vector<SlotData> slots;                                // setup draw order
  std::vector<IkConstraintData> ikConstraints;                // sorted by order
  std::vector<TransformConstraintData> transformConstraints;  // sorted by order
  std::vector<std::unique_ptr<Skin>> skins;
  std::vector<SkeletonEventData> events;
  std::vector<SkeletonAnimation> animations;  // in file order
  std::shared_ptr<const Atlas> atlas;         // kept alive for the regions the attachments point to

  // Lookups by name; -1 or null when missing. Linear in the count (used while loading and by callers, never per frame).
  int findBone(const std::string& name) const;
  int findSlot(const std::string& name) const;
  const Skin* findSkin(const std::string& name) const;
  const Skin* defaultSkin() const;  // the skin named "default", or null
  const SkeletonEventData* findEvent(const std::string& name) const;
  int findIkConstraint(const std::string& name) const;
  int findTransformConstraint(const std::string& name) const;
  const SkeletonAnimation* findAnimation(const std::string& name) const;
};

}  // namespace brio

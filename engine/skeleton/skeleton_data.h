// Setup data of a skeleton: bones, slots, skins, constraints, events and animations, as read from a skeleton file.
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
  bool skinRequired = false;  // active only while a skin that lists it is set (and its slots show only then)
};

enum class BlendMode { Normal, Additive, Multiply, Screen };

struct SlotData {
  std::string name;
  int index = 0;
  int bone = 0;
  Color4F color;
  std::string attachmentName;  // shown in the setup pose; empty for none
  BlendMode blendMode = BlendMode::Normal;
  // Two-colour tint: the colour the image's dark parts take (its light parts take `color`). Black, the default,
  // tints as one colour does.
  Color4F darkColor{0.f, 0.f, 0.f, 1.f};
};

// Turns one bone, or a bone and its child, so that the end of the chain points at (reaches for) a target bone.
struct IkConstraintData {
  std::string name;
  int order = 0;           // constraints of both kinds apply in ascending order
  std::vector<int> bones;  // one bone, or a parent and its direct child
  int target = 0;
  float mix = 1.f;            // 0 leaves the pose, 1 turns fully to the target
  int bendDirection = 1;      // 1 or -1: which way the middle joint of a two-bone chain bends
  bool skinRequired = false;  // acts only while a skin that lists it is set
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
  bool skinRequired = false;  // acts only while a skin that lists it is set
};

// Places bones one after another along the path attachment a target slot shows.
struct PathConstraintData {
  // Where the first bone starts: a distance in points along the path, or a fraction of the path's length.
  enum class PositionMode { Fixed, Percent };
  // The gap from one bone's start to the next: the bone's length plus `spacing` points, `spacing` points, or a
  // fraction of the path's length.
  enum class SpacingMode { Length, Fixed, Percent };
  // Tangent turns each bone along the path where it starts; Chain turns it towards where the next bone starts;
  // ChainScale also stretches it to reach there.
  enum class RotateMode { Tangent, Chain, ChainScale };

  std::string name;
  int order = 0;  // constraints of every kind apply in ascending order
  std::vector<int> bones;
  int target = 0;  // slot index
  PositionMode positionMode = PositionMode::Percent;
  SpacingMode spacingMode = SpacingMode::Length;
  RotateMode rotateMode = RotateMode::Tangent;
  float offsetRotation = 0.f;  // degrees added to each bone's rotation
  float position = 0.f, spacing = 0.f;
  float rotateMix = 1.f, translateMix = 1.f;
  bool skinRequired = false;  // acts only while a skin that lists it is set
};

// Named set of attachments, keyed by slot index and attachment name, with the skin-only bones and constraints it
// switches on.
class Skin {
 public:
  // Indices into the SkeletonData's lists.
  struct Required {
    std::vector<int> bones, ikConstraints, transformConstraints, pathConstraints;
  };

  explicit Skin(std::string name) : m_name(std::move(name)) {}
  const std::string& name() const { return m_name; }
  // Takes ownership; replaces an attachment of the same slot and name.
  void addAttachment(int slot, const std::string& name, std::unique_ptr<Attachment> attachment);
  // Null when the skin has none; owned by the skin.
  const Attachment* getAttachment(int slot, const std::string& name) const;
  const std::map<std::pair<int, std::string>, std::unique_ptr<Attachment>>& attachments() const {
    return m_attachments;
  }
  Required& required() { return m_required; }
  const Required& required() const { return m_required; }

 private:
  std::string m_name;
  Required m_required;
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
  std::vector<PathConstraintData> pathConstraints;            // sorted by order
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
  int findPathConstraint(const std::string& name) const;
  const SkeletonAnimation* findAnimation(const std::string& name) const;
};

}  // namespace brio

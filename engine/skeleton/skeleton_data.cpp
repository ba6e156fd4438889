/*
 * Stores attachments in skins and finds a skeleton's parts by name. A lookup walks its list from
 * the front, so the first of two equal names wins. The file readers use the results to turn names
 * in a file into indices and pointers.
 */
#include "engine/skeleton/skeleton_data.h"

namespace brio {

void Skin::addAttachment(int slot, const std::string& name, std::unique_ptr<Attachment> attachment) {
  // Indexing creates the entry or finds the old one; assigning over it destroys the attachment
  // held before, so pointers to that one from getAttachment dangle.
  m_attachments[std::make_pair(slot, name)] = std::move(attachment);
}

const Attachment* Skin::getAttachment(int slot, const std::string& name) const {
  // find, not [], which would insert an empty entry on a miss and cannot be used on a const map.
  const auto it = m_attachments.find(std::make_pair(slot, name));
  return it == m_attachments.end() ? nullptr : it->second.get();
}

int SkeletonData::findBone(const std::string& name) const {
  for (const BoneData& bone : bones) {
    if (bone.name == name) return bone.index;
  }
  return -1;
}

int SkeletonData::findSlot(const std::string& name) const {
  for (const SlotData& slot : slots) {
    if (slot.name == name) return slot.index;
  }
  return -1;
}

const Skin* SkeletonData::findSkin(const std::string& name) const {
  for (const auto& skin : skins) {
    if (skin->name() == name) return skin.get();
  }
  return nullptr;
}

const Skin* SkeletonData::defaultSkin() const { return findSkin("default"); }

const SkeletonEventData* SkeletonData::findEvent(const std::string& name) const {
  for (const SkeletonEventData& event : events) {
    if (event.name == name) return &event;
  }
  return nullptr;
}

int SkeletonData::findIkConstraint(const std::string& name) const {
  // Constraints store no index, so the position is returned; it holds only while the list keeps
  // its order.
  for (size_t i = 0; i < ikConstraints.size(); ++i) {
    if (ikConstraints[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int SkeletonData::findTransformConstraint(const std::string& name) const {
  for (size_t i = 0; i < transformConstraints.size(); ++i) {
    if (transformConstraints[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int SkeletonData::findPathConstraint(const std::string& name) const {
  for (size_t i = 0; i < pathConstraints.size(); ++i) {
    if (pathConstraints[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const SkeletonAnimation* SkeletonData::findAnimation(const std::string& name) const {
  for (const SkeletonAnimation& animation : animations) {
    if (animation.name == name) return &animation;
  }
  return nullptr;
}

}  // namespace brio

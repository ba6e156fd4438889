// Internal to the skeleton reader (skeleton_json*.cpp): the passes over one document, each filling its part of one
// SkeletonData and keeping the first error in the shared JsonFields. They run in this order; each needs what the
// ones before it read.
#pragma once

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/skeleton_json_fields.h"

namespace brio {

// "bones", "slots", and the "ik", "transform" and "path" constraints.
class SetupJson {
 public:
  SetupJson(JsonFields& fields, SkeletonData& data, float scale) : m_json(fields), m_data(data), m_scale(scale) {}
  bool read(const JsonValue& doc);

 private:
  bool readBones(const JsonValue& doc);
  bool readBone(const JsonValue& item);
  bool transformMode(const JsonValue& obj, BoneData* bone);
  bool readSlots(const JsonValue& doc);
  bool blendMode(const JsonValue& obj, SlotData* slot);
  bool readIkConstraints(const JsonValue& doc);
  bool readIkConstraint(const JsonValue& item);
  bool readTransformConstraints(const JsonValue& doc);
  bool readTransformConstraint(const JsonValue& item);
  bool readPathConstraints(const JsonValue& doc);
  bool readPathConstraint(const JsonValue& item);
  bool pathModes(const JsonValue& item, PathConstraintData* path);
  // The constrained bones of a constraint named `owner`: a list of known bones without `target` among them.
  bool constrainedBones(const JsonValue& item, const std::string& owner, int target, std::vector<int>* out);

  JsonFields& m_json;
  SkeletonData& m_data;
  float m_scale;
};

// "skins" with their attachments (region, mesh, linkedmesh, boundingbox, clipping, path) and the skin-only bones
// and constraints each lists; linked meshes are resolved once every skin is read.
class SkinJson {
 public:
  SkinJson(JsonFields& fields, SkeletonData& data, float scale) : m_json(fields), m_data(data), m_scale(scale) {}
  bool read(const JsonValue& doc);
  // Whether the named skin held an attachment of that slot and name of a type the reader does not build.
  bool skipped(const std::string& skin, int slot, const std::string& name) const;

 private:
  // A linked mesh takes its vertices from a mesh that may be read later.
  struct PendingLink {
    MeshAttachment* mesh;
    std::string parentName;
    std::string skinName;
    int slot;
    bool inheritDeform;
  };

  bool readSkin(const std::string& name, const JsonValue& slots, const JsonValue* lists);
  bool readSkinSlot(Skin* skin, int slot, const JsonValue& attachments);
  bool readRequired(const JsonValue& lists, Skin* skin);
  bool readAttachment(const JsonValue& obj, const std::string& key, int slot, std::unique_ptr<Attachment>* out);
  bool readRegion(const JsonValue& obj, const std::string& name, std::unique_ptr<Attachment>* out);
  bool readVertices(const JsonValue& obj, int count, VertexAttachment* attachment);
  bool readWeightedVertices(const std::vector<float>& raw, int count, VertexAttachment* attachment);
  bool readMeshCommon(const JsonValue& obj, MeshAttachment* mesh);
  void placeMesh(MeshAttachment* mesh);
  bool readMesh(const JsonValue& obj, const std::string& name, std::unique_ptr<Attachment>* out);
  bool readLinkedMesh(const JsonValue& obj, const std::string& name, int slot, std::unique_ptr<Attachment>* out);
  void forgetLinkOf(const Attachment* replaced);
  bool resolveLinks();
  bool readVertexCount(const JsonValue& obj, int* count);
  bool readBoundingBox(const JsonValue& obj, const std::string& name, std::unique_ptr<Attachment>* out);
  bool readClipping(const JsonValue& obj, const std::string& name, std::unique_ptr<Attachment>* out);
  bool readPath(const JsonValue& obj, const std::string& name, std::unique_ptr<Attachment>* out);
  const AtlasRegion* findRegion(const std::string& path) const;
  const AtlasPage* pageOf(const AtlasRegion* region) const;

  JsonFields& m_json;
  SkeletonData& m_data;
  float m_scale;
  std::vector<PendingLink> m_links;
  std::string m_skinName;                                         // the skin being read
  std::set<std::tuple<std::string, int, std::string>> m_skipped;  // skin, slot, attachment
};

// "events" and "animations" with their bone, slot, deform, IK, transform, path, draw-order and event timelines.
class AnimationJson {
 public:
  AnimationJson(JsonFields& fields, SkeletonData& data, const SkinJson& skins, float scale)
      : m_json(fields), m_data(data), m_skins(skins), m_scale(scale) {}
  bool read(const JsonValue& doc);

 private:
  bool readEvents(const JsonValue& doc);
  bool readAnimation(const JsonValue& timelines, SkeletonAnimation* animation);
  bool curve(const JsonValue& key, Curve* out);
  bool keyTime(const JsonValue& key, float previous, float* time);
  bool readTimelineGroups(const JsonValue& obj, const char* group, bool bones, SkeletonAnimation* animation);
  bool readBoneTimeline(const std::string& kind, const JsonValue& keys, int bone, SkeletonAnimation* animation);
  bool readSlotTimeline(const std::string& kind, const JsonValue& keys, int slot, SkeletonAnimation* animation);
  bool readAttachmentKeys(const JsonValue& keys, int slot, SkeletonAnimation* animation);
  bool readColorKeys(const JsonValue& keys, int slot, SkeletonAnimation* animation);
  bool readTwoColorKeys(const JsonValue& keys, int slot, SkeletonAnimation* animation);
  bool readDeforms(const JsonValue& obj, SkeletonAnimation* animation);
  bool readDeformSkin(const std::string& skinName, const JsonValue& slots, SkeletonAnimation* animation);
  bool readDeformKeys(const JsonValue& keys, int slot, const Attachment* attachment, const std::string& name,
                      SkeletonAnimation* animation);
  bool readIkTimelines(const JsonValue& obj, SkeletonAnimation* animation);
  bool readTransformTimelines(const JsonValue& obj, SkeletonAnimation* animation);
  bool readPathTimelines(const JsonValue& obj, SkeletonAnimation* animation);
  bool readPathKeys(const std::string& kind, const JsonValue& keys, int constraint, SkeletonAnimation* animation);
  bool drawOrderOf(const JsonValue& key, std::vector<int>* order);
  bool readDrawOrder(const JsonValue& obj, SkeletonAnimation* animation);
  bool readEventKeys(const JsonValue& obj, SkeletonAnimation* animation);

  JsonFields& m_json;
  SkeletonData& m_data;
  const SkinJson& m_skins;
  float m_scale;
};

}  // namespace brio

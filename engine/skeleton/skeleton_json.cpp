#include "engine/skeleton/skeleton_json.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/core/log.h"

namespace brio {

namespace {

const char* kTag = "skeleton";

using JsonValue = rapidjson::Value;

// A linked mesh takes its vertices from a mesh that may be read later; resolved once every skin is read.
struct PendingLink {
  MeshAttachment* mesh;
  std::string parentName;
  std::string skinName;
  int slot;
  bool inheritDeform;
};

// Parses one document into SkeletonData; the first error stops reading and is kept in message().
class JsonReader {
 public:
  JsonReader(std::shared_ptr<const Atlas> atlas, float scale) : m_atlas(std::move(atlas)), m_scale(scale) {}

  std::shared_ptr<SkeletonData> read(const std::string& json) {
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    if (doc.HasParseError()) {
      return failNull("JSON parse error at offset " + std::to_string(doc.GetErrorOffset()) + ": " +
                      rapidjson::GetParseError_En(doc.GetParseError()));
    }
    if (!doc.IsObject()) return failNull("top level is not an object");
    m_data = std::make_shared<SkeletonData>();
    m_data->atlas = m_atlas;
    if (doc.HasMember("path")) log(LogLevel::Debug, kTag, "path constraints are not supported; skipped");
    if (!readHeader(doc) || !readBones(doc) || !readIkConstraints(doc) || !readTransformConstraints(doc) ||
        !readSlots(doc) || !readSkins(doc) || !resolveLinks() || !readEvents(doc) || !readAnimations(doc)) {
      return nullptr;
    }
    return m_data;
  }

  const std::string& message() const { return m_message; }

 private:
  bool fail(const std::string& message) {
    if (m_message.empty()) m_message = message;
    return false;
  }
  // Puts where the error happened in front of the kept message.
  bool within(const std::string& context) {
    m_message = context + ": " + m_message;
    return false;
  }
  std::shared_ptr<SkeletonData> failNull(const std::string& message) {
    fail(message);
    return nullptr;
  }

  // Member helpers: a missing member gives the default; a member of the wrong type is an error.
  bool number(const JsonValue& obj, const char* key, float fallback, float* out) {
    const auto it = obj.FindMember(key);
    if (it == obj.MemberEnd() || it->value.IsNull()) {
      *out = fallback;
      return true;
    }
    if (!it->value.IsNumber()) return fail(std::string("\"") + key + "\" is not a number");
    *out = static_cast<float>(it->value.GetDouble());
    if (!std::isfinite(*out)) return fail(std::string("\"") + key + "\" is out of range");
    return true;
  }
  bool integer(const JsonValue& obj, const char* key, int fallback, int* out) {
    const auto it = obj.FindMember(key);
    if (it == obj.MemberEnd() || it->value.IsNull()) {
      *out = fallback;
      return true;
    }
    if (!it->value.IsInt()) return fail(std::string("\"") + key + "\" is not a whole number");
    *out = it->value.GetInt();
    return true;
  }
  bool text(const JsonValue& obj, const char* key, const std::string& fallback, std::string* out) {
    const auto it = obj.FindMember(key);
    if (it == obj.MemberEnd() || it->value.IsNull()) {
      *out = fallback;
      return true;
    }
    if (!it->value.IsString()) return fail(std::string("\"") + key + "\" is not a string");
    out->assign(it->value.GetString(), it->value.GetStringLength());
    return true;
  }
  bool flag(const JsonValue& obj, const char* key, bool fallback, bool* out) {
    const auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) {
      *out = fallback;
      return true;
    }
    if (!it->value.IsBool()) return fail(std::string("\"") + key + "\" is not true or false");
    *out = it->value.GetBool();
    return true;
  }
  // The member when it is present and of the given kind; null when absent; an error when of another kind.
  const JsonValue* member(const JsonValue& obj, const char* key, bool wantArray, bool* ok) {
    *ok = true;
    const auto it = obj.FindMember(key);
    if (it == obj.MemberEnd()) return nullptr;
    if (wantArray ? !it->value.IsArray() : !it->value.IsObject()) {
      *ok = fail(std::string("\"") + key + (wantArray ? "\" is not a list" : "\" is not an object"));
      return nullptr;
    }
    return &it->value;
  }
  bool floats(const JsonValue& array, float multiplier, std::vector<float>* out, const char* what) {
    if (!array.IsArray()) return fail(std::string("\"") + what + "\" is not a list");
    out->reserve(array.Size());
    for (const JsonValue& v : array.GetArray()) {
      if (!v.IsNumber()) return fail(std::string("\"") + what + "\" holds a value that is not a number");
      const float f = static_cast<float>(v.GetDouble()) * multiplier;
      if (!std::isfinite(f)) return fail(std::string("\"") + what + "\" holds a value out of range");
      out->push_back(f);
    }
    return true;
  }

  bool color(const JsonValue& obj, const char* key, Color4F* out) {
    std::string hex;
    if (!text(obj, key, std::string(), &hex)) return false;
    if (hex.empty()) return true;
    if (hex.size() != 8 && hex.size() != 6) return fail("colour \"" + hex + "\" is not RRGGBBAA");
    float channels[4] = {1.f, 1.f, 1.f, 1.f};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
      const std::string pair = hex.substr(2 * i, 2);
      char* end = nullptr;
      const long v = std::strtol(pair.c_str(), &end, 16);
      if (*end != '\0' || !std::isxdigit(static_cast<unsigned char>(pair[0])) ||
          !std::isxdigit(static_cast<unsigned char>(pair[1]))) {
        return fail("colour \"" + hex + "\" is not hexadecimal");
      }
      channels[i] = v / 255.f;
    }
    *out = Color4F(channels[0], channels[1], channels[2], channels[3]);
    return true;
  }

  bool readHeader(const JsonValue& doc) {
    bool ok = true;
    const JsonValue* header = member(doc, "skeleton", false, &ok);
    if (!header) return ok;
    return text(*header, "spine", std::string(), &m_data->version) && number(*header, "x", 0.f, &m_data->x) &&
           number(*header, "y", 0.f, &m_data->y) && number(*header, "width", 0.f, &m_data->width) &&
           number(*header, "height", 0.f, &m_data->height);
  }

  bool transformMode(const JsonValue& obj, BoneData* bone) {
    std::string mode;
    if (!text(obj, "transform", std::string(), &mode)) return false;
    if (mode.empty()) {
      // Files before "transform" existed say which parts of the parent they inherit.
      bool rotation = true, scale = true;
      if (!flag(obj, "inheritRotation", true, &rotation) || !flag(obj, "inheritScale", true, &scale)) return false;
      bone->transformMode = rotation && scale ? TransformMode::Normal
                            : rotation        ? TransformMode::NoScale
                            : scale           ? TransformMode::NoRotationOrReflection
                                              : TransformMode::OnlyTranslation;
      return true;
    }
    static const std::pair<const char*, TransformMode> kModes[] = {
        {"normal", TransformMode::Normal},
        {"onlyTranslation", TransformMode::OnlyTranslation},
        {"noRotationOrReflection", TransformMode::NoRotationOrReflection},
        {"noScale", TransformMode::NoScale},
        {"noScaleOrReflection", TransformMode::NoScaleOrReflection}};
    for (const auto& entry : kModes) {
      if (mode == entry.first) {
        bone->transformMode = entry.second;
        return true;
      }
    }
    return fail("bone \"" + bone->name + "\" has an unknown transform \"" + mode + "\"");
  }

  bool readBones(const JsonValue& doc) {
    bool ok = true;
    const JsonValue* bones = member(doc, "bones", true, &ok);
    if (!ok) return false;
    if (!bones || bones->Empty()) return fail("no bones");
    for (const JsonValue& item : bones->GetArray()) {
      if (!item.IsObject()) return fail("a bone is not an object");
      BoneData bone;
      bone.index = static_cast<int>(m_data->bones.size());
      std::string parent;
      if (!text(item, "name", std::string(), &bone.name) || !text(item, "parent", std::string(), &parent)) {
        return false;
      }
      if (bone.name.empty()) return fail("a bone has no name");
      if (m_data->findBone(bone.name) >= 0) return fail("bone \"" + bone.name + "\" is defined twice");
      if (!parent.empty()) {
        bone.parent = m_data->findBone(parent);
        if (bone.parent < 0)
          return fail("bone \"" + bone.name + "\": parent \"" + parent + "\" is not defined before it");
      }
      if (!number(item, "length", 0.f, &bone.length) || !number(item, "x", 0.f, &bone.x) ||
          !number(item, "y", 0.f, &bone.y) || !number(item, "rotation", 0.f, &bone.rotation) ||
          !number(item, "scaleX", 1.f, &bone.scaleX) || !number(item, "scaleY", 1.f, &bone.scaleY) ||
          !number(item, "shearX", 0.f, &bone.shearX) || !number(item, "shearY", 0.f, &bone.shearY) ||
          !transformMode(item, &bone)) {
        return false;
      }
      bone.length *= m_scale;
      bone.x *= m_scale;
      bone.y *= m_scale;
      m_data->bones.push_back(bone);
    }
    return true;
  }

  bool readIkConstraints(const JsonValue& doc) {
    bool ok = true;
    const JsonValue* list = member(doc, "ik", true, &ok);
    if (!list) return ok;
    for (const JsonValue& item : list->GetArray()) {
      if (!item.IsObject()) return fail("an IK constraint is not an object");
      IkConstraintData ik;
      std::string target;
      bool bendPositive = true;
      if (!text(item, "name", std::string(), &ik.name) || !integer(item, "order", 0, &ik.order) ||
          !text(item, "target", std::string(), &target) || !number(item, "mix", 1.f, &ik.mix) ||
          !flag(item, "bendPositive", true, &bendPositive)) {
        return false;
      }
      if (ik.name.empty()) return fail("an IK constraint has no name");
      if (m_data->findIkConstraint(ik.name) >= 0) return fail("IK constraint \"" + ik.name + "\" is defined twice");
      ik.bendDirection = bendPositive ? 1 : -1;
      ik.target = m_data->findBone(target);
      if (ik.target < 0) return fail("IK constraint \"" + ik.name + "\": target \"" + target + "\" is not defined");
      const auto bones = item.FindMember("bones");
      if (bones == item.MemberEnd() || !bones->value.IsArray())
        return fail("IK constraint \"" + ik.name + "\" has no bones");
      for (const JsonValue& bone : bones->value.GetArray()) {
        const int index = bone.IsString() ? m_data->findBone(bone.GetString()) : -1;
        if (index < 0) return fail("IK constraint \"" + ik.name + "\" names an unknown bone");
        ik.bones.push_back(index);
      }
      const bool chain = ik.bones.size() == 1 ||
                         (ik.bones.size() == 2 && m_data->bones[ik.bones[1]].parent == ik.bones[0]);
      if (!chain) return fail("IK constraint \"" + ik.name + "\" needs one bone or a bone and its child");
      if (std::find(ik.bones.begin(), ik.bones.end(), ik.target) != ik.bones.end()) {
        return fail("IK constraint \"" + ik.name + "\" targets its own bone");
      }
      m_data->ikConstraints.push_back(ik);
    }
    std::stable_sort(m_data->ikConstraints.begin(), m_data->ikConstraints.end(),
                     [](const IkConstraintData& a, const IkConstraintData& b) { return a.order < b.order; });
    return true;
  }

  bool readTransformConstraints(const JsonValue& doc) {
    bool ok = true;
    const JsonValue* list = member(doc, "transform", true, &ok);
    if (!list) return ok;
    for (const JsonValue& item : list->GetArray()) {
      if (!item.IsObject()) return fail("a transform constraint is not an object");
      TransformConstraintData tc;
      std::string target;
      bool local = false, relative = false;
      if (!text(item, "name", std::string(), &tc.name) || !integer(item, "order", 0, &tc.order) ||
          !text(item, "target", std::string(), &target) || !number(item, "rotation", 0.f, &tc.offsetRotation) ||
          !number(item, "x", 0.f, &tc.offsetX) || !number(item, "y", 0.f, &tc.offsetY) ||
          !number(item, "scaleX", 0.f, &tc.offsetScaleX) || !number(item, "scaleY", 0.f, &tc.offsetScaleY) ||
          !number(item, "shearY", 0.f, &tc.offsetShearY) || !number(item, "rotateMix", 1.f, &tc.rotateMix) ||
          !number(item, "translateMix", 1.f, &tc.translateMix) || !number(item, "scaleMix", 1.f, &tc.scaleMix) ||
          !number(item, "shearMix", 1.f, &tc.shearMix) || !flag(item, "local", false, &local) ||
          !flag(item, "relative", false, &relative)) {
        return false;
      }
      if (tc.name.empty()) return fail("a transform constraint has no name");
      if (m_data->findTransformConstraint(tc.name) >= 0) {
        return fail("transform constraint \"" + tc.name + "\" is defined twice");
      }
      if (local || relative) {
        log(LogLevel::Debug, kTag, "transform constraint \"%s\": local and relative modes act as world mode",
            tc.name.c_str());
      }
      tc.offsetX *= m_scale;
      tc.offsetY *= m_scale;
      tc.target = m_data->findBone(target);
      if (tc.target < 0)
        return fail("transform constraint \"" + tc.name + "\": target \"" + target + "\" is not defined");
      const auto bones = item.FindMember("bones");
      if (bones == item.MemberEnd() || !bones->value.IsArray()) {
        return fail("transform constraint \"" + tc.name + "\" has no bones");
      }
      for (const JsonValue& bone : bones->value.GetArray()) {
        const int index = bone.IsString() ? m_data->findBone(bone.GetString()) : -1;
        if (index < 0) return fail("transform constraint \"" + tc.name + "\" names an unknown bone");
        if (index == tc.target) return fail("transform constraint \"" + tc.name + "\" targets its own bone");
        tc.bones.push_back(index);
      }
      m_data->transformConstraints.push_back(tc);
    }
    std::stable_sort(
        m_data->transformConstraints.begin(), m_data->transformConstraints.end(),
        [](const TransformConstraintData& a, const TransformConstraintData& b) { return a.order < b.order; });
    return true;
  }

  bool readTransformTimelines(const JsonValue& obj, SkeletonAnimation* animation) {
    bool ok = true;
    const JsonValue* groups = member(obj, "transform", false, &ok);
    if (!groups) return ok;
    for (const auto& entry : groups->GetObject()) {
      const std::string name(entry.name.GetString(), entry.name.GetStringLength());
      const int constraint = m_data->findTransformConstraint(name);
      if (constraint < 0) return fail("transform constraint \"" + name + "\" is not defined");
      if (!entry.value.IsArray()) return fail("keys of \"" + name + "\" are not a list");
      auto timeline = std::make_unique<TransformConstraintTimeline>(constraint);
      float time = 0.f;
      for (const JsonValue& key : entry.value.GetArray()) {
        Curve c;
        float mixes[4];
        if (!keyTime(key, time, &time) || !curve(key, &c) || !number(key, "rotateMix", 1.f, &mixes[0]) ||
            !number(key, "translateMix", 1.f, &mixes[1]) || !number(key, "scaleMix", 1.f, &mixes[2]) ||
            !number(key, "shearMix", 1.f, &mixes[3])) {
          return false;
        }
        timeline->addFrame(time, mixes, c);
      }
      if (timeline->frameCount() > 0) animation->timelines.push_back(std::move(timeline));
    }
    return true;
  }

  bool readIkTimelines(const JsonValue& obj, SkeletonAnimation* animation) {
    bool ok = true;
    const JsonValue* groups = member(obj, "ik", false, &ok);
    if (!groups) return ok;
    for (const auto& entry : groups->GetObject()) {
      const std::string name(entry.name.GetString(), entry.name.GetStringLength());
      const int constraint = m_data->findIkConstraint(name);
      if (constraint < 0) return fail("IK constraint \"" + name + "\" is not defined");
      if (!entry.value.IsArray()) return fail("IK keys of \"" + name + "\" are not a list");
      auto timeline = std::make_unique<IkTimeline>(constraint);
      float time = 0.f;
      for (const JsonValue& key : entry.value.GetArray()) {
        Curve c;
        float mix = 1.f;
        bool bendPositive = true;
        if (!keyTime(key, time, &time) || !curve(key, &c) || !number(key, "mix", 1.f, &mix) ||
            !flag(key, "bendPositive", true, &bendPositive)) {
          return false;
        }
        timeline->addFrame(time, mix, bendPositive ? 1 : -1, c);
      }
      if (timeline->frameCount() > 0) animation->timelines.push_back(std::move(timeline));
    }
    return true;
  }

  bool blendMode(const JsonValue& obj, SlotData* slot) {
    std::string blend;
    if (!text(obj, "blend", "normal", &blend)) return false;
    static const std::pair<const char*, BlendMode> kModes[] = {{"normal", BlendMode::Normal},
                                                               {"additive", BlendMode::Additive},
                                                               {"multiply", BlendMode::Multiply},
                                                               {"screen", BlendMode::Screen}};
    for (const auto& entry : kModes) {
      if (blend == entry.first) {
        slot->blendMode = entry.second;
        return true;
      }
    }
    return fail("slot \"" + slot->name + "\" has an unknown blend \"" + blend + "\"");
  }

  bool readSlots(const JsonValue& doc) {
    bool ok = true;
    const JsonValue* slots = member(doc, "slots", true, &ok);
    if (!slots) return ok;
    for (const JsonValue& item : slots->GetArray()) {
      if (!item.IsObject()) return fail("a slot is not an object");
      SlotData slot;
      slot.index = static_cast<int>(m_data->slots.size());
      std::string bone;
      if (!text(item, "name", std::string(), &slot.name) || !text(item, "bone", std::string(), &bone) ||
          !color(item, "color", &slot.color) || !text(item, "attachment", std::string(), &slot.attachmentName) ||
          !blendMode(item, &slot)) {
        return false;
      }
      if (slot.name.empty()) return fail("a slot has no name");
      if (m_data->findSlot(slot.name) >= 0) return fail("slot \"" + slot.name + "\" is defined twice");
      slot.bone = m_data->findBone(bone);
      if (slot.bone < 0) return fail("slot \"" + slot.name + "\": bone \"" + bone + "\" is not defined");
      m_data->slots.push_back(slot);
    }
    return true;
  }

  // Skins come as {"skinName": {slot: {attachment: {...}}}} or as [{"name": ..., "attachments": {...}}].
  bool readSkins(const JsonValue& doc) {
    const auto it = doc.FindMember("skins");
    if (it == doc.MemberEnd()) return true;
    if (it->value.IsObject()) {
      for (const auto& skin : it->value.GetObject()) {
        if (!readSkin(std::string(skin.name.GetString(), skin.name.GetStringLength()), skin.value)) return false;
      }
      return true;
    }
    if (!it->value.IsArray()) return fail("\"skins\" is neither an object nor a list");
    for (const JsonValue& skin : it->value.GetArray()) {
      if (!skin.IsObject()) return fail("a skin is not an object");
      std::string name;
      if (!text(skin, "name", std::string(), &name)) return false;
      bool ok = true;
      const JsonValue* attachments = member(skin, "attachments", false, &ok);
      if (!ok) return false;
      static const JsonValue kEmpty(rapidjson::kObjectType);
      if (!readSkin(name, attachments ? *attachments : kEmpty)) return false;
    }
    return true;
  }

  bool readSkin(const std::string& name, const JsonValue& slots) {
    if (name.empty()) return fail("a skin has no name");
    if (m_data->findSkin(name)) return fail("skin \"" + name + "\" is defined twice");
    if (!slots.IsObject()) return fail("skin \"" + name + "\" is not an object");
    auto skin = std::make_unique<Skin>(name);
    for (const auto& slotEntry : slots.GetObject()) {
      const std::string slotName(slotEntry.name.GetString(), slotEntry.name.GetStringLength());
      const int slot = m_data->findSlot(slotName);
      if (slot < 0) return fail("skin \"" + name + "\": slot \"" + slotName + "\" is not defined");
      if (!slotEntry.value.IsObject()) return fail("skin \"" + name + "\": slot \"" + slotName + "\" is not an object");
      for (const auto& entry : slotEntry.value.GetObject()) {
        const std::string key(entry.name.GetString(), entry.name.GetStringLength());
        std::unique_ptr<Attachment> attachment;
        if (!readAttachment(entry.value, key, slot, &attachment)) {
          return within("skin \"" + name + "\", attachment \"" + key + "\"");
        }
        if (!attachment) continue;
        forgetLinkOf(skin->getAttachment(slot, key));  // a repeated name replaces (and frees) the earlier one
        skin->addAttachment(slot, key, std::move(attachment));
      }
    }
    m_data->skins.push_back(std::move(skin));
    return true;
  }

  const AtlasRegion* findRegion(const std::string& path) {
    if (!m_atlas) return nullptr;
    const AtlasRegion* region = m_atlas->findRegion(path);
    if (!region)
      log(LogLevel::Warn, kTag, "image \"%s\" is not in the atlas; its attachment shows nothing", path.c_str());
    return region;
  }
  const AtlasPage* pageOf(const AtlasRegion* region) const {
    if (!region || region->page < 0 || region->page >= static_cast<int>(m_atlas->pages().size())) return nullptr;
    return &m_atlas->pages()[region->page];
  }

  bool readAttachment(const JsonValue& obj, const std::string& key, int slot, std::unique_ptr<Attachment>* out) {
    if (!obj.IsObject()) return fail("not an object");
    std::string type, name;
    if (!text(obj, "type", "region", &type) || !text(obj, "name", key, &name)) return false;
    if (type == "region") return readRegion(obj, name, out);
    if (type == "mesh" || type == "skinnedmesh" || type == "weightedmesh") return readMesh(obj, name, out);
    if (type == "linkedmesh") return readLinkedMesh(obj, name, slot, out);
    if (type == "boundingbox") return readBoundingBox(obj, name, out);
    if (type == "clipping") return readClipping(obj, name, out);
    log(LogLevel::Debug, kTag, "attachment \"%s\" of type \"%s\" is not supported; skipped", name.c_str(),
        type.c_str());
    return true;
  }

  bool readRegion(const JsonValue& obj, const std::string& name, std::unique_ptr<Attachment>* out) {
    auto region = std::make_unique<RegionAttachment>(name);
    if (!text(obj, "path", name, &region->path) || !number(obj, "x", 0.f, &region->x) ||
        !number(obj, "y", 0.f, &region->y) || !number(obj, "rotation", 0.f, &region->rotation) ||
        !number(obj, "scaleX", 1.f, &region->scaleX) || !number(obj, "scaleY", 1.f, &region->scaleY) ||
        !number(obj, "width", 32.f, &region->width) || !number(obj, "height", 32.f, &region->height) ||
        !color(obj, "color", &region->color)) {
      return false;
    }
    region->x *= m_scale;
    region->y *= m_scale;
    region->width *= m_scale;
    region->height *= m_scale;
    region->region = findRegion(region->path);
    region->page = region->region ? region->region->page : -1;
    region->placeRegion(pageOf(region->region));
    *out = std::move(region);
    return true;
  }

  // Reads "vertices" for `count` vertices: x, y pairs, or the weighted form (bone count, then bone index, x, y,
  // weight for each bone).
  bool readVertices(const JsonValue& obj, int count, VertexAttachment* attachment) {
    const auto it = obj.FindMember("vertices");
    if (it == obj.MemberEnd()) return fail("no \"vertices\"");
    std::vector<float> raw;
    if (!floats(it->value, 1.f, &raw, "vertices")) return false;
    attachment->vertexCount = count;
    if (raw.size() == static_cast<size_t>(count) * 2) {
      for (float& v : raw) v *= m_scale;
      attachment->vertices = std::move(raw);
      return true;
    }
    const int boneCount = static_cast<int>(m_data->bones.size());
    size_t i = 0;
    for (int vertex = 0; vertex < count; ++vertex) {
      if (i >= raw.size()) return fail("weighted vertices end early");
      const float influencesF = raw[i++];
      if (!(influencesF >= 1.f && influencesF <= boneCount) || influencesF != std::floor(influencesF)) {
        return fail("bad weighted vertex");
      }
      const int influences = static_cast<int>(influencesF);
      if (i + 4 * static_cast<size_t>(influences) > raw.size()) return fail("bad weighted vertex");
      attachment->bones.push_back(influences);
      for (int k = 0; k < influences; ++k, i += 4) {
        if (!(raw[i] >= 0.f && raw[i] < boneCount) || raw[i] != std::floor(raw[i])) {
          return fail("weighted vertex names an unknown bone");
        }
        const int bone = static_cast<int>(raw[i]);
        attachment->bones.push_back(bone);
        attachment->vertices.push_back(raw[i + 1] * m_scale);
        attachment->vertices.push_back(raw[i + 2] * m_scale);
        attachment->vertices.push_back(raw[i + 3]);
      }
    }
    if (i != raw.size()) return fail("weighted vertices do not match the vertex count");
    return true;
  }

  bool readMeshCommon(const JsonValue& obj, MeshAttachment* mesh) {
    return text(obj, "path", mesh->name(), &mesh->path) && color(obj, "color", &mesh->color) &&
           number(obj, "width", 0.f, &mesh->width) && number(obj, "height", 0.f, &mesh->height);
  }

  void placeMesh(MeshAttachment* mesh) {
    mesh->width *= m_scale;
    mesh->height *= m_scale;
    mesh->region = findRegion(mesh->path);
    mesh->page = mesh->region ? mesh->region->page : -1;
    mesh->placeRegion(pageOf(mesh->region));
  }

  bool readMesh(const JsonValue& obj, const std::string& name, std::unique_ptr<Attachment>* out) {
    auto mesh = std::make_unique<MeshAttachment>(name);
    if (!readMeshCommon(obj, mesh.get())) return false;
    const auto uvs = obj.FindMember("uvs");
    const auto triangles = obj.FindMember("triangles");
    if (uvs == obj.MemberEnd() || triangles == obj.MemberEnd()) return fail("mesh without \"uvs\" or \"triangles\"");
    if (!floats(uvs->value, 1.f, &mesh->regionUVs, "uvs")) return false;
    if (mesh->regionUVs.size() % 2 != 0 || mesh->regionUVs.size() / 2 > 65535) return fail("bad \"uvs\" length");
    const int count = static_cast<int>(mesh->regionUVs.size() / 2);
    if (!readVertices(obj, count, mesh.get())) return false;
    std::vector<float> indices;
    if (!floats(triangles->value, 1.f, &indices, "triangles")) return false;
    if (indices.size() % 3 != 0) return fail("\"triangles\" is not a list of triangles");
    for (const float index : indices) {
      if (index != std::floor(index) || index < 0.f || index >= count) return fail("triangle index out of range");
      mesh->triangles.push_back(static_cast<uint16_t>(index));
    }
    if (!integer(obj, "hull", 0, &mesh->hullLength)) return false;
    placeMesh(mesh.get());
    *out = std::move(mesh);
    return true;
  }

  bool readLinkedMesh(const JsonValue& obj, const std::string& name, int slot, std::unique_ptr<Attachment>* out) {
    auto mesh = std::make_unique<MeshAttachment>(name);
    PendingLink link{mesh.get(), std::string(), std::string(), slot, true};
    if (!readMeshCommon(obj, mesh.get()) || !text(obj, "parent", std::string(), &link.parentName) ||
        !text(obj, "skin", "default", &link.skinName) || !flag(obj, "deform", true, &link.inheritDeform)) {
      return false;
    }
    if (link.parentName.empty()) return fail("linked mesh without \"parent\"");
    m_links.push_back(link);
    *out = std::move(mesh);
    return true;
  }

  // Drops the pending link of a linked mesh that is being replaced, before the skin frees it.
  void forgetLinkOf(const Attachment* replaced) {
    if (replaced == nullptr) return;
    m_links.erase(std::remove_if(m_links.begin(), m_links.end(),
                                 [replaced](const PendingLink& link) { return link.mesh == replaced; }),
                  m_links.end());
  }

  bool resolveLinks() {
    for (const PendingLink& link : m_links) {
      const Skin* skin = m_data->findSkin(link.skinName);
      const Attachment* parent = skin ? skin->getAttachment(link.slot, link.parentName) : nullptr;
      if (!parent || parent->type() != AttachmentType::Mesh) {
        return fail("linked mesh \"" + link.mesh->name() + "\": parent mesh \"" + link.parentName + "\" not found");
      }
      const auto* source = static_cast<const MeshAttachment*>(parent);
      MeshAttachment* mesh = link.mesh;
      mesh->vertices = source->vertices;
      mesh->bones = source->bones;
      mesh->vertexCount = source->vertexCount;
      mesh->regionUVs = source->regionUVs;
      mesh->triangles = source->triangles;
      mesh->hullLength = source->hullLength;
      if (link.inheritDeform) mesh->deformSource = source->deformSource ? source->deformSource : source;
      placeMesh(mesh);
    }
    return true;
  }

  bool readBoundingBox(const JsonValue& obj, const std::string& name, std::unique_ptr<Attachment>* out) {
    auto box = std::make_unique<BoundingBoxAttachment>(name);
    int count = 0;
    if (!integer(obj, "vertexCount", 0, &count)) return false;
    if (count < 0 || count > 65535) return fail("bad \"vertexCount\"");
    if (!readVertices(obj, count, box.get())) return false;
    *out = std::move(box);
    return true;
  }

  bool readClipping(const JsonValue& obj, const std::string& name, std::unique_ptr<Attachment>* out) {
    auto clip = std::make_unique<ClippingAttachment>(name);
    int count = 0;
    std::string end;
    if (!integer(obj, "vertexCount", 0, &count) || !text(obj, "end", std::string(), &end)) return false;
    if (count < 0 || count > 65535) return fail("bad \"vertexCount\"");
    if (!end.empty()) {
      clip->endSlot = m_data->findSlot(end);
      if (clip->endSlot < 0) return fail("clipping ends at an unknown slot \"" + end + "\"");
    }
    if (!readVertices(obj, count, clip.get())) return false;
    *out = std::move(clip);
    return true;
  }

  bool readEvents(const JsonValue& doc) {
    bool ok = true;
    const JsonValue* events = member(doc, "events", false, &ok);
    if (!events) return ok;
    for (const auto& entry : events->GetObject()) {
      SkeletonEventData event;
      event.name.assign(entry.name.GetString(), entry.name.GetStringLength());
      if (!entry.value.IsObject()) return fail("event \"" + event.name + "\" is not an object");
      if (!integer(entry.value, "int", 0, &event.intValue) || !number(entry.value, "float", 0.f, &event.floatValue) ||
          !text(entry.value, "string", std::string(), &event.stringValue)) {
        return false;
      }
      m_data->events.push_back(event);
    }
    return true;
  }

  bool curve(const JsonValue& key, Curve* out) {
    *out = Curve::linear();
    const auto it = key.FindMember("curve");
    if (it == key.MemberEnd() || it->value.IsNull()) return true;
    const JsonValue& value = it->value;
    if (value.IsString()) {
      const std::string kind = value.GetString();
      if (kind == "stepped") {
        *out = Curve::stepped();
      } else if (kind != "linear") {
        return fail("unknown curve \"" + kind + "\"");
      }
      return true;
    }
    float c[4];
    if (value.IsArray()) {
      std::vector<float> values;
      if (!floats(value, 1.f, &values, "curve")) return false;
      if (values.size() != 4) return fail("a bezier curve needs four numbers");
      std::copy(values.begin(), values.end(), c);
    } else if (value.IsNumber()) {
      c[0] = static_cast<float>(value.GetDouble());
      if (!number(key, "c2", 0.f, &c[1]) || !number(key, "c3", 1.f, &c[2]) || !number(key, "c4", 1.f, &c[3])) {
        return false;
      }
    } else {
      return fail("\"curve\" is not stepped, a list or a number");
    }
    *out = Curve::bezier(c[0], c[1], c[2], c[3]);
    return true;
  }

  // Reads the key's time and checks keys come in time order.
  bool keyTime(const JsonValue& key, float previous, float* time) {
    if (!key.IsObject()) return fail("a key is not an object");
    if (!number(key, "time", 0.f, time)) return false;
    if (*time < 0.f || *time < previous) return fail("keys are not in time order");
    return true;
  }

  bool readBoneTimeline(const std::string& kind, const JsonValue& keys, int bone, SkeletonAnimation* animation) {
    static const std::pair<const char*, BoneTimeline::Property> kKinds[] = {
        {"rotate", BoneTimeline::Property::Rotate},
        {"translate", BoneTimeline::Property::Translate},
        {"scale", BoneTimeline::Property::Scale},
        {"shear", BoneTimeline::Property::Shear}};
    const auto* found = std::find_if(std::begin(kKinds), std::end(kKinds),
                                     [&](const auto& entry) { return kind == entry.first; });
    if (found == std::end(kKinds)) {
      log(LogLevel::Debug, kTag, "bone timeline \"%s\" is not supported; skipped", kind.c_str());
      return true;
    }
    if (!keys.IsArray()) return fail("timeline \"" + kind + "\" is not a list");
    const BoneTimeline::Property property = found->second;
    auto timeline = std::make_unique<BoneTimeline>(property, bone);
    const float fallback = property == BoneTimeline::Property::Scale ? 1.f : 0.f;
    const float multiplier = property == BoneTimeline::Property::Translate ? m_scale : 1.f;
    float time = 0.f;
    for (const JsonValue& key : keys.GetArray()) {
      float v[2];
      Curve c;
      if (!keyTime(key, time, &time) || !curve(key, &c)) return false;
      if (property == BoneTimeline::Property::Rotate) {
        if (!number(key, "angle", 0.f, &v[0])) return false;
      } else if (!number(key, "x", fallback, &v[0]) || !number(key, "y", fallback, &v[1])) {
        return false;
      }
      v[0] *= multiplier;
      v[1] *= multiplier;
      timeline->addFrame(time, v, c);
    }
    if (timeline->frameCount() > 0) animation->timelines.push_back(std::move(timeline));
    return true;
  }

  bool readSlotTimeline(const std::string& kind, const JsonValue& keys, int slot, SkeletonAnimation* animation) {
    if (kind != "attachment" && kind != "color" && kind != "twoColor") {
      log(LogLevel::Debug, kTag, "slot timeline \"%s\" is not supported; skipped", kind.c_str());
      return true;
    }
    if (!keys.IsArray()) return fail("timeline \"" + kind + "\" is not a list");
    float time = 0.f;
    if (kind == "attachment") {
      auto timeline = std::make_unique<AttachmentTimeline>(slot);
      for (const JsonValue& key : keys.GetArray()) {
        std::string name;
        if (!keyTime(key, time, &time) || !text(key, "name", std::string(), &name)) return false;
        timeline->addFrame(time, name);
      }
      animation->timelines.push_back(std::move(timeline));
      return true;
    }
    const char* colorKey = kind == "color" ? "color" : "light";
    auto timeline = std::make_unique<ColorTimeline>(slot);
    for (const JsonValue& key : keys.GetArray()) {
      Color4F value;
      Curve c;
      if (!keyTime(key, time, &time) || !curve(key, &c) || !color(key, colorKey, &value)) return false;
      const float v[4] = {value.r, value.g, value.b, value.a};
      timeline->addFrame(time, v, c);
    }
    if (timeline->frameCount() > 0) animation->timelines.push_back(std::move(timeline));
    return true;
  }

  bool readTimelineGroups(const JsonValue& obj, const char* group, bool bones, SkeletonAnimation* animation) {
    bool ok = true;
    const JsonValue* targets = member(obj, group, false, &ok);
    if (!targets) return ok;
    for (const auto& target : targets->GetObject()) {
      const std::string name(target.name.GetString(), target.name.GetStringLength());
      const int index = bones ? m_data->findBone(name) : m_data->findSlot(name);
      if (index < 0) return fail(std::string(bones ? "bone \"" : "slot \"") + name + "\" is not defined");
      if (!target.value.IsObject()) return fail("timelines of \"" + name + "\" are not an object");
      for (const auto& timeline : target.value.GetObject()) {
        const std::string kind(timeline.name.GetString(), timeline.name.GetStringLength());
        const bool read = bones ? readBoneTimeline(kind, timeline.value, index, animation)
                                : readSlotTimeline(kind, timeline.value, index, animation);
        if (!read) return false;
      }
    }
    return true;
  }

  // Deform keys by skin, slot and attachment: {"skin": {"slot": {"attachment": [keys]}}}. A key's "vertices" are
  // offsets from the setup vertices starting at value "offset"; values it leaves out are 0.
  bool readDeforms(const JsonValue& obj, SkeletonAnimation* animation) {
    auto it = obj.FindMember("deform");
    if (it == obj.MemberEnd()) it = obj.FindMember("ffd");
    if (it == obj.MemberEnd()) return true;
    if (!it->value.IsObject()) return fail("\"deform\" is not an object");
    for (const auto& skinEntry : it->value.GetObject()) {
      const std::string skinName(skinEntry.name.GetString(), skinEntry.name.GetStringLength());
      const Skin* skin = m_data->findSkin(skinName);
      if (!skin) return fail("deform names an unknown skin \"" + skinName + "\"");
      if (!skinEntry.value.IsObject()) return fail("deform of skin \"" + skinName + "\" is not an object");
      for (const auto& slotEntry : skinEntry.value.GetObject()) {
        const std::string slotName(slotEntry.name.GetString(), slotEntry.name.GetStringLength());
        const int slot = m_data->findSlot(slotName);
        if (slot < 0) return fail("deform names an unknown slot \"" + slotName + "\"");
        if (!slotEntry.value.IsObject()) return fail("deform of slot \"" + slotName + "\" is not an object");
        for (const auto& keys : slotEntry.value.GetObject()) {
          const std::string name(keys.name.GetString(), keys.name.GetStringLength());
          if (!readDeformKeys(keys.value, slot, skin->getAttachment(slot, name), name, animation)) return false;
        }
      }
    }
    return true;
  }

  bool readDeformKeys(const JsonValue& keys, int slot, const Attachment* attachment, const std::string& name,
                      SkeletonAnimation* animation) {
    if (!attachment ||
        (attachment->type() != AttachmentType::Mesh && attachment->type() != AttachmentType::BoundingBox)) {
      return fail("deform names \"" + name + "\", which is not a mesh of that slot");
    }
    if (!keys.IsArray()) return fail("deform keys of \"" + name + "\" are not a list");
    const int length = static_cast<const VertexAttachment*>(attachment)->deformLength();
    auto timeline = std::make_unique<DeformTimeline>(slot, attachment, length);
    float time = 0.f;
    for (const JsonValue& key : keys.GetArray()) {
      Curve c;
      int offset = 0;
      if (!keyTime(key, time, &time) || !curve(key, &c) || !integer(key, "offset", 0, &offset)) return false;
      std::vector<float> values(length, 0.f);
      const auto vertices = key.FindMember("vertices");
      if (vertices != key.MemberEnd()) {
        std::vector<float> given;
        if (!floats(vertices->value, m_scale, &given, "vertices")) return false;
        if (offset < 0 || given.size() > static_cast<size_t>(length - std::min(offset, length))) {
          return fail("deform of \"" + name + "\" has more values than the attachment");
        }
        std::copy(given.begin(), given.end(), values.begin() + offset);
      }
      timeline->addFrame(time, values.data(), c);
    }
    if (timeline->frameCount() > 0) animation->timelines.push_back(std::move(timeline));
    return true;
  }

  // A draw-order key lists slots that move by an offset from their setup place; the others keep their relative
  // order in the places left.
  bool drawOrderOf(const JsonValue& key, std::vector<int>* order) {
    const auto it = key.FindMember("offsets");
    if (it == key.MemberEnd()) return true;  // back to the setup order
    if (!it->value.IsArray()) return fail("\"offsets\" is not a list");
    const int count = static_cast<int>(m_data->slots.size());
    order->assign(count, -1);
    std::vector<int> unchanged;
    int original = 0;
    for (const JsonValue& entry : it->value.GetArray()) {
      if (!entry.IsObject()) return fail("a draw-order offset is not an object");
      std::string slotName;
      int offset = 0;
      if (!text(entry, "slot", std::string(), &slotName) || !integer(entry, "offset", 0, &offset)) return false;
      const int slot = m_data->findSlot(slotName);
      if (slot < 0) return fail("draw order names an unknown slot \"" + slotName + "\"");
      if (slot < original) return fail("draw-order offsets are not in slot order");
      while (original != slot) unchanged.push_back(original++);
      const int place = original + offset;
      if (place < 0 || place >= count || (*order)[place] != -1) return fail("draw-order offset out of range");
      (*order)[place] = original++;
    }
    while (original < count) unchanged.push_back(original++);
    for (int i = count - 1; i >= 0; --i) {
      if ((*order)[i] == -1) {
        (*order)[i] = unchanged.back();
        unchanged.pop_back();
      }
    }
    return true;
  }

  bool readDrawOrder(const JsonValue& obj, SkeletonAnimation* animation) {
    auto it = obj.FindMember("drawOrder");
    if (it == obj.MemberEnd()) it = obj.FindMember("draworder");
    if (it == obj.MemberEnd()) return true;
    if (!it->value.IsArray()) return fail("\"drawOrder\" is not a list");
    auto timeline = std::make_unique<DrawOrderTimeline>();
    float time = 0.f;
    for (const JsonValue& key : it->value.GetArray()) {
      std::vector<int> order;
      if (!keyTime(key, time, &time) || !drawOrderOf(key, &order)) return false;
      timeline->addFrame(time, std::move(order));
    }
    animation->timelines.push_back(std::move(timeline));
    return true;
  }

  bool readEventKeys(const JsonValue& obj, SkeletonAnimation* animation) {
    bool ok = true;
    const JsonValue* keys = member(obj, "events", true, &ok);
    if (!keys) return ok;
    float time = 0.f;
    for (const JsonValue& key : keys->GetArray()) {
      SkeletonEvent event;
      if (!keyTime(key, time, &time) || !text(key, "name", std::string(), &event.name)) return false;
      const SkeletonEventData* data = m_data->findEvent(event.name);
      if (!data) return fail("event \"" + event.name + "\" is not defined");
      event.time = time;
      if (!integer(key, "int", data->intValue, &event.intValue) ||
          !number(key, "float", data->floatValue, &event.floatValue) ||
          !text(key, "string", data->stringValue, &event.stringValue)) {
        return false;
      }
      animation->events.push_back(event);
    }
    return true;
  }

  bool readAnimations(const JsonValue& doc) {
    bool ok = true;
    const JsonValue* animations = member(doc, "animations", false, &ok);
    if (!animations) return ok;
    for (const auto& entry : animations->GetObject()) {
      SkeletonAnimation animation;
      animation.name.assign(entry.name.GetString(), entry.name.GetStringLength());
      if (!entry.value.IsObject()) return fail("animation \"" + animation.name + "\" is not an object");
      if (!readTimelineGroups(entry.value, "bones", true, &animation) ||
          !readTimelineGroups(entry.value, "slots", false, &animation) || !readDeforms(entry.value, &animation) ||
          !readIkTimelines(entry.value, &animation) || !readTransformTimelines(entry.value, &animation) ||
          !readDrawOrder(entry.value, &animation) || !readEventKeys(entry.value, &animation)) {
        return within("animation \"" + animation.name + "\"");
      }
      animation.finishLoading();
      m_data->animations.push_back(std::move(animation));
    }
    return true;
  }

  std::shared_ptr<const Atlas> m_atlas;
  float m_scale;
  std::shared_ptr<SkeletonData> m_data;
  std::vector<PendingLink> m_links;
  std::string m_message;
};

}  // namespace

std::shared_ptr<const SkeletonData> SkeletonJson::read(const std::string& json, std::shared_ptr<const Atlas> atlas,
                                                       float scale, std::string* error) {
  JsonReader reader(std::move(atlas), scale);
  std::shared_ptr<SkeletonData> data = reader.read(json);
  if (!data && error) *error = reader.message();
  return data;
}

}  // namespace brio

/*
 * Turns the "skins" part of a skeleton's JSON into Skin objects in SkeletonData. Control goes down
 * from read() through readSkin() and readSkinSlot() to readAttachment(), which picks a reader by
 * type; an error is put into m_json and passed back up as false, gaining the skin and attachment
 * names on the way. Slots, bones and constraints must already be in m_data, because names are
 * looked up there. Linked meshes are only queued in m_links during reading and get their geometry
 * from resolveLinks() after the last skin. Positions and lengths are multiplied by m_scale as they
 * are taken in.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/skeleton/skeleton_json_parts.h"

namespace brio {

namespace {

const char* kTag = "skeleton";

}  // namespace

// Skins come as {"skinName": {slot: {attachment: {...}}}} or as [{"name": ..., "attachments": {...}, "bones": [...],
// "ik": [...], "transform": [...], "path": [...]}].
bool SkinJson::read(const JsonValue& doc) {
  const auto it = doc.FindMember("skins");
  // A skeleton without skins is valid, so a missing member counts as success with nothing read.
  if (it == doc.MemberEnd()) return true;
  if (it->value.IsObject()) {
    for (const auto& skin : it->value.GetObject()) {
      if (!readSkin(nameOf(skin), skin.value, nullptr)) return false;
    }
    // Links wait until the last skin is in m_data, so a linked mesh may name a parent in a skin
    // that comes later in the document.
    return resolveLinks();
  }
  if (!it->value.IsArray()) return m_json.fail("\"skins\" is neither an object nor a list");
  for (const JsonValue& skin : it->value.GetArray()) {
    if (!skin.IsObject()) return m_json.fail("a skin is not an object");
    std::string name;
    if (!m_json.text(skin, "name", std::string(), &name)) return false;
    bool ok = true;
    // A null result with ok still true means the member is absent, which is allowed: the skin then
    // has no attachments, but its lists are still read.
    const JsonValue* attachments = m_json.member(skin, "attachments", false, &ok);
    if (!ok) return false;
    static const JsonValue kEmpty(rapidjson::kObjectType);
    if (!readSkin(name, attachments ? *attachments : kEmpty, &skin)) return false;
  }
  return resolveLinks();
}

// Tells an attachment that readAttachment() left out for its unsupported type from one that was
// not listed. The name is the key in the slot's object, not the attachment's own "name".
bool SkinJson::skipped(const std::string& skin, int slot, const std::string& name) const {
  return m_skipped.count(std::make_tuple(skin, slot, name)) != 0;
}

// The lists argument is null for the object layout. The skin enters m_data only once everything in
// it has been read, so a failure part way adds no half-filled skin; the duplicate test works
// because earlier skins have been pushed by then.
bool SkinJson::readSkin(const std::string& name, const JsonValue& slots, const JsonValue* lists) {
  if (name.empty()) return m_json.fail("a skin has no name");
  if (m_data.findSkin(name)) return m_json.fail("skin \"" + name + "\" is defined twice");
  if (!slots.IsObject()) return m_json.fail("skin \"" + name + "\" is not an object");
  auto skin = std::make_unique<Skin>(name);
  // readAttachment() is not given the skin and takes its name from here when it records a skipped
  // attachment, so this has to be set before the slots are read.
  m_skinName = name;
  if (lists && !readRequired(*lists, skin.get())) return m_json.within("skin \"" + name + "\"");
  for (const auto& slotEntry : slots.GetObject()) {
    const std::string slotName = nameOf(slotEntry);
    const int slot = m_data.findSlot(slotName);
    if (slot < 0) return m_json.fail("skin \"" + name + "\": slot \"" + slotName + "\" is not defined");
    if (!slotEntry.value.IsObject()) {
      return m_json.fail("skin \"" + name + "\": slot \"" + slotName + "\" is not an object");
    }
    if (!readSkinSlot(skin.get(), slot, slotEntry.value)) return false;
  }
  m_data.skins.push_back(std::move(skin));
  return true;
}

// Attachments are filed under the member key, even where the object carries another "name".
// GetObject() needs an object, which readSkin() has checked.
bool SkinJson::readSkinSlot(Skin* skin, int slot, const JsonValue& attachments) {
  for (const auto& entry : attachments.GetObject()) {
    const std::string key = nameOf(entry);
    std::unique_ptr<Attachment> attachment;
    if (!readAttachment(entry.value, key, slot, &attachment)) {
      return m_json.within("skin \"" + skin->name() + "\", attachment \"" + key + "\"");
    }
    // Success without an attachment means an unsupported type; nothing is added and reading goes
    // on.
    if (!attachment) continue;
    forgetLinkOf(skin->getAttachment(slot, key));  // a repeated name replaces (and frees) the earlier one
    skin->addAttachment(slot, key, std::move(attachment));
  }
  return true;
}

// The skin-only bones and constraints a skin switches on, by name.
bool SkinJson::readRequired(const JsonValue& lists, Skin* skin) {
  // A row ties a JSON key to the lookup that turns its names into indices and to the vector that
  // receives them. A list that is absent leaves its vector untouched.
  struct List {
    const char* key;
    const char* kind;
    int (SkeletonData::*find)(const std::string&) const;
    std::vector<int>* out;
  };
  Skin::Required& required = skin->required();
  const List kLists[] = {
      {"bones", "bone", &SkeletonData::findBone, &required.bones},
      {"ik", "IK constraint", &SkeletonData::findIkConstraint, &required.ikConstraints},
      {"transform", "transform constraint", &SkeletonData::findTransformConstraint, &required.transformConstraints},
      {"path", "path constraint", &SkeletonData::findPathConstraint, &required.pathConstraints},
  };
  for (const List& list : kLists) {
    const auto it = lists.FindMember(list.key);
    if (it == lists.MemberEnd()) continue;
    const auto find = [&](const std::string& name) { return (m_data.*list.find)(name); };
    if (!m_json.indices(it->value, find, "the list \"" + std::string(list.key) + "\"", list.kind, list.out)) {
      return false;
    }
  }
  return true;
}

// Neither a missing atlas nor a missing image fails the load: the attachment is kept and its page
// becomes -1. Only the missing image is logged.
const AtlasRegion* SkinJson::findRegion(const std::string& path) const {
  if (!m_data.atlas) return nullptr;
  const AtlasRegion* region = m_data.atlas->findRegion(path);
  if (!region)
    log(LogLevel::Warn, kTag, "image \"%s\" is not in the atlas; its attachment shows nothing", path.c_str());
  return region;
}

// Callers pass what findRegion() returned, so a region that is not null implies an atlas, which is
// why the atlas is used here without a test of its own.
const AtlasPage* SkinJson::pageOf(const AtlasRegion* region) const {
  if (!region || region->page < 0 || region->page >= static_cast<int>(m_data.atlas->pages().size())) return nullptr;
  return &m_data.atlas->pages()[region->page];
}

bool SkinJson::readAttachment(const JsonValue& obj, const std::string& key, int slot,
                              std::unique_ptr<Attachment>* out) {
  if (!obj.IsObject()) return m_json.fail("not an object");
  std::string type, name;
  // The defaults build on each other: the name falls back to the key, and later the path to the
  // name. An entry "arm" with "name" set to "arm2" and no "path" shows the image "arm2" but is
  // still found in the skin as "arm".
  if (!m_json.text(obj, "type", "region", &type) || !m_json.text(obj, "name", key, &name)) return false;
  if (type == "region") return readRegion(obj, name, out);
  if (type == "mesh" || type == "skinnedmesh" || type == "weightedmesh") return readMesh(obj, name, out);
  if (type == "linkedmesh") return readLinkedMesh(obj, name, slot, out);
  if (type == "boundingbox") return readBoundingBox(obj, name, out);
  if (type == "clipping") return readClipping(obj, name, out);
  if (type == "path") return readPath(obj, name, out);
  // An unknown type is not an error: out stays empty and the skeleton loads without this
  // attachment.
  log(LogLevel::Debug, kTag, "attachment \"%s\" of type \"%s\" is not supported; skipped", name.c_str(), type.c_str());
  m_skipped.emplace(m_skinName, slot, key);
  return true;
}

bool SkinJson::readRegion(const JsonValue& obj, const std::string& name, std::unique_ptr<Attachment>* out) {
  auto region = std::make_unique<RegionAttachment>(name);
  if (!m_json.text(obj, "path", name, &region->path) || !m_json.number(obj, "x", 0.f, &region->x) ||
      !m_json.number(obj, "y", 0.f, &region->y) || !m_json.number(obj, "rotation", 0.f, &region->rotation) ||
      !m_json.number(obj, "scaleX", 1.f, &region->scaleX) || !m_json.number(obj, "scaleY", 1.f, &region->scaleY) ||
      !m_json.number(obj, "width", 32.f, &region->width) || !m_json.number(obj, "height", 32.f, &region->height) ||
      !m_json.color(obj, "color", &region->color)) {
    return false;
  }
  // Only positions and sizes take the load scale, since rotation is an angle and scaleX and scaleY
  // are ratios. At m_scale 0.5, x 10 and the default width 32 become 5 and 16.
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
bool SkinJson::readVertices(const JsonValue& obj, int count, VertexAttachment* attachment) {
  const auto it = obj.FindMember("vertices");
  if (it == obj.MemberEnd()) return m_json.fail("no \"vertices\"");
  std::vector<float> raw;
  // Read with factor 1, because the weighted form mixes bone counts, indices and weights with the
  // coordinates; each branch below scales the coordinates alone.
  if (!m_json.floats(it->value, 1.f, &raw, "vertices")) return false;
  attachment->vertexCount = count;
  // The length tells the two forms apart. For 4 vertices, 8 numbers mean plain pairs, while the
  // weighted form needs at least 5 per vertex (count, bone, x, y, weight), so 20 or more.
  if (raw.size() != static_cast<size_t>(count) * 2) return readWeightedVertices(raw, count, attachment);
  for (float& v : raw) v *= m_scale;
  attachment->vertices = std::move(raw);
  return true;
}

// Splits the flat list in two: bones gets each vertex's influence count followed by its bone
// indices, and vertices gets x, y, weight per influence. With four bones or more and scale 0.5,
// the vertex 1, 3, 10, 20, 1 adds 1, 3 to bones and 5, 10, 1 to vertices.
bool SkinJson::readWeightedVertices(const std::vector<float>& raw, int count, VertexAttachment* attachment) {
  const int boneCount = static_cast<int>(m_data.bones.size());
  size_t i = 0;
  for (int vertex = 0; vertex < count; ++vertex) {
    if (i >= raw.size()) return m_json.fail("weighted vertices end early");
    const float influencesF = raw[i++];
    // Negating the range test makes NaN fail as well. It has to come before the cast, since
    // converting a float that does not fit an int is undefined.
    if (!(influencesF >= 1.f && influencesF <= boneCount) || influencesF != std::floor(influencesF)) {
      return m_json.fail("bad weighted vertex");
    }
    const int influences = static_cast<int>(influencesF);
    // The whole group must be present before it is read: a count of 2 needs eight more numbers.
    if (i + 4 * static_cast<size_t>(influences) > raw.size()) return m_json.fail("bad weighted vertex");
    attachment->bones.push_back(influences);
    for (int k = 0; k < influences; ++k, i += 4) {
      if (!(raw[i] >= 0.f && raw[i] < boneCount) || raw[i] != std::floor(raw[i])) {
        return m_json.fail("weighted vertex names an unknown bone");
      }
      attachment->bones.push_back(static_cast<int>(raw[i]));
      attachment->vertices.push_back(raw[i + 1] * m_scale);
      attachment->vertices.push_back(raw[i + 2] * m_scale);
      attachment->vertices.push_back(raw[i + 3]);
    }
  }
  if (i != raw.size()) return m_json.fail("weighted vertices do not match the vertex count");
  return true;
}

bool SkinJson::readMeshCommon(const JsonValue& obj, MeshAttachment* mesh) {
  return m_json.text(obj, "path", mesh->name(), &mesh->path) && m_json.color(obj, "color", &mesh->color) &&
         m_json.number(obj, "width", 0.f, &mesh->width) && m_json.number(obj, "height", 0.f, &mesh->height);
}

// Scales width and height in place, so it must run once per mesh. readMesh() calls it directly;
// for a linked mesh it is left to resolveLinks().
void SkinJson::placeMesh(MeshAttachment* mesh) {
  mesh->width *= m_scale;
  mesh->height *= m_scale;
  mesh->region = findRegion(mesh->path);
  mesh->page = mesh->region ? mesh->region->page : -1;
  mesh->placeRegion(pageOf(mesh->region));
}

bool SkinJson::readMesh(const JsonValue& obj, const std::string& name, std::unique_ptr<Attachment>* out) {
  auto mesh = std::make_unique<MeshAttachment>(name);
  if (!readMeshCommon(obj, mesh.get())) return false;
  const auto uvs = obj.FindMember("uvs");
  const auto triangles = obj.FindMember("triangles");
  if (uvs == obj.MemberEnd() || triangles == obj.MemberEnd()) {
    return m_json.fail("mesh without \"uvs\" or \"triangles\"");
  }
  if (!m_json.floats(uvs->value, 1.f, &mesh->regionUVs, "uvs")) return false;
  // The cap keeps triangle indices, which are below count, within uint16_t.
  if (mesh->regionUVs.size() % 2 != 0 || mesh->regionUVs.size() / 2 > 65535) return m_json.fail("bad \"uvs\" length");
  const int count = static_cast<int>(mesh->regionUVs.size() / 2);
  if (!readVertices(obj, count, mesh.get())) return false;
  std::vector<float> indices;
  if (!m_json.floats(triangles->value, 1.f, &indices, "triangles")) return false;
  if (indices.size() % 3 != 0) return m_json.fail("\"triangles\" is not a list of triangles");
  for (const float index : indices) {
    // NaN is caught by the first comparison, as it is unequal to itself, so the cast below sees
    // only whole numbers from 0 to count - 1.
    if (index != std::floor(index) || index < 0.f || index >= count) return m_json.fail("triangle index out of range");
    mesh->triangles.push_back(static_cast<uint16_t>(index));
  }
  if (!m_json.integer(obj, "hull", 0, &mesh->hullLength)) return false;
  placeMesh(mesh.get());
  *out = std::move(mesh);
  return true;
}

bool SkinJson::readLinkedMesh(const JsonValue& obj, const std::string& name, int slot,
                              std::unique_ptr<Attachment>* out) {
  auto mesh = std::make_unique<MeshAttachment>(name);
  // The link holds a plain pointer to the mesh. It stays valid while ownership moves to out and on
  // to the skin, because moving a unique_ptr does not move the object.
  PendingLink link{mesh.get(), std::string(), std::string(), slot, true};
  if (!readMeshCommon(obj, mesh.get()) || !m_json.text(obj, "parent", std::string(), &link.parentName) ||
      !m_json.text(obj, "skin", "default", &link.skinName) || !m_json.flag(obj, "deform", true, &link.inheritDeform)) {
    return false;
  }
  if (link.parentName.empty()) return m_json.fail("linked mesh without \"parent\"");
  m_links.push_back(link);
  *out = std::move(mesh);
  return true;
}

// Drops the pending link of a linked mesh that is being replaced, before the skin frees it.
void SkinJson::forgetLinkOf(const Attachment* replaced) {
  if (replaced == nullptr) return;
  // Matching goes by address, so the link of the new mesh, queued before this call, stays. For an
  // attachment that is not a linked mesh nothing matches.
  m_links.erase(std::remove_if(m_links.begin(), m_links.end(),
                               [replaced](const PendingLink& link) { return link.mesh == replaced; }),
                m_links.end());
}

// The parent is searched in the linked mesh's own slot, in the skin it names or "default".
// Geometry is copied from it, while path, color and size stay those of the linked mesh, so the
// same shape can show another image.
bool SkinJson::resolveLinks() {
  for (const PendingLink& link : m_links) {
    const Skin* skin = m_data.findSkin(link.skinName);
    const Attachment* parent = skin ? skin->getAttachment(link.slot, link.parentName) : nullptr;
    if (!parent || parent->type() != AttachmentType::Mesh) {
      return m_json.fail("linked mesh \"" + link.mesh->name() + "\": parent mesh \"" + link.parentName +
                         "\" not found");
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
    // Placing comes after the copy, so that placeRegion() meets a mesh whose UVs and triangles are
    // filled in.
    placeMesh(mesh);
  }
  m_links.clear();
  return true;
}

bool SkinJson::readVertexCount(const JsonValue& obj, int* count) {
  if (!m_json.integer(obj, "vertexCount", 0, count)) return false;
  if (*count < 0 || *count > 65535) return m_json.fail("bad \"vertexCount\"");
  return true;
}

bool SkinJson::readBoundingBox(const JsonValue& obj, const std::string& name, std::unique_ptr<Attachment>* out) {
  auto box = std::make_unique<BoundingBoxAttachment>(name);
  int count = 0;
  if (!readVertexCount(obj, &count) || !readVertices(obj, count, box.get())) return false;
  *out = std::move(box);
  return true;
}

bool SkinJson::readClipping(const JsonValue& obj, const std::string& name, std::unique_ptr<Attachment>* out) {
  auto clip = std::make_unique<ClippingAttachment>(name);
  int count = 0;
  std::string end;
  if (!readVertexCount(obj, &count) || !m_json.text(obj, "end", std::string(), &end)) return false;
  if (!end.empty()) {
    clip->endSlot = m_data.findSlot(end);
    if (clip->endSlot < 0) return m_json.fail("clipping ends at an unknown slot \"" + end + "\"");
  }
  if (!readVertices(obj, count, clip.get())) return false;
  *out = std::move(clip);
  return true;
}

// A path's vertices come in threes (handle, anchor, handle); "lengths" holds the setup length up to the end of
// each of its curves, plus one for an open path's unused closing curve.
bool SkinJson::readPath(const JsonValue& obj, const std::string& name, std::unique_ptr<Attachment>* out) {
  auto path = std::make_unique<PathAttachment>(name);
  int count = 0;
  if (!readVertexCount(obj, &count) || !m_json.flag(obj, "closed", false, &path->closed) ||
      !m_json.flag(obj, "constantSpeed", true, &path->constantSpeed) || !readVertices(obj, count, path.get())) {
    return false;
  }
  if (count % 3 != 0 || count < 6) return m_json.fail("a path needs two or more anchors of three vertices each");
  const auto lengths = obj.FindMember("lengths");
  if (lengths == obj.MemberEnd()) return m_json.fail("path without \"lengths\"");
  if (!m_json.floats(lengths->value, m_scale, &path->lengths, "lengths")) return false;
  // One length per anchor: 6 vertices need 2 lengths and 9 need 3, whether the path is closed or
  // open. They are scaled while being read, to agree with the scaled vertices.
  if (path->lengths.size() != static_cast<size_t>(count / 3)) {
    return m_json.fail("\"lengths\" does not match the vertex count");
  }
  *out = std::move(path);
  return true;
}

}  // namespace brio

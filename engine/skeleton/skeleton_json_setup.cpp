/*
 * Fills the bones, slots and constraints of a SkeletonData from the document, turning names into
 * indices as it goes. An entry is read into a local struct, checked, and appended once it is
 * complete, so a refused entry never reaches the data. Names resolve against what has been
 * appended so far, which makes the order of the passes, and of the bones within their list,
 * matter. Constraint lists are sorted by their "order" value after their last entry is read. The
 * first failure stops the reading, its message stays in the shared JsonFields, and entries
 * appended before it remain.
 */
#include <algorithm>

#include "engine/core/log.h"
#include "engine/skeleton/skeleton_json_parts.h"

namespace brio {

namespace {

const char* kTag = "skeleton";

// The entry of `table` whose name is `text`; null when none.
template <class Value, size_t N>
const Value* lookUp(const std::pair<const char*, Value> (&table)[N], const std::string& text) {
  // The match is exact and case-sensitive. The returned pointer leads into the table itself, so
  // callers keep their tables static.
  for (const auto& entry : table) {
    if (text == entry.first) return &entry.second;
  }
  return nullptr;
}

// The sort is stable, so constraints with equal order stay in document order; a missing "order"
// reads as 0. Orders 2, 0, 0 put the second entry first, then the third, then the first. Sorting
// changes positions, so an index into the list is dependable only afterwards.
template <class Constraint>
void sortByOrder(std::vector<Constraint>* constraints) {
  std::stable_sort(constraints->begin(), constraints->end(),
                   [](const Constraint& a, const Constraint& b) { return a.order < b.order; });
}

}  // namespace

bool SetupJson::read(const JsonValue& doc) {
  // Slots and constraints look up bones, and path constraints look up slots, so those lists must
  // be filled first. The && chain stops at the first pass that fails.
  return readBones(doc) && readSlots(doc) && readIkConstraints(doc) && readTransformConstraints(doc) &&
         readPathConstraints(doc);
}

// Expects bone->name to be set already, since the error for an unknown mode quotes it. The inherit
// flags are consulted only when "transform" gives no text; otherwise the named mode decides alone.
bool SetupJson::transformMode(const JsonValue& obj, BoneData* bone) {
  std::string mode;
  if (!m_json.text(obj, "transform", std::string(), &mode)) return false;
  if (mode.empty()) {
    // Files before "transform" existed say which parts of the parent they inherit.
    bool rotation = true, scale = true;
    if (!m_json.flag(obj, "inheritRotation", true, &rotation) || !m_json.flag(obj, "inheritScale", true, &scale)) {
      return false;
    }
    // With inheritRotation false and inheritScale true the result is NoRotationOrReflection; with
    // both false only the translation is inherited. NoScaleOrReflection can be reached only by its
    // name.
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
  const TransformMode* found = lookUp(kModes, mode);
  if (!found) return m_json.fail("bone \"" + bone->name + "\" has an unknown transform \"" + mode + "\"");
  bone->transformMode = *found;
  return true;
}

bool SetupJson::readBones(const JsonValue& doc) {
  bool ok = true;
  const JsonValue* bones = m_json.member(doc, "bones", true, &ok);
  // member() returns null both for an absent list and for one of the wrong kind, so ok is tested
  // first to keep the more precise message. Unlike slots and constraints, bones are mandatory.
  if (!ok) return false;
  if (!bones || bones->Empty()) return m_json.fail("no bones");
  for (const JsonValue& item : bones->GetArray()) {
    if (!readBone(item)) return false;
  }
  return true;
}

bool SetupJson::readBone(const JsonValue& item) {
  if (!item.IsObject()) return m_json.fail("a bone is not an object");
  BoneData bone;
  // The index is the position the bone will take in push_back below, so nothing may be appended in
  // between.
  bone.index = static_cast<int>(m_data.bones.size());
  std::string parent;
  if (!m_json.text(item, "name", std::string(), &bone.name) || !m_json.text(item, "parent", std::string(), &parent)) {
    return false;
  }
  if (bone.name.empty()) return m_json.fail("a bone has no name");
  if (m_data.findBone(bone.name) >= 0) return m_json.fail("bone \"" + bone.name + "\" is defined twice");
  // The bone itself is not in the list yet, so it cannot be its own parent, and a parent always
  // has a smaller index than its child. Cycles are therefore impossible, and one forward pass over
  // the bones meets parents first. Without a parent name, bone.parent keeps its default.
  if (!parent.empty()) {
    bone.parent = m_data.findBone(parent);
    if (bone.parent < 0) {
      return m_json.fail("bone \"" + bone.name + "\": parent \"" + parent + "\" is not defined before it");
    }
  }
  if (!m_json.number(item, "length", 0.f, &bone.length) || !m_json.number(item, "x", 0.f, &bone.x) ||
      !m_json.number(item, "y", 0.f, &bone.y) || !m_json.number(item, "rotation", 0.f, &bone.rotation) ||
      !m_json.number(item, "scaleX", 1.f, &bone.scaleX) || !m_json.number(item, "scaleY", 1.f, &bone.scaleY) ||
      !m_json.number(item, "shearX", 0.f, &bone.shearX) || !m_json.number(item, "shearY", 0.f, &bone.shearY) ||
      !transformMode(item, &bone) || !m_json.flag(item, "skin", false, &bone.skinRequired)) {
    return false;
  }
  // Only distances take the import scale. Rotation, scale and shear do not depend on the unit of
  // length and stay as read.
  bone.length *= m_scale;
  bone.x *= m_scale;
  bone.y *= m_scale;
  m_data.bones.push_back(bone);
  return true;
}

bool SetupJson::blendMode(const JsonValue& obj, SlotData* slot) {
  std::string blend;
  // The fallback is a name from the table below, so a slot without "blend" takes the same lookup
  // as one that states it.
  if (!m_json.text(obj, "blend", "normal", &blend)) return false;
  static const std::pair<const char*, BlendMode> kModes[] = {{"normal", BlendMode::Normal},
                                                             {"additive", BlendMode::Additive},
                                                             {"multiply", BlendMode::Multiply},
                                                             {"screen", BlendMode::Screen}};
  const BlendMode* found = lookUp(kModes, blend);
  if (!found) return m_json.fail("slot \"" + slot->name + "\" has an unknown blend \"" + blend + "\"");
  slot->blendMode = *found;
  return true;
}

bool SetupJson::readSlots(const JsonValue& doc) {
  bool ok = true;
  const JsonValue* slots = m_json.member(doc, "slots", true, &ok);
  // A null list covers two cases, and ok tells them apart: true for an absent list, which is fine,
  // and false for a wrong kind, whose message is already kept.
  if (!slots) return ok;
  for (const JsonValue& item : slots->GetArray()) {
    if (!item.IsObject()) return m_json.fail("a slot is not an object");
    SlotData slot;
    slot.index = static_cast<int>(m_data.slots.size());
    std::string bone;
    if (!m_json.text(item, "name", std::string(), &slot.name) || !m_json.text(item, "bone", std::string(), &bone) ||
        !m_json.color(item, "color", &slot.color) || !m_json.color(item, "dark", &slot.darkColor) ||
        !m_json.text(item, "attachment", std::string(), &slot.attachmentName) || !blendMode(item, &slot)) {
      return false;
    }
    if (slot.name.empty()) return m_json.fail("a slot has no name");
    if (m_data.findSlot(slot.name) >= 0) return m_json.fail("slot \"" + slot.name + "\" is defined twice");
    // A slot must name its bone: a missing "bone" reads as empty text, and readBone() refuses
    // bones with an empty name, so nothing matches.
    slot.bone = m_data.findBone(bone);
    if (slot.bone < 0) return m_json.fail("slot \"" + slot.name + "\": bone \"" + bone + "\" is not defined");
    // Set after the read, so the last two digits of an eight-digit "dark" have no effect.
    slot.darkColor.a = 1.f;
    m_data.slots.push_back(slot);
  }
  return true;
}

bool SetupJson::constrainedBones(const JsonValue& item, const std::string& owner, int target, std::vector<int>* out) {
  const auto bones = item.FindMember("bones");
  if (bones == item.MemberEnd() || !bones->value.IsArray()) return m_json.fail(owner + " has no bones");
  const auto findBone = [this](const std::string& name) { return m_data.findBone(name); };
  if (!m_json.indices(bones->value, findBone, owner, "bone", out)) return false;
  // Compares indices, not names. A target of -1 switches the test off, because indices() stores
  // nothing below 0.
  if (std::find(out->begin(), out->end(), target) != out->end()) return m_json.fail(owner + " targets its own bone");
  return true;
}

bool SetupJson::readIkConstraints(const JsonValue& doc) {
  bool ok = true;
  const JsonValue* list = m_json.member(doc, "ik", true, &ok);
  if (!list) return ok;
  for (const JsonValue& item : list->GetArray()) {
    if (!readIkConstraint(item)) return false;
  }
  // Sorted once here and not per entry, since readIkConstraint() only appends.
  sortByOrder(&m_data.ikConstraints);
  return true;
}

bool SetupJson::readIkConstraint(const JsonValue& item) {
  if (!item.IsObject()) return m_json.fail("an IK constraint is not an object");
  IkConstraintData ik;
  std::string target;
  bool bendPositive = true;
  if (!m_json.text(item, "name", std::string(), &ik.name) || !m_json.integer(item, "order", 0, &ik.order) ||
      !m_json.text(item, "target", std::string(), &target) || !m_json.number(item, "mix", 1.f, &ik.mix) ||
      !m_json.flag(item, "bendPositive", true, &bendPositive) || !m_json.flag(item, "skin", false, &ik.skinRequired)) {
    return false;
  }
  if (ik.name.empty()) return m_json.fail("an IK constraint has no name");
  const std::string owner = "IK constraint \"" + ik.name + "\"";
  // Compares with the constraints appended so far, so it has to run before this one is pushed.
  if (m_data.findIkConstraint(ik.name) >= 0) return m_json.fail(owner + " is defined twice");
  ik.bendDirection = bendPositive ? 1 : -1;
  ik.target = m_data.findBone(target);
  if (ik.target < 0) return m_json.fail(owner + ": target \"" + target + "\" is not defined");
  if (!constrainedBones(item, owner, ik.target, &ik.bones)) return false;
  // Two bones must be listed parent first: with bone 4 a child of bone 3, [3, 4] passes and [4, 3]
  // fails. The size tests come before the subscripts, so an empty or longer list is refused
  // without reading past its end.
  const bool chain = ik.bones.size() == 1 || (ik.bones.size() == 2 && m_data.bones[ik.bones[1]].parent == ik.bones[0]);
  if (!chain) return m_json.fail(owner + " needs one bone or a bone and its child");
  m_data.ikConstraints.push_back(ik);
  return true;
}

bool SetupJson::readTransformConstraints(const JsonValue& doc) {
  bool ok = true;
  const JsonValue* list = m_json.member(doc, "transform", true, &ok);
  if (!list) return ok;
  for (const JsonValue& item : list->GetArray()) {
    if (!readTransformConstraint(item)) return false;
  }
  sortByOrder(&m_data.transformConstraints);
  return true;
}

bool SetupJson::readTransformConstraint(const JsonValue& item) {
  if (!item.IsObject()) return m_json.fail("a transform constraint is not an object");
  TransformConstraintData tc;
  std::string target;
  bool local = false, relative = false;
  // The scale offsets default to 0, unlike a bone's own scale of 1, while the mixes default to 1.
  // An entry that gives no mix therefore gets full mixes and zero offsets.
  if (!m_json.text(item, "name", std::string(), &tc.name) || !m_json.integer(item, "order", 0, &tc.order) ||
      !m_json.text(item, "target", std::string(), &target) ||
      !m_json.number(item, "rotation", 0.f, &tc.offsetRotation) || !m_json.number(item, "x", 0.f, &tc.offsetX) ||
      !m_json.number(item, "y", 0.f, &tc.offsetY) || !m_json.number(item, "scaleX", 0.f, &tc.offsetScaleX) ||
      !m_json.number(item, "scaleY", 0.f, &tc.offsetScaleY) || !m_json.number(item, "shearY", 0.f, &tc.offsetShearY) ||
      !m_json.number(item, "rotateMix", 1.f, &tc.rotateMix) ||
      !m_json.number(item, "translateMix", 1.f, &tc.translateMix) ||
      !m_json.number(item, "scaleMix", 1.f, &tc.scaleMix) || !m_json.number(item, "shearMix", 1.f, &tc.shearMix) ||
      !m_json.flag(item, "local", false, &local) || !m_json.flag(item, "relative", false, &relative) ||
      !m_json.flag(item, "skin", false, &tc.skinRequired)) {
    return false;
  }
  if (tc.name.empty()) return m_json.fail("a transform constraint has no name");
  const std::string owner = "transform constraint \"" + tc.name + "\"";
  if (m_data.findTransformConstraint(tc.name) >= 0) return m_json.fail(owner + " is defined twice");
  if (local || relative) {
    log(LogLevel::Debug, kTag, "%s: local and relative modes act as world mode", owner.c_str());
  }
  // Of the offsets, x and y are distances and take the import scale; rotation, scale and shear
  // offsets are left alone.
  tc.offsetX *= m_scale;
  tc.offsetY *= m_scale;
  tc.target = m_data.findBone(target);
  if (tc.target < 0) return m_json.fail(owner + ": target \"" + target + "\" is not defined");
  if (!constrainedBones(item, owner, tc.target, &tc.bones)) return false;
  m_data.transformConstraints.push_back(tc);
  return true;
}

bool SetupJson::readPathConstraints(const JsonValue& doc) {
  bool ok = true;
  const JsonValue* list = m_json.member(doc, "path", true, &ok);
  if (!list) return ok;
  for (const JsonValue& item : list->GetArray()) {
    if (!readPathConstraint(item)) return false;
  }
  sortByOrder(&m_data.pathConstraints);
  return true;
}

bool SetupJson::pathModes(const JsonValue& item, PathConstraintData* path) {
  using Data = PathConstraintData;
  static const std::pair<const char*, Data::PositionMode> kPositions[] = {{"fixed", Data::PositionMode::Fixed},
                                                                          {"percent", Data::PositionMode::Percent}};
  static const std::pair<const char*, Data::SpacingMode> kSpacings[] = {{"length", Data::SpacingMode::Length},
                                                                        {"fixed", Data::SpacingMode::Fixed},
                                                                        {"percent", Data::SpacingMode::Percent}};
  static const std::pair<const char*, Data::RotateMode> kRotates[] = {{"tangent", Data::RotateMode::Tangent},
                                                                      {"chain", Data::RotateMode::Chain},
                                                                      {"chainScale", Data::RotateMode::ChainScale}};
  std::string position, spacing, rotate;
  // A missing mode falls back to percent position, length spacing and tangent rotation. These are
  // names from the tables, so they pass through the same lookups as stated ones.
  if (!m_json.text(item, "positionMode", "percent", &position) ||
      !m_json.text(item, "spacingMode", "length", &spacing) || !m_json.text(item, "rotateMode", "tangent", &rotate)) {
    return false;
  }
  const auto* positionMode = lookUp(kPositions, position);
  const auto* spacingMode = lookUp(kSpacings, spacing);
  const auto* rotateMode = lookUp(kRotates, rotate);
  // The three lookups are tested together before the first is dereferenced, so path keeps its
  // previous modes when one of them is unknown.
  if (!positionMode || !spacingMode || !rotateMode) {
    return m_json.fail("path constraint \"" + path->name + "\" has an unknown mode");
  }
  path->positionMode = *positionMode;
  path->spacingMode = *spacingMode;
  path->rotateMode = *rotateMode;
  return true;
}

bool SetupJson::readPathConstraint(const JsonValue& item) {
  if (!item.IsObject()) return m_json.fail("a path constraint is not an object");
  PathConstraintData path;
  std::string target;
  // The name is read before pathModes() runs, because the message for an unknown mode quotes it.
  // The modes must in turn be known before position and spacing are scaled below.
  if (!m_json.text(item, "name", std::string(), &path.name) || !m_json.integer(item, "order", 0, &path.order) ||
      !m_json.text(item, "target", std::string(), &target) || !pathModes(item, &path) ||
      !m_json.number(item, "rotation", 0.f, &path.offsetRotation) ||
      !m_json.number(item, "position", 0.f, &path.position) || !m_json.number(item, "spacing", 0.f, &path.spacing) ||
      !m_json.number(item, "rotateMix", 1.f, &path.rotateMix) ||
      !m_json.number(item, "translateMix", 1.f, &path.translateMix) ||
      !m_json.flag(item, "skin", false, &path.skinRequired)) {
    return false;
  }
  if (path.name.empty()) return m_json.fail("a path constraint has no name");
  const std::string owner = "path constraint \"" + path.name + "\"";
  if (m_data.findPathConstraint(path.name) >= 0) return m_json.fail(owner + " is defined twice");
  // The target is a slot here, not a bone as in the other two constraint kinds.
  path.target = m_data.findSlot(target);
  if (path.target < 0) return m_json.fail(owner + ": target slot \"" + target + "\" is not defined");
  // A slot index must not be compared with bone indices, so -1 is passed and the test for a
  // constraint targeting its own bone never matches.
  if (!constrainedBones(item, owner, -1, &path.bones)) return false;
  // A fixed position is a distance and a percent one is a fraction. At scale 0.5 a fixed 100
  // becomes 50, while a percent position of 0.25 stays 0.25.
  if (path.positionMode == PathConstraintData::PositionMode::Fixed) path.position *= m_scale;
  // Both Length and Fixed spacing are distances, so the test excludes Percent instead of naming
  // one mode.
  if (path.spacingMode != PathConstraintData::SpacingMode::Percent) path.spacing *= m_scale;
  m_data.pathConstraints.push_back(path);
  return true;
}

}  // namespace brio

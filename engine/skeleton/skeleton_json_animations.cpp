/*
 * Turns the "events" and "animations" parts of a skeleton file into event definitions and
 * timelines. Each animation is read group by group; names are resolved to indices in the
 * SkeletonData, so bones, slots, constraints and skins must be complete before read is called. The
 * key readers share one pattern: check the time, read the curve where the kind has one, read the
 * values with their defaults, add a frame. Unknown timeline kinds are logged and skipped, while
 * unknown names and malformed keys fail the whole load through m_json.
 */
#include <algorithm>

#include "engine/core/log.h"
#include "engine/skeleton/skeleton_json_parts.h"

namespace brio {

namespace {

const char* kTag = "skeleton";

// Attachments whose vertices deform keys move.
bool takesDeform(const Attachment& attachment) {
  // readDeformKeys casts whatever passes here to VertexAttachment, so a type may return true only
  // if its class derives from that. With no default case, compilers that warn about unhandled enum
  // values point here when a type is added.
  switch (attachment.type()) {
    case AttachmentType::Mesh:
    case AttachmentType::BoundingBox:
    case AttachmentType::Clipping:
    case AttachmentType::Path: return true;
    case AttachmentType::Region: break;
  }
  return false;
}

}  // namespace

bool AnimationJson::read(const JsonValue& doc) {
  // Events come first because the event keys of an animation look up their definition and take its
  // values as defaults.
  if (!readEvents(doc)) return false;
  bool ok = true;
  const JsonValue* animations = m_json.member(doc, "animations", false, &ok);
  // Null ends the read with ok as the result: if still true, the file simply has no animations; if
  // member cleared it, the load fails. The other group readers do the same.
  if (!animations) return ok;
  for (const auto& entry : animations->GetObject()) {
    SkeletonAnimation animation;
    animation.name = nameOf(entry);
    if (!entry.value.IsObject()) return m_json.fail("animation \"" + animation.name + "\" is not an object");
    if (!readAnimation(entry.value, &animation)) return m_json.within("animation \"" + animation.name + "\"");
    // Must follow the last timeline, since it takes the duration and the list of keyed properties
    // from them, and must come before the animation is moved into the list.
    animation.finishLoading();
    m_data.animations.push_back(std::move(animation));
  }
  return true;
}

// Runs the group readers until one fails. Their order is also the order of animation->timelines: a
// slot's attachment timeline, for example, stands before the deform timelines. Event keys go to
// animation->events instead.
bool AnimationJson::readAnimation(const JsonValue& timelines, SkeletonAnimation* animation) {
  return readTimelineGroups(timelines, "bones", true, animation) &&
         readTimelineGroups(timelines, "slots", false, animation) && readDeforms(timelines, animation) &&
         readIkTimelines(timelines, animation) && readTransformTimelines(timelines, animation) &&
         readPathTimelines(timelines, animation) && readDrawOrder(timelines, animation) &&
         readEventKeys(timelines, animation);
}

// Values a definition leaves out become 0, 0 and an empty string, which in turn are the defaults
// of the keys that name the event.
bool AnimationJson::readEvents(const JsonValue& doc) {
  bool ok = true;
  const JsonValue* events = m_json.member(doc, "events", false, &ok);
  if (!events) return ok;
  for (const auto& entry : events->GetObject()) {
    SkeletonEventData event;
    event.name = nameOf(entry);
    if (!entry.value.IsObject()) return m_json.fail("event \"" + event.name + "\" is not an object");
    if (!m_json.integer(entry.value, "int", 0, &event.intValue) ||
        !m_json.number(entry.value, "float", 0.f, &event.floatValue) ||
        !m_json.text(entry.value, "string", std::string(), &event.stringValue)) {
      return false;
    }
    m_data.events.push_back(event);
  }
  return true;
}

// Accepts the curve in each form the format has. A missing or null "curve" is linear. In the
// number form "curve" itself is cx1 and the rest have defaults: {"curve": 0.25, "c3": 0.75} gives
// the control points (0.25, 0) and (0.75, 1).
bool AnimationJson::curve(const JsonValue& key, Curve* out) {
  *out = Curve::linear();
  const auto it = key.FindMember("curve");
  if (it == key.MemberEnd() || it->value.IsNull()) return true;
  const JsonValue& value = it->value;
  if (value.IsString()) {
    const std::string kind = value.GetString();
    if (kind == "stepped") {
      *out = Curve::stepped();
    } else if (kind != "linear") {
      return m_json.fail("unknown curve \"" + kind + "\"");
    }
    return true;
  }
  float c[4];
  if (value.IsArray()) {
    std::vector<float> values;
    // The multiplier is 1 because control points are fractions of time and value, not lengths that
    // follow the skeleton's scale.
    if (!m_json.floats(value, 1.f, &values, "curve")) return false;
    // The exact count must be checked before the copy: c has room for four floats, and with fewer
    // some would stay unset.
    if (values.size() != 4) return m_json.fail("a bezier curve needs four numbers");
    std::copy(values.begin(), values.end(), c);
  } else if (value.IsNumber()) {
    c[0] = static_cast<float>(value.GetDouble());
    if (!m_json.number(key, "c2", 0.f, &c[1]) || !m_json.number(key, "c3", 1.f, &c[2]) ||
        !m_json.number(key, "c4", 1.f, &c[3])) {
      return false;
    }
  } else {
    return m_json.fail("\"curve\" is not stepped, a list or a number");
  }
  *out = Curve::bezier(c[0], c[1], c[2], c[3]);
  return true;
}

// Reads the key's time and checks keys come in time order.
bool AnimationJson::keyTime(const JsonValue& key, float previous, float* time) {
  // Checked before any field is read, because looking up a member of a JSON value that is not an
  // object is invalid in RapidJSON. The callers rely on this and use the key as an object
  // afterwards.
  if (!key.IsObject()) return m_json.fail("a key is not an object");
  if (!m_json.number(key, "time", 0.f, time)) return false;
  // Callers pass the same variable as `previous` and `time`; that works because `previous` is a
  // copy made before the new time is written. Equal times pass. A key without "time" counts as 0,
  // so it is accepted at the start but fails after a key at 0.5.
  if (*time < 0.f || *time < previous) return m_json.fail("keys are not in time order");
  return true;
}

// Reads the keys of one bone property. Rotate keys carry one value, "angle"; the other kinds carry
// "x" and "y". The result is relative to the setup pose, so nothing from the BoneData is mixed in
// here.
bool AnimationJson::readBoneTimeline(const std::string& kind, const JsonValue& keys, int bone,
                                     SkeletonAnimation* animation) {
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
  // Tested only after the kind is known, so a skipped kind may hold a value of any shape.
  if (!keys.IsArray()) return m_json.fail("timeline \"" + kind + "\" is not a list");
  const BoneTimeline::Property property = found->second;
  auto timeline = std::make_unique<BoneTimeline>(property, bone);
  // What a left-out "x" or "y" means must change nothing in the setup pose: scale keys multiply
  // it, hence 1, while translate and shear keys add to it, hence 0.
  const float fallback = property == BoneTimeline::Property::Scale ? 1.f : 0.f;
  // Only translate keys are lengths. With m_scale 0.5 an "x" of 40 is stored as 20, but a scale
  // key of 2 stays 2 and angles stay in degrees.
  const float multiplier = property == BoneTimeline::Property::Translate ? m_scale : 1.f;
  float time = 0.f;
  for (const JsonValue& key : keys.GetArray()) {
    float v[2];
    Curve c;
    if (!keyTime(key, time, &time) || !curve(key, &c)) return false;
    if (property == BoneTimeline::Property::Rotate) {
      if (!m_json.number(key, "angle", 0.f, &v[0])) return false;
    } else if (!m_json.number(key, "x", fallback, &v[0]) || !m_json.number(key, "y", fallback, &v[1])) {
      return false;
    }
    v[0] *= multiplier;
    v[1] *= multiplier;
    timeline->addFrame(time, v, c);
  }
  // A list without keys leaves no timeline behind; otherwise the animation would be indexed as
  // keying a property it never changes.
  if (timeline->frameCount() > 0) animation->timelines.push_back(std::move(timeline));
  return true;
}

// Sorts slot timelines by kind. The list check here covers the three key readers below, which call
// GetArray without testing again, so a new caller of theirs must check first.
bool AnimationJson::readSlotTimeline(const std::string& kind, const JsonValue& keys, int slot,
                                     SkeletonAnimation* animation) {
  if (kind != "attachment" && kind != "color" && kind != "twoColor") {
    log(LogLevel::Debug, kTag, "slot timeline \"%s\" is not supported; skipped", kind.c_str());
    return true;
  }
  if (!keys.IsArray()) return m_json.fail("timeline \"" + kind + "\" is not a list");
  if (kind == "attachment") return readAttachmentKeys(keys, slot, animation);
  if (kind == "color") return readColorKeys(keys, slot, animation);
  return readTwoColorKeys(keys, slot, animation);
}

// These keys have no curve, since a name cannot be interpolated. A key without "name" gets the
// empty string, which hides the slot's attachment from that time on.
bool AnimationJson::readAttachmentKeys(const JsonValue& keys, int slot, SkeletonAnimation* animation) {
  auto timeline = std::make_unique<AttachmentTimeline>(slot);
  float time = 0.f;
  for (const JsonValue& key : keys.GetArray()) {
    std::string name;
    if (!keyTime(key, time, &time) || !m_json.text(key, "name", std::string(), &name)) return false;
    timeline->addFrame(time, name);
  }
  animation->timelines.push_back(std::move(timeline));
  return true;
}

bool AnimationJson::readColorKeys(const JsonValue& keys, int slot, SkeletonAnimation* animation) {
  auto timeline = std::make_unique<ColorTimeline>(slot);
  float time = 0.f;
  for (const JsonValue& key : keys.GetArray()) {
    Color4F value;
    Curve c;
    if (!keyTime(key, time, &time) || !curve(key, &c) || !m_json.color(key, "color", &value)) return false;
    // The order must match the r, g, b, a that ColorTimeline expects; the timeline itself sees
    // four plain floats and cannot tell a mix-up.
    const float v[4] = {value.r, value.g, value.b, value.a};
    timeline->addFrame(time, v, c);
  }
  if (timeline->frameCount() > 0) animation->timelines.push_back(std::move(timeline));
  return true;
}

// Keys of "light" (RRGGBBAA) and "dark" (RRGGBB) colours.
bool AnimationJson::readTwoColorKeys(const JsonValue& keys, int slot, SkeletonAnimation* animation) {
  auto timeline = std::make_unique<TwoColorTimeline>(slot);
  float time = 0.f;
  for (const JsonValue& key : keys.GetArray()) {
    Color4F light, dark(0.f, 0.f, 0.f, 1.f);
    Curve c;
    if (!keyTime(key, time, &time) || !curve(key, &c) || !m_json.color(key, "light", &light) ||
        !m_json.color(key, "dark", &dark)) {
      return false;
    }
    // Seven values, the count TwoColorTimeline passes to its base: the light colour with alpha,
    // then the dark colour without it. The alpha of `dark` is not keyed.
    const float v[7] = {light.r, light.g, light.b, light.a, dark.r, dark.g, dark.b};
    timeline->addFrame(time, v, c);
  }
  if (timeline->frameCount() > 0) animation->timelines.push_back(std::move(timeline));
  return true;
}

// Serves both bones and slots, which are nested alike: {"name": {"kind": [keys]}}. `bones` selects
// the lookup, the wording of the error and the reader for each kind, and has to agree with
// `group`.
bool AnimationJson::readTimelineGroups(const JsonValue& obj, const char* group, bool bones,
                                       SkeletonAnimation* animation) {
  bool ok = true;
  const JsonValue* targets = m_json.member(obj, group, false, &ok);
  if (!targets) return ok;
  for (const auto& target : targets->GetObject()) {
    const std::string name = nameOf(target);
    const int index = bones ? m_data.findBone(name) : m_data.findSlot(name);
    // A name that resolves to nothing fails the load, unlike an unknown timeline kind: index would
    // be -1, and no timeline can be bound to that.
    if (index < 0) return m_json.fail(std::string(bones ? "bone \"" : "slot \"") + name + "\" is not defined");
    if (!target.value.IsObject()) return m_json.fail("timelines of \"" + name + "\" are not an object");
    for (const auto& timeline : target.value.GetObject()) {
      const std::string kind = nameOf(timeline);
      const bool read = bones ? readBoneTimeline(kind, timeline.value, index, animation)
                              : readSlotTimeline(kind, timeline.value, index, animation);
      if (!read) return false;
    }
  }
  return true;
}

// Deform keys by skin, slot and attachment: {"skin": {"slot": {"attachment": [keys]}}}. A key's "vertices" are
// offsets from the setup vertices starting at value "offset"; values it leaves out are 0.
bool AnimationJson::readDeforms(const JsonValue& obj, SkeletonAnimation* animation) {
  auto it = obj.FindMember("deform");
  // The older name is tried only when "deform" is absent; if a file has both, "ffd" is ignored.
  if (it == obj.MemberEnd()) it = obj.FindMember("ffd");
  if (it == obj.MemberEnd()) return true;
  if (!it->value.IsObject()) return m_json.fail("\"deform\" is not an object");
  for (const auto& skinEntry : it->value.GetObject()) {
    if (!readDeformSkin(nameOf(skinEntry), skinEntry.value, animation)) return false;
  }
  return true;
}

// Resolves the skin and slot names, then hands each attachment's keys on. The attachment comes
// from the named skin alone, without falling back to the default skin, so keys have to be listed
// under the skin that holds it.
bool AnimationJson::readDeformSkin(const std::string& skinName, const JsonValue& slots, SkeletonAnimation* animation) {
  const Skin* skin = m_data.findSkin(skinName);
  if (!skin) return m_json.fail("deform names an unknown skin \"" + skinName + "\"");
  if (!slots.IsObject()) return m_json.fail("deform of skin \"" + skinName + "\" is not an object");
  for (const auto& slotEntry : slots.GetObject()) {
    const std::string slotName = nameOf(slotEntry);
    const int slot = m_data.findSlot(slotName);
    if (slot < 0) return m_json.fail("deform names an unknown slot \"" + slotName + "\"");
    if (!slotEntry.value.IsObject()) return m_json.fail("deform of slot \"" + slotName + "\" is not an object");
    for (const auto& keys : slotEntry.value.GetObject()) {
      const std::string name = nameOf(keys);
      // Must come before getAttachment: for a skipped attachment the skin has nothing to return,
      // and readDeformKeys would treat the null as an error and refuse the whole file.
      if (m_skins.skipped(skinName, slot, name)) {
        log(LogLevel::Info, kTag, "deform of \"%s\" skipped: its attachment's type is not supported", name.c_str());
        continue;
      }
      if (!readDeformKeys(keys.value, slot, skin->getAttachment(slot, name), name, animation)) return false;
    }
  }
  return true;
}

bool AnimationJson::readDeformKeys(const JsonValue& keys, int slot, const Attachment* attachment,
                                   const std::string& name, SkeletonAnimation* animation) {
  if (!attachment || !takesDeform(*attachment)) {
    return m_json.fail("deform names \"" + name + "\", which is not a mesh, clipping or path of that slot");
  }
  if (!keys.IsArray()) return m_json.fail("deform keys of \"" + name + "\" are not a list");
  // The cast relies on takesDeform having passed. The length is the number of floats in every
  // frame of this timeline, whatever part of them a key states.
  const int length = static_cast<const VertexAttachment*>(attachment)->deformLength();
  // The timeline keeps the bare pointer, so the attachment must outlive it. The skin owns the
  // attachment through a unique_ptr, so its address stays the same when the containers around it
  // move.
  auto timeline = std::make_unique<DeformTimeline>(slot, attachment, length);
  float time = 0.f;
  for (const JsonValue& key : keys.GetArray()) {
    Curve c;
    int offset = 0;
    if (!keyTime(key, time, &time) || !curve(key, &c) || !m_json.integer(key, "offset", 0, &offset)) return false;
    // Starts from zeros for each key, so nothing carries over from the key before. A key without
    // "vertices" therefore brings back the setup shape.
    std::vector<float> values(length, 0.f);
    const auto vertices = key.FindMember("vertices");
    if (vertices != key.MemberEnd()) {
      std::vector<float> given;
      // Vertex offsets are lengths, so they take the skeleton's scale.
      if (!m_json.floats(vertices->value, m_scale, &given, "vertices")) return false;
      // Compares the values given with the room left after the offset: with length 8 and offset 6
      // there are 2 places, so 3 values fail. The min keeps the difference from going below zero,
      // which as a size_t would become a huge number and let any count through.
      if (offset < 0 || given.size() > static_cast<size_t>(length - std::min(offset, length))) {
        return m_json.fail("deform of \"" + name + "\" has more values than the attachment");
      }
      std::copy(given.begin(), given.end(), values.begin() + offset);
    }
    timeline->addFrame(time, values.data(), c);
  }
  if (timeline->frameCount() > 0) animation->timelines.push_back(std::move(timeline));
  return true;
}

// Reads one timeline per constraint. The index from findIkConstraint is a position in the sorted
// list, so the constraints must not be reordered once animations are read.
bool AnimationJson::readIkTimelines(const JsonValue& obj, SkeletonAnimation* animation) {
  bool ok = true;
  const JsonValue* groups = m_json.member(obj, "ik", false, &ok);
  if (!groups) return ok;
  for (const auto& entry : groups->GetObject()) {
    const std::string name = nameOf(entry);
    const int constraint = m_data.findIkConstraint(name);
    if (constraint < 0) return m_json.fail("IK constraint \"" + name + "\" is not defined");
    if (!entry.value.IsArray()) return m_json.fail("IK keys of \"" + name + "\" are not a list");
    auto timeline = std::make_unique<IkTimeline>(constraint);
    float time = 0.f;
    for (const JsonValue& key : entry.value.GetArray()) {
      Curve c;
      float mix = 1.f;
      bool bendPositive = true;
      if (!keyTime(key, time, &time) || !curve(key, &c) || !m_json.number(key, "mix", 1.f, &mix) ||
          !m_json.flag(key, "bendPositive", true, &bendPositive)) {
        return false;
      }
      // The flag becomes the sign that IkConstraintData uses: true is 1, false is -1. A key that
      // leaves out both fields means full mix and a positive bend, not the constraint's setup
      // values.
      timeline->addFrame(time, mix, bendPositive ? 1 : -1, c);
    }
    if (timeline->frameCount() > 0) animation->timelines.push_back(std::move(timeline));
  }
  return true;
}

bool AnimationJson::readTransformTimelines(const JsonValue& obj, SkeletonAnimation* animation) {
  bool ok = true;
  const JsonValue* groups = m_json.member(obj, "transform", false, &ok);
  if (!groups) return ok;
  for (const auto& entry : groups->GetObject()) {
    const std::string name = nameOf(entry);
    const int constraint = m_data.findTransformConstraint(name);
    if (constraint < 0) return m_json.fail("transform constraint \"" + name + "\" is not defined");
    if (!entry.value.IsArray()) return m_json.fail("keys of \"" + name + "\" are not a list");
    auto timeline = std::make_unique<TransformConstraintTimeline>(constraint);
    float time = 0.f;
    for (const JsonValue& key : entry.value.GetArray()) {
      Curve c;
      float mixes[4];
      // The array order is rotate, translate, scale, shear, as TransformConstraintTimeline takes
      // them. A left-out mix is 1, whatever the constraint's setup mix is. No value is scaled, as
      // mixes are fractions.
      if (!keyTime(key, time, &time) || !curve(key, &c) || !m_json.number(key, "rotateMix", 1.f, &mixes[0]) ||
          !m_json.number(key, "translateMix", 1.f, &mixes[1]) || !m_json.number(key, "scaleMix", 1.f, &mixes[2]) ||
          !m_json.number(key, "shearMix", 1.f, &mixes[3])) {
        return false;
      }
      timeline->addFrame(time, mixes, c);
    }
    if (timeline->frameCount() > 0) animation->timelines.push_back(std::move(timeline));
  }
  return true;
}

// {"constraint": {"position": [keys], "spacing": [keys], "mix": [keys]}}.
bool AnimationJson::readPathTimelines(const JsonValue& obj, SkeletonAnimation* animation) {
  bool ok = true;
  const JsonValue* groups = m_json.member(obj, "path", false, &ok);
  if (!groups) return ok;
  for (const auto& entry : groups->GetObject()) {
    const std::string name = nameOf(entry);
    const int constraint = m_data.findPathConstraint(name);
    if (constraint < 0) return m_json.fail("path constraint \"" + name + "\" is not defined");
    if (!entry.value.IsObject()) return m_json.fail("timelines of \"" + name + "\" are not an object");
    for (const auto& timeline : entry.value.GetObject()) {
      // Each kind gets a timeline of its own, so position, spacing and mix may have keys at
      // different times.
      if (!readPathKeys(nameOf(timeline), timeline.value, constraint, animation)) return false;
    }
  }
  return true;
}

// Reads the keys of one path property. Mix keys hold two fractions; position and spacing keys hold
// one number whose unit depends on the constraint's mode, so the constraint's data is consulted as
// well as the key.
bool AnimationJson::readPathKeys(const std::string& kind, const JsonValue& keys, int constraint,
                                 SkeletonAnimation* animation) {
  using Property = PathConstraintTimeline::Property;
  using Data = PathConstraintData;
  static const std::pair<const char*, Property> kKinds[] = {
      {"position", Property::Position}, {"spacing", Property::Spacing}, {"mix", Property::Mix}};
  const auto* found = std::find_if(std::begin(kKinds), std::end(kKinds),
                                   [&](const auto& entry) { return kind == entry.first; });
  if (found == std::end(kKinds)) {
    log(LogLevel::Debug, kTag, "path timeline \"%s\" is not supported; skipped", kind.c_str());
    return true;
  }
  if (!keys.IsArray()) return m_json.fail("timeline \"" + kind + "\" is not a list");
  const Data& data = m_data.pathConstraints[constraint];
  // A position is a length only in Fixed mode, a spacing in Length and Fixed mode; in Percent mode
  // both are fractions of the path. With m_scale 0.5, a fixed position of 100 becomes 50, while a
  // percent position of 0.25 stays 0.25.
  const bool scaled = found->second == Property::Position ? data.positionMode == Data::PositionMode::Fixed
                                                          : data.spacingMode != Data::SpacingMode::Percent;
  // Mix must be excluded here, because for it `scaled` was worked out from the spacing mode and
  // says nothing about mixes.
  const float multiplier = found->second != Property::Mix && scaled ? m_scale : 1.f;
  auto timeline = std::make_unique<PathConstraintTimeline>(found->second, constraint);
  float time = 0.f;
  for (const JsonValue& key : keys.GetArray()) {
    Curve c;
    float v[2] = {0.f, 0.f};
    if (!keyTime(key, time, &time) || !curve(key, &c)) return false;
    // For position and spacing the field is named like the timeline: {"position": [{"time": 1,
    // "position": 0.5}]}. v[1] then stays 0 and is not stored, as those timelines take one value
    // per frame.
    const bool read = found->second == Property::Mix ? m_json.number(key, "rotateMix", 1.f, &v[0]) &&
                                                           m_json.number(key, "translateMix", 1.f, &v[1])
                                                     : m_json.number(key, kind.c_str(), 0.f, &v[0]);
    if (!read) return false;
    v[0] *= multiplier;
    timeline->addFrame(time, v, c);
  }
  if (timeline->frameCount() > 0) animation->timelines.push_back(std::move(timeline));
  return true;
}

// A draw-order key lists slots that move by an offset from their setup place; the others keep their relative
// order in the places left.
bool AnimationJson::drawOrderOf(const JsonValue& key, std::vector<int>* order) {
  const auto it = key.FindMember("offsets");
  if (it == key.MemberEnd()) return true;  // back to the setup order
  if (!it->value.IsArray()) return m_json.fail("\"offsets\" is not a list");
  const int count = static_cast<int>(m_data.slots.size());
  // -1 marks a free place. An empty "offsets" list also gets here and ends as 0, 1, 2 and so on,
  // the setup order written out.
  order->assign(count, -1);
  std::vector<int> unchanged;
  int original = 0;
  for (const JsonValue& entry : it->value.GetArray()) {
    if (!entry.IsObject()) return m_json.fail("a draw-order offset is not an object");
    std::string slotName;
    int offset = 0;
    if (!m_json.text(entry, "slot", std::string(), &slotName) || !m_json.integer(entry, "offset", 0, &offset)) {
      return false;
    }
    const int slot = m_data.findSlot(slotName);
    if (slot < 0) return m_json.fail("draw order names an unknown slot \"" + slotName + "\"");
    // Entries must be in ascending slot order. Without this check the loop below would step past a
    // lower slot and never meet it. It also refuses a slot listed twice, since `original` is
    // already beyond it.
    if (slot < original) return m_json.fail("draw-order offsets are not in slot order");
    while (original != slot) unchanged.push_back(original++);
    // `original` equals `slot` here, so the place counts from the setup position: slot 0 with
    // offset 2 goes to place 2.
    const int place = original + offset;
    // A place can be taken once; a second slot sent to it would overwrite the first, which would
    // then be missing from the order.
    if (place < 0 || place >= count || (*order)[place] != -1) return m_json.fail("draw-order offset out of range");
    (*order)[place] = original++;
  }
  while (original < count) unchanged.push_back(original++);
  // Fills the free places from the back with the last unmoved slot left, which keeps their
  // relative order. With four slots and slot 0 moved by 2, unchanged is 1, 2, 3 and the order
  // becomes 1, 2, 0, 3. The list cannot run out: each slot is either placed or in unchanged, so
  // free places and entries match in number.
  for (int i = count - 1; i >= 0; --i) {
    if ((*order)[i] == -1) {
      (*order)[i] = unchanged.back();
      unchanged.pop_back();
    }
  }
  return true;
}

bool AnimationJson::readDrawOrder(const JsonValue& obj, SkeletonAnimation* animation) {
  auto it = obj.FindMember("drawOrder");
  // Both spellings of the name are accepted; the second counts only when the first is absent.
  if (it == obj.MemberEnd()) it = obj.FindMember("draworder");
  if (it == obj.MemberEnd()) return true;
  if (!it->value.IsArray()) return m_json.fail("\"drawOrder\" is not a list");
  auto timeline = std::make_unique<DrawOrderTimeline>();
  float time = 0.f;
  for (const JsonValue& key : it->value.GetArray()) {
    // A fresh vector for each key: drawOrderOf leaves it untouched when the key has no "offsets",
    // and the empty order then stands for the setup order.
    std::vector<int> order;
    if (!keyTime(key, time, &time) || !drawOrderOf(key, &order)) return false;
    timeline->addFrame(time, std::move(order));
  }
  animation->timelines.push_back(std::move(timeline));
  return true;
}

bool AnimationJson::readEventKeys(const JsonValue& obj, SkeletonAnimation* animation) {
  bool ok = true;
  // Unlike the other groups fetched with member, event keys form a list rather than an object,
  // hence the true.
  const JsonValue* keys = m_json.member(obj, "events", true, &ok);
  if (!keys) return ok;
  float time = 0.f;
  for (const JsonValue& key : keys->GetArray()) {
    SkeletonEvent event;
    // Besides checking the key, keyTime keeps animation->events sorted by time, as
    // SkeletonAnimation requires. Events at the same time stay in file order.
    if (!keyTime(key, time, &time) || !m_json.text(key, "name", std::string(), &event.name)) return false;
    const SkeletonEventData* data = m_data.findEvent(event.name);
    if (!data) return m_json.fail("event \"" + event.name + "\" is not defined");
    event.time = time;
    // Each value falls back to the definition on its own: if the event is defined with int 3 and
    // float 0.5, a key that states only "int": 7 gets 7 and 0.5.
    if (!m_json.integer(key, "int", data->intValue, &event.intValue) ||
        !m_json.number(key, "float", data->floatValue, &event.floatValue) ||
        !m_json.text(key, "string", data->stringValue, &event.stringValue)) {
      return false;
    }
    animation->events.push_back(event);
  }
  return true;
}

}  // namespace brio

/*
 * Turns one map of a layout's action script into an engine action. EditorActionSetting picks the
 * method by class, and the method picks the engine type by ID. Those IDs are the positions in the
 * kind tables of EditorActionNodeStaticInfo.cpp, so the two must change together. Classes with
 * children call back into EditorActionSetting, which makes the build recursive. Work that must
 * wait until a step runs is wrapped in a call action whose lambda holds copies of its arguments,
 * as the map is only a view. Null means that nothing was built, and a parent then drops the child
 * or gives null itself.
 */
#include "editor/actions/EditorActionKinds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/actions/EditorActionClass.h"
#include "editor/actions/EditorActionHolder.h"
#include "editor/actions/EditorActionNodeStaticInfo.h"
#include "editor/actions/EditorActionSetting.h"
#include "engine/core/action_composite.h"
#include "engine/core/action_ease.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/value.h"
#include "engine/render/action_flip.h"
#include "engine/render/animate.h"
#include "framework/resources/AnimLoader.h"
#include "framework/save/DataCoder.h"

namespace {

std::string text(const VerinValueMap& map, const char* key) { return map[key].asString(); }
int toInt(const VerinValueMap& map, const char* key) {
  return DataCoder::fastConvertStringToInt(text(map, key).c_str());
}
float toFloat(const VerinValueMap& map, const char* key) {
  return DataCoder::fastConvertStringToFloat(text(map, key).c_str(), -1);
}
bool flag(const VerinValueMap& map, const char* key) { return toInt(map, key) != 0; }
// Values wrap instead of stopping at the limits: 256 gives 0 and -1 gives 255.
uint8_t byte(const VerinValueMap& map, const char* key) { return static_cast<uint8_t>(toInt(map, key) & 0xff); }
// The engine's variant text-to-float, as point texts are read.
float variantFloat(const std::string& value) { return brio::Value(value).asFloat(); }

// "x,y"; a text without "," sets x only; "" gives (0, 0).
brio::Vec2 pointOf(const std::string& value) {
  if (value.empty()) return brio::Vec2();
  const std::size_t comma = value.find(',');
  if (comma == std::string::npos) return brio::Vec2(variantFloat(value), 0);
  return brio::Vec2(variantFloat(value.substr(0, comma)), variantFloat(value.substr(comma + 1)));
}

// The low 8 bits of a float opacity taken as an unsigned whole number (300 gives 44, 127.9 gives 127).
uint8_t opacityOf(float value) {
  if (!std::isfinite(value)) return 0;
  // Converting a double outside the range of long long is undefined, hence the clamp. Going
  // through the signed type first lets negatives wrap, so -1 gives 255.
  const double clamped = std::clamp(double(value), -1e15, 1e15);
  return static_cast<uint8_t>(static_cast<unsigned long long>(static_cast<long long>(clamped)) & 0xff);
}

// The node's position is read when the step starts, not when it is built, because the radius and
// start angle depend on where earlier steps have left the node. The tween that moves it runs
// beside the sequence, and the delay of the same length holds the sequence until the tween's time
// is over.
brio::Action* circle(bool by, const VerinValueMap& map, int tag) {
  const float duration = toFloat(map, "D");
  const brio::Vec2 centre(toFloat(map, "0"), toFloat(map, "1"));
  const float degrees = toFloat(map, "2");
  const std::string factors = text(map, "3");
  brio::Vec2 factor(1, 1);
  if (!factors.empty()) {
    // A single number sets the x factor and leaves y at 1: "2" gives (2, 1), while "2,3" gives (2,
    // 3).
    const std::size_t comma = factors.find(',');
    factor = comma == std::string::npos
                 ? brio::Vec2(variantFloat(factors), 1)
                 : brio::Vec2(variantFloat(factors.substr(0, comma)), variantFloat(factors.substr(comma + 1)));
  }
  auto start = [=](brio::Node* node) {
    if (node == nullptr) return;
    const brio::Vec2 v(node->getPosition().x - centre.x, node->getPosition().y - centre.y);
    const float radius = std::sqrt(v.x * v.x + v.y * v.y);
    // Taking a full turn off the start angle leaves the start point where it is. CircleBy ends
    // relative to that angle, CircleTo at an absolute one. With centre (0, 0), a node at (10, 0),
    // 90 degrees and factors of 1, from is about -6.28. CircleBy then goes to -7.85, a quarter
    // turn, and CircleTo to -1.57, three quarters of a turn the other way; both end at (0, -10).
    const float from = std::atan2(v.y, v.x) - 6.283185f;
    const float to = by ? from - degrees * 0.017453292f : -(degrees * 0.017453292f);
    brio::ActionFloat* tween = brio::ActionFloat::create(duration, from, to, [node, centre, radius, factor](float a) {
      node->setPosition(centre.x + radius * factor.x * std::cos(a), centre.y + radius * factor.y * std::sin(a));
    });
    if (tween == nullptr) return;
    // The tween is an action of its own on the node, so it must carry the script's tag for a stop
    // by tag to reach it.
    tween->setTag(tag);
    node->runAction(tween);
  };
  return brio::Sequence::create(brio::CallFuncN::create(start), brio::DelayTime::create(duration));
}

brio::Action* bezier(bool by, const VerinValueMap& map) {
  const brio::BezierConfig config{pointOf(text(map, "0")), pointOf(text(map, "1")), pointOf(text(map, "2"))};
  const float duration = toFloat(map, "D");
  if (by) return brio::BezierBy::create(duration, config);
  return brio::BezierTo::create(duration, config);
}

// A call action running fn with the node it runs on.
brio::Action* call(std::function<void(brio::Node*)> fn) { return brio::CallFuncN::create(std::move(fn)); }

// Child "0" of "CH" built for node, when its class may be a child of the parent kind; null otherwise.
brio::Action* firstChild(const VerinValueMap& map, int parentClass, int parentId, brio::Node* node) {
  const VerinValueMap children = map["CH"];
  if (children.getMemberCount() == 0) return nullptr;
  const VerinValueMap child = children["0"];
  const EditorActionNodeStaticInfo* parent = EditorActionNodeStaticInfo::find(parentClass, parentId);
  // The child's class is tested before anything is built. Ease has the mask 45, so an instant
  // child (class 2) is refused, as 45 & 2 is 0, while a nested ease (class 4) passes.
  if (parent == nullptr || !parent->isNodeClassAllowToBeChild(toInt(child, "P"))) return nullptr;
  // Built as not top level, so the builder neither stores nor runs the child itself, and a child
  // of mode 2 gives null.
  return EditorActionSetting::_loadEachActionForNodeRecursively(false, child, node);
}

// Gives the create functions of the different ease types one signature, so that they fit in a
// table of function pointers.
template <class Ease>
brio::Action* plainEase(brio::ActionInterval* inner) {
  return Ease::create(inner);
}

}  // namespace

brio::Action* EditorActionKinds::interval(int id, const VerinValueMap& map, int tag) {
  const float d = toFloat(map, "D");
  const float a0 = toFloat(map, "0");
  const float a1 = toFloat(map, "1");
  // Tests the text and not the number, so that a written "0" still counts as a y value. ScaleTo
  // with "0" = "2" and no "1" scales both axes to 2; with "1" = "0" it scales to (2, 0).
  const bool hasY = !text(map, "1").empty();
  switch (id) {
    case 0: return brio::MoveTo::create(d, brio::Vec2(a0, a1));
    case 1: return brio::MoveBy::create(d, brio::Vec2(a0, a1));
    case 2: return hasY ? brio::ScaleTo::create(d, a0, a1) : brio::ScaleTo::create(d, a0);
    case 3: return hasY ? brio::ScaleBy::create(d, a0, a1) : brio::ScaleBy::create(d, a0);
    case 4: return brio::FadeTo::create(d, opacityOf(a0));
    case 5:
      // The same test chooses between a turn by one angle and one by three; "2" is read only in
      // the second case.
      return hasY ? brio::RotateTo::create(d, brio::Vec3(a0, a1, toFloat(map, "2"))) : brio::RotateTo::create(d, a0);
    case 6:
      return hasY ? brio::RotateBy::create(d, brio::Vec3(a0, a1, toFloat(map, "2"))) : brio::RotateBy::create(d, a0);
    case 7: return brio::DelayTime::create(d);
    case 8: {
      brio::Animation* animation = AnimLoader::getPublicAnim(text(map, "0"));
      return animation != nullptr ? brio::Animate::create(animation) : nullptr;
    }
    case 9: return brio::JumpTo::create(d, brio::Vec2(a0, a1), toFloat(map, "2"), toInt(map, "3"));
    case 10: return brio::JumpBy::create(d, brio::Vec2(a0, a1), toFloat(map, "2"), toInt(map, "3"));
    case 11: return brio::TintTo::create(d, byte(map, "0"), byte(map, "1"), byte(map, "2"));
    case 12:
      // Colour changes may be negative, so they are narrowed to signed 16 bits and not to bytes as
      // the targets of TintTo are.
      return brio::TintBy::create(d, int16_t(toInt(map, "0")), int16_t(toInt(map, "1")), int16_t(toInt(map, "2")));
    // The clamp comes before the cast, since a negative count cast straight to unsigned would
    // become a huge one.
    case 13: return brio::Blink::create(d, unsigned(std::max(0, toInt(map, "0"))));
    case 14: return brio::SkewTo::create(d, a0, a1);
    case 15: return brio::SkewBy::create(d, a0, a1);
    // In both pairs below, the odd ID is the By kind.
    case 16:
    case 17: return circle(id == 17, map, tag);
    case 18:
    case 19: return bezier(id == 19, map);
    default: return nullptr;
  }
}

brio::Action* EditorActionKinds::instant(int id, const VerinValueMap& map) {
  // Taken by value into the lambdas below, which run when the step is reached and must not read
  // the map then.
  const std::string first = text(map, "0");
  switch (id) {
    // Without an argument the cleanup flag is true; a written "0" turns it off.
    case 0: return brio::RemoveSelf::create(first.empty() || flag(map, "0"));
    case 1: return call([first](brio::Node* n) { EditorActionSetting::_publicCallFunc(n, first); });
    case 2: return call([first](brio::Node* n) { EditorActionSetting::_publicDispatchEvent(n, first); });
    case 3: return brio::Place::create(brio::Vec2(toFloat(map, "0"), toFloat(map, "1")));
    case 4: return brio::Show::create();
    case 5: return brio::Hide::create();
    case 6: return brio::ToggleVisibility::create();
    case 7: return brio::FlipX::create(flag(map, "0"));
    case 8: return brio::FlipY::create(flag(map, "0"));
    case 9: return call([first](brio::Node* n) { EditorActionSetting::_publicCallTrigger(n, first); });
    case 10: {
      const bool add = flag(map, "1");
      const int track = toInt(map, "2");
      const bool loop = flag(map, "3");
      return call([=](brio::Node* n) { EditorActionSetting::_publicSpineAnim(n, first, add, track, loop); });
    }
    case 11: {
      const int track = toInt(map, "0");
      // An empty track text clears all tracks, whereas "0" clears track 0 alone.
      return call([=](brio::Node* n) { EditorActionSetting::_publicStopSpine(n, first.empty(), track); });
    }
    case 12: {
      const bool byTag = flag(map, "1");
      const int tag = toInt(map, "0");
      // An empty tag text stops all of the node's actions, whatever the flag says. With a tag, the
      // flag chooses between every action with that tag and just one.
      return call([=](brio::Node* n) { EditorActionSetting::_publicStopAction(n, byTag, first.empty(), tag); });
    }
    case 13: return call([](brio::Node* n) { EditorActionSetting::_publicStopParticle(n); });
    case 14: {
      const int type = toInt(map, "1");
      return call([=](brio::Node* n) { EditorActionSetting::_publicDispatchGlobalEvent(n, first, type); });
    }
    default: return nullptr;
  }
}

brio::Action* EditorActionKinds::ease(int id, const VerinValueMap& map, brio::Node* node) {
  // The cast checks what the class mask can't: that the action built is an interval action. With
  // any other child, or none, there is no ease at all.
  auto* inner = dynamic_cast<brio::ActionInterval*>(firstChild(map, EditorActionClass_Ease, id, node));
  if (inner == nullptr) return nullptr;
  using Make = brio::Action* (*)(brio::ActionInterval*);
  // Indexed by ID, so the order must be that of the first twelve ease kinds in the registry: 0 is
  // EaseBackIn and 11 is EaseQuadraticActionInOut.
  static const Make kPlain[] = {&plainEase<brio::EaseBackIn>,
                                &plainEase<brio::EaseBackOut>,
                                &plainEase<brio::EaseBackInOut>,
                                &plainEase<brio::EaseSineIn>,
                                &plainEase<brio::EaseSineOut>,
                                &plainEase<brio::EaseSineInOut>,
                                &plainEase<brio::EaseBounceIn>,
                                &plainEase<brio::EaseBounceOut>,
                                &plainEase<brio::EaseBounceInOut>,
                                &plainEase<brio::EaseQuadraticActionIn>,
                                &plainEase<brio::EaseQuadraticActionOut>,
                                &plainEase<brio::EaseQuadraticActionInOut>};
  if (id >= 0 && id < 12) return kPlain[id](inner);
  const float argument = toFloat(map, "0");
  // The default applies to an empty text only; a written "0" is passed on as it is.
  const float period = text(map, "0").empty() ? 0.3f : argument;
  switch (id) {
    case 12: return brio::EaseElasticIn::create(inner, period);
    case 13: return brio::EaseElasticOut::create(inner, period);
    case 14: return brio::EaseElasticInOut::create(inner, period);
    case 15: return brio::EaseIn::create(inner, argument);
    case 16: return brio::EaseOut::create(inner, argument);
    case 17: return brio::EaseInOut::create(inner, argument);
    case 18: return brio::EaseExponentialIn::create(inner);
    case 19: return brio::EaseExponentialOut::create(inner);
    case 20: return brio::EaseExponentialInOut::create(inner);
    default: return nullptr;
  }
}

brio::Action* EditorActionKinds::repeat(const VerinValueMap& map, brio::Node* node) {
  auto* inner = dynamic_cast<brio::FiniteTimeAction*>(firstChild(map, EditorActionClass_Repeat, 0, node));
  if (inner == nullptr) return nullptr;
  return brio::Repeat::create(inner, unsigned(std::max(0, toInt(map, "0"))));
}

// At top level the endless action itself is returned, to be run or stored. As a child it would
// never finish and so would hold up its sequence; there a call action takes its place, which
// starts the loop on the node and lets the next step follow.
brio::Action* EditorActionKinds::repeatForever(bool topLevel, const VerinValueMap& map, brio::Node* node, int tag) {
  if (topLevel) {
    auto* inner = dynamic_cast<brio::ActionInterval*>(firstChild(map, EditorActionClass_RepeatForever, 0, node));
    return inner != nullptr ? brio::RepeatForever::create(inner) : nullptr;
  }
  if (map["CH"].getMemberCount() == 0) return nullptr;
  // A step of a sequence: each run builds the child again (from a copy of it) and starts it for ever on the node.
  const EditorActionHolder::TriggerBody children = EditorActionHolder::copyBody(map);
  // The whole map was copied, not just its "CH", because firstChild looks up "CH" itself.
  // Capturing the body with its owner keeps the view valid for every later run.
  return call([children, tag](brio::Node* n) {
    if (n == nullptr) return;
    auto* inner = dynamic_cast<brio::ActionInterval*>(firstChild(children.view, EditorActionClass_RepeatForever, 0, n));
    if (inner == nullptr) return;
    brio::RepeatForever* forever = brio::RepeatForever::create(inner);
    if (forever == nullptr) return;
    // The builder puts the tag on the call action only, so the loop that it starts is given the
    // same tag here.
    forever->setTag(tag);
    n->runAction(forever);
  });
}

brio::Action* EditorActionKinds::composite(int id, const VerinValueMap& map, brio::Node* node) {
  const VerinValueMap children = map["CH"];
  if (id == 2) {  // Trigger: a call that binds the trigger on the node it runs on
    if (children.getMemberCount() == 0) return nullptr;
    const EditorActionHolder::TriggerBody body = EditorActionHolder::copyBody(children);
    const std::string name = text(map, "0");
    const bool repeats = flag(map, "1");
    // Nothing is bound until this call runs. The lambda holds the copied children through body's
    // owner, so the layout document may be gone by then.
    return call([body, name, repeats](brio::Node* n) {
      if (n != nullptr) EditorActionSetting::_publicBindTrigger(n, name, body.view, repeats);
    });
  }
  if (id != 0 && id != 1) return nullptr;
  std::vector<brio::FiniteTimeAction*> pieces;
  // A child that can't be built, or that is not a finite action, is left out and the others still
  // run. No class test is needed, as the composite mask 63 covers all six classes.
  children.forEach([&](const std::string&, const VerinValueMap& child) {
    auto* piece = dynamic_cast<brio::FiniteTimeAction*>(
        EditorActionSetting::_loadEachActionForNodeRecursively(false, child, node));
    if (piece != nullptr) pieces.push_back(piece);
  });
  if (pieces.empty()) return nullptr;
  if (id == 1) return brio::Spawn::create(pieces);
  // The tag "T", which the builder has set on each piece, is also its place in the sequence.
  // Children with the tags 20, 10, 10 run as the two tens, in map order, and then the twenty; the
  // stable sort keeps that order among equals. Spawn starts its pieces together and needs no
  // sorting.
  std::stable_sort(pieces.begin(), pieces.end(), [](const brio::FiniteTimeAction* a, const brio::FiniteTimeAction* b) {
    return a->getTag() < b->getTag();
  });
  return brio::Sequence::create(pieces);
}

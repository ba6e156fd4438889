/*
 * Turns rows of the animation tables, or explicit frame numbers, into engine animations whose
 * frames come from the shared SpriteFrameCache. Every builder except catAnimation works the same
 * way: create an empty Animation, append frames, then let finish set delay, loops and restore.
 * Public names are resolved lazily, from the AnimationCache first and then from the parsed rows,
 * which are read on the first miss and shared by the whole program. An AnimLoader object layers
 * its own names on top, going from link to private animation to public one. Sprite frames have to
 * be cached before an animation is built, because a public animation is cached with whatever
 * frames it found.
 */
#include "framework/resources/AnimLoader.h"

#include <algorithm>

#include <rapidjson/document.h>

#include "engine/render/animation_cache.h"
#include "engine/render/sprite_frame_cache.h"
#include "framework/save/DataCoder.h"
#include "framework/tables/VerinValueMap.h"

namespace {

// Parsed rows by animation name, shared by every AnimLoader; a row is turned into an animation
// only when its name is first asked for.
std::map<std::string, AnimLoaderInfo> s_rows;
// Records that a read was attempted, not that it found rows, so a program without tables does not
// retry the files on every lookup.
bool s_rowsRead = false;

int toInt(const std::string& text) { return DataCoder::fastConvertStringToInt(text.c_str()); }

// Frame numbers are stored in 16 bits, so table values must stay within -32768 to 32767.
std::int16_t toShort(const std::string& text) { return static_cast<std::int16_t>(toInt(text)); }

std::vector<std::string> pieces(const std::string& text, char separator) {
  std::vector<std::string> out;
  DataCoder::cutStringByFlag(text, out, separator);
  return out;
}

// Callers must test the result for null: a range ends there, while a list of numbers moves on to
// its next entry.
brio::SpriteFrame* cachedFrame(const std::string& pattern, int number) {
  return brio::SpriteFrameCache::getInstance().getSpriteFrameByName(AnimLoader::frameName(pattern, number));
}

}  // namespace

// "run_%d.png" with 7 gives "run_7.png"; the 2 added to the position skips the "%d" itself. A
// padded form such as "%02d" does not match and comes back unchanged, so every number then names
// the same frame.
std::string AnimLoader::frameName(const std::string& pattern, int number) {
  const std::size_t at = pattern.find("%d");
  if (at == std::string::npos) return pattern;
  return pattern.substr(0, at) + std::to_string(number) + pattern.substr(at + 2);
}

void AnimLoader::appendFrame(brio::Animation* animation, brio::SpriteFrame* frame, const brio::Vec2& offset) {
  // The exact comparison with zero lets the usual unshifted animation use the cached frames
  // directly, without a copy per frame.
  if (offset.x == 0.f && offset.y == 0.f) {
    animation->addSpriteFrame(frame);
    return;
  }
  // Cached frames are shared by every sprite; the shifted frame is a copy of its own.
  brio::SpriteFrame* shifted = frame->clone();
  // The shift adds to the offset the frame already has: a base of (3, -2) and a shift of (10, 0)
  // give (13, -2).
  const brio::Vec2& base = frame->getOffset();
  shifted->setOffset(brio::Vec2(base.x + offset.x, base.y + offset.y));
  animation->addSpriteFrame(shifted);
}

void AnimLoader::appendRange(brio::Animation* animation, const std::string& pattern, int from, int to,
                             const brio::Vec2& offset) {
  const int step = from <= to ? 1 : -1;
  // The end test comes after the append, so `to` is included and equal bounds give one frame: 5 to
  // 3 appends 5, 4, 3, and 4 to 4 appends 4.
  for (int n = from;; n += step) {
    brio::SpriteFrame* frame = cachedFrame(pattern, n);
    // Frames appended so far stay. Asking for 1 to 99 when only 1 to 8 are cached gives an
    // animation of eight frames.
    if (frame == nullptr) return;
    appendFrame(animation, frame, offset);
    if (n == to) return;
  }
}

void AnimLoader::finish(brio::Animation* animation, float interval, int loops, bool restore) {
  // The blank frame has to come last, so finish must run after all other frames are appended.
  if (restore) animation->addSpriteFrame(brio::SpriteFrame::createWithTexture(nullptr, brio::Rect()));
  animation->setRestoreOriginalFrame(restore);
  animation->setDelayPerUnit(interval);
  // Clamping comes before the cast because a negative count would turn into a huge unsigned one:
  // -1 becomes 0, not 4294967295.
  animation->setLoops(static_cast<unsigned>(std::max(0, loops)));
}

brio::Animation* AnimLoader::createAnimation(const std::string& pattern, int from, int to, float interval, int loops,
                                             bool restore, const brio::Vec2& offset) {
  brio::Animation* animation = brio::Animation::create();
  appendRange(animation, pattern, from, to, offset);
  finish(animation, interval, loops, restore);
  return animation;
}

brio::Animation* AnimLoader::createAnimation(const std::string& pattern, int from, int to, float interval) {
  return createAnimation(pattern, from, to, interval, 1, false, brio::Vec2());
}

brio::Animation* AnimLoader::createAnimation(const std::string& pattern, const std::vector<int>& frameNumbers,
                                             float interval, int loops, bool restore, const brio::Vec2& offset) {
  brio::Animation* animation = brio::Animation::create();
  for (int n : frameNumbers) {
    // Unlike a range, a gap does not end the list: {1, 2, 9, 3} without a cached 9 gives 1, 2, 3.
    // Repeated numbers are appended again, so {1, 2, 1} swings back.
    if (brio::SpriteFrame* frame = cachedFrame(pattern, n)) appendFrame(animation, frame, offset);
  }
  finish(animation, interval, loops, restore);
  return animation;
}

brio::Animation* AnimLoader::catAnimation(const brio::Animation* first, const brio::Animation* second) {
  brio::Animation* animation = brio::Animation::create();
  for (const brio::Animation* part : {first, second}) {
    if (part == nullptr) continue;
    // The frames are shared with the source animations, not cloned, and a blank closing frame of
    // first is carried along in its place. The restore flags of the sources are not taken over.
    for (const brio::AnimationFrame* frame : part->getFrames()) animation->addSpriteFrame(frame->getSpriteFrame());
  }
  if (first != nullptr) animation->setDelayPerUnit(first->getDelayPerUnit());
  animation->setLoops(1);
  return animation;
}

brio::Animation* AnimLoader::createAnimationFromInfo(const AnimLoaderInfo& info) {
  brio::Animation* animation = brio::Animation::create();
  const brio::Vec2 offset(info.offsetX, info.offsetY);
  // Ranges are independent: a missing frame ends its own range, and the next one still starts at
  // its `from`.
  for (const AnimLoaderInfo::FrameRange& range : info.frames) {
    appendRange(animation, info.res, range.from, range.to, offset);
  }
  finish(animation, info.interval, info.loop, info.restore);
  return animation;
}

// A "frames" cell holds groups split by ';', each with one or two numbers split by '|': "1|4;6"
// gives the ranges 1 to 4 and 6 to 6, and "4|1" plays backwards.
bool AnimLoader::readRow(const VerinValueMap& row, AnimLoaderInfo& out) {
  const std::string frames = row["frames"].asString();
  if (frames.empty() || frames == "-") return false;
  // Resetting only after the early return leaves `out` untouched for a skipped row, and clears
  // leftovers when a caller reuses the struct.
  out = AnimLoaderInfo();
  for (const std::string& group : pieces(frames, ';')) {
    const std::vector<std::string> bounds = pieces(group, '|');
    if (bounds.empty()) continue;
    AnimLoaderInfo::FrameRange range;
    range.from = toShort(bounds[0]);
    range.to = bounds.size() > 1 ? toShort(bounds[1]) : range.from;
    out.frames.push_back(range);
  }
  out.id = row["id"].asString();
  out.res = row["res"].asString();
  out.interval = row["interval"].asFloat();
  // The cell is optional: when reading it reports an error, the default of 1 loop stays.
  if (!row["loop"].hasError()) out.loop = row["loop"].asInt();
  out.restore = row["restore"].asBool();
  const std::vector<std::string> offset = pieces(row["offset"].asString(), '|');
  // Both coordinates are needed, in whole points: "3|5" gives (3, 5), while a single number leaves
  // the offset at (0, 0).
  if (offset.size() >= 2) {
    out.offsetX = static_cast<float>(toInt(offset[0]));
    out.offsetY = static_cast<float>(toInt(offset[1]));
  }
  return true;
}

// A document whose root is not an object counts as unreadable, which also ends the series of
// tables in reloadPublicAnimStaticInfos.
bool AnimLoader::readTableFile(const std::string& path) {
  rapidjson::Document doc;
  if (!DataCoder::getInstance()->readJsonDocFromEncodeFile(path, doc, false, true, true) || !doc.IsObject()) {
    return false;
  }
  for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
    std::string name(it->name.GetString(), it->name.GetStringLength());
    AnimLoaderInfo info;
    // A row without frames does not claim its name, so a later row or file can still supply it.
    if (s_rows.count(name) != 0 || !readRow(VerinValueMap(it->value), info)) continue;
    s_rows.emplace(std::move(name), std::move(info));
  }
  return true;
}

void AnimLoader::reloadPublicAnimStaticInfos() {
  s_rowsRead = true;
  s_rows.clear();
  // File numbers must have no gaps: without "_2", a "_3" file is never reached.
  for (int i = 0;; ++i) {
    const std::string path = std::string(kTableBaseName) + (i > 0 ? "_" + std::to_string(i) : "") + ".json";
    if (!readTableFile(path)) break;
  }
}

// Does not trigger a read, so the map is empty until a reload or the first uncached getPublicAnim.
// The reference is to the live map, and a reload invalidates iterators into it.
const std::map<std::string, AnimLoaderInfo>& AnimLoader::getPublicAnimStaticInfos() { return s_rows; }

brio::Animation* AnimLoader::getPublicAnim(const std::string& name) {
  brio::AnimationCache& cache = brio::AnimationCache::getInstance();
  // Asking the cache first lets an animation stored by addPublicAnim take precedence over a table
  // row of the same name, and keeps an already built one in use after a reload.
  if (brio::Animation* cached = cache.getAnimation(name)) return cached;
  if (!s_rowsRead) reloadPublicAnimStaticInfos();
  const auto row = s_rows.find(name);
  // A miss is not remembered, so the name resolves once a reload brings its row or addPublicAnim
  // stores it.
  if (row == s_rows.end()) return nullptr;
  brio::Animation* animation = createAnimationFromInfo(row->second);
  cache.addAnimation(animation, name);
  return animation;
}

brio::Animate* AnimLoader::getPublicActionFromPublicAnim(const std::string& name) {
  brio::Animation* animation = getPublicAnim(name);
  return animation != nullptr ? brio::Animate::create(animation) : nullptr;
}

void AnimLoader::addPublicAnim(brio::Animation* animation, const std::string& name) {
  brio::AnimationCache::getInstance().addAnimation(animation, name);
}

void AnimLoader::addPrivateAnim(brio::Animation* animation, const std::string& name) {
  if (animation == nullptr) {
    privateAnims.erase(name);
    return;
  }
  privateAnims[name] = animation;
}

void AnimLoader::removePrivateAnim(const std::string& name) { privateAnims.erase(name); }

void AnimLoader::clearPrivateAnim() { privateAnims.clear(); }

void AnimLoader::privateAnimLinkToPublic(const std::string& privateName, const std::string& publicName) {
  // Only the name is stored and it is resolved at each lookup, so the public animation may be
  // added or replaced after the link is made.
  links[privateName] = publicName;
}

void AnimLoader::privateAnimDislinkToPublic(const std::string& privateName) { links.erase(privateName); }

void AnimLoader::clearPrivateAnimLinkToPublic() { links.clear(); }

brio::Animation* AnimLoader::getPrivateAnim(const std::string& name) const {
  // A link hides a private animation of the same name while its target resolves; otherwise the
  // lookup falls through to the private one.
  const auto link = links.find(name);
  if (link != links.end()) {
    if (brio::Animation* linked = getPublicAnim(link->second)) return linked;
  }
  const auto own = privateAnims.find(name);
  return own != privateAnims.end() ? own->second.get() : nullptr;
}

brio::Animation* AnimLoader::getAnim(const std::string& name) const {
  brio::Animation* animation = getPrivateAnim(name);
  // The fallback can read the tables and fill the shared cache, even though this method is const.
  return animation != nullptr ? animation : getPublicAnim(name);
}

brio::Animate* AnimLoader::getActionFromOwnAnim(const std::string& name) const {
  brio::Animation* animation = getAnim(name);
  return animation != nullptr ? brio::Animate::create(animation) : nullptr;
}

void AnimLoader::addAndReplacePrivateAction(brio::Action* action, const std::string& name) {
  if (action == nullptr) {
    privateActions.erase(name);
    return;
  }
  privateActions[name] = action;
}

// The returned action is the very object kept under the name, not a copy. When no animation is
// found, an action kept earlier under that name stays.
brio::Animate* AnimLoader::addPrivateActionFromOwnAnim(const std::string& name) {
  brio::Animate* action = getActionFromOwnAnim(name);
  if (action != nullptr) addAndReplacePrivateAction(action, name);
  return action;
}

brio::Action* AnimLoader::getPrivateAction(const std::string& name) const {
  const auto it = privateActions.find(name);
  return it != privateActions.end() ? it->second.get() : nullptr;
}

// Clones on every call, so two callers never receive the same action object, as they would from
// getPrivateAction.
brio::Action* AnimLoader::getPrivateActionClone(const std::string& name) const {
  const brio::Action* kept = getPrivateAction(name);
  if (kept == nullptr) return nullptr;
  brio::Action* copy = kept->clone();
  if (copy != nullptr) copy->autorelease();
  return copy;
}

void AnimLoader::removePrivateAction(const std::string& name) { privateActions.erase(name); }

void AnimLoader::clearPrivateActions() { privateActions.clear(); }

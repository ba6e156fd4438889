// Frame animations from the animation tables ("table/table_anim_list.json", then "..._1.json", "..._2.json" ...
// up to the first file that does not read), kept in the engine's AnimationCache as the program's public
// animations, and a per-owner store of private animations, links to public ones and actions.
//
// Engine thread only. Animations and actions handed out are autoreleased unless said otherwise; the store retains
// what it keeps and releases it when replaced, removed or destroyed.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/ref.h"
#include "engine/core/types.h"
#include "engine/render/animate.h"
#include "engine/render/animation.h"
#include "framework/resources/AnimLoaderInfo.h"

class VerinValueMap;

class AnimLoader {
 public:
  static constexpr const char* kTableBaseName = "table/table_anim_list";

  // --- Building animations ---------------------------------------------------------------------------------
  // The frames named by pattern (its first "%d" replaced by each number from `from` to `to` inclusive, counting
  // down when from > to) up to the first name the SpriteFrameCache lacks. A non-zero offset (points) is added to
  // copies of the cached frames, never to the shared frames. restore appends an empty frame and is stored as the
  // animation's restore flag. Never null.
  static brio::Animation* createAnimation(const std::string& pattern, int from, int to, float interval, int loops,
                                          bool restore, const brio::Vec2& offset);
  // One loop, no restore, no offset.
  static brio::Animation* createAnimation(const std::string& pattern, int from, int to, float interval);
  // The listed frame numbers in list order; a missing frame is skipped.
  static brio::Animation* createAnimation(const std::string& pattern, const std::vector<int>& frameNumbers,
                                          float interval, int loops, bool restore, const brio::Vec2& offset);
  // The frames of first then second, with first's delay per unit and 1 loop; a null argument adds nothing.
  static brio::Animation* catAnimation(const brio::Animation* first, const brio::Animation* second);
  // The frame name of pattern for one number: its first "%d" replaced (no printf-style formatting).
  static std::string frameName(const std::string& pattern, int number);

  // --- Public animations -----------------------------------------------------------------------------------
  // Re-reads every animation table into the public rows (the first file and row of a name win). Animations
  // already built stay in the AnimationCache.
  static void reloadPublicAnimStaticInfos();
  static const std::map<std::string, AnimLoaderInfo>& getPublicAnimStaticInfos();
  // The cached animation of that name, else one built from its row (reading the tables first when they were
  // never read) and cached under the name; null when no row has it. Owned by the cache.
  static brio::Animation* getPublicAnim(const std::string& name);
  // A new Animate of getPublicAnim(name), or null.
  static brio::Animate* getPublicActionFromPublicAnim(const std::string& name);
  // Stores the animation in the AnimationCache under name (null is ignored).
  static void addPublicAnim(brio::Animation* animation, const std::string& name);
  // Reads one table row; false when its "frames" cell is empty or "-" (the row is skipped).
  static bool readRow(const VerinValueMap& row, AnimLoaderInfo& out);
  // Builds (uncached) the animation a row describes.
  static brio::Animation* createAnimationFromInfo(const AnimLoaderInfo& info);

  // --- Private animations, links and actions (this store) --------------------------------------------------
  AnimLoader() = default;
  ~AnimLoader() = default;
  AnimLoader(const AnimLoader&) = delete;
  AnimLoader& operator=(const AnimLoader&) = delete;

  // Keeps the animation under name, replacing an earlier one; null removes the name.
  void addPrivateAnim(brio::Animation* animation, const std::string& name);
  void removePrivateAnim(const std::string& name);
  void clearPrivateAnim();
  // Makes the private name resolve to the public animation publicName (set or replace).
  void privateAnimLinkToPublic(const std::string& privateName, const std::string& publicName);
  void privateAnimDislinkToPublic(const std::string& privateName);
  void clearPrivateAnimLinkToPublic();
  // The linked public animation when the link's target exists, else the private animation, else null.
  brio::Animation* getPrivateAnim(const std::string& name) const;
  // getPrivateAnim(name), else getPublicAnim(name).
  brio::Animation* getAnim(const std::string& name) const;
  // A new Animate of getAnim(name), or null.
  brio::Animate* getActionFromOwnAnim(const std::string& name) const;

  // Keeps the action under name, replacing an earlier one; null removes the name.
  void addAndReplacePrivateAction(brio::Action* action, const std::string& name);
  // A new Animate of getAnim(name), also kept under name; null (nothing kept) without such an animation.
  brio::Animate* addPrivateActionFromOwnAnim(const std::string& name);
  // The kept action (owned by this store), or null.
  brio::Action* getPrivateAction(const std::string& name) const;
  // A fresh copy of the kept action, or null.
  brio::Action* getPrivateActionClone(const std::string& name) const;
  void removePrivateAction(const std::string& name);
  void clearPrivateActions();

 private:
  static void appendFrame(brio::Animation* animation, brio::SpriteFrame* frame, const brio::Vec2& offset);
  // Frames from .. to (either direction) up to the first missing one.
  static void appendRange(brio::Animation* animation, const std::string& pattern, int from, int to,
                          const brio::Vec2& offset);
  static void finish(brio::Animation* animation, float interval, int loops, bool restore);
  // Adds the rows of one table file; false when it cannot be read or parsed.
  static bool readTableFile(const std::string& path);

  std::map<std::string, std::string> links;
  std::unordered_map<std::string, brio::RefPtr<brio::Animation>> privateAnims;
  std::map<std::string, brio::RefPtr<brio::Action>> privateActions;
};

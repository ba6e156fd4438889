/*
 * Turns the type-specific part of a layout node map into engine objects in two steps: a creator
 * makes the bare node, then a setter applies its "EX" and "User" keys. methodForCreateNode and
 * methodForSetNodeAdvance are the two entries, and both look up the function for a real type in
 * EditorTypeTable. EditorNodeSetting supplies the image source, the shared animation and the
 * switch for loading images. Textures and sprite frames pass through the engine's caches, so an
 * image has to be cached before a look is taken from it. Several setters read the node's current
 * size or scale, so those must be set beforehand.
 */
#include "editor/layout/EditorOverrideSetting.h"

#include <map>
#include <string>
#include <unordered_set>

#include "editor/layout/EditorMapKeys.h"
#include "editor/layout/EditorNodeSetting.h"
#include "editor/layout/EditorTypeTable.h"
#include "editor/layout/EditorUserType.h"
#include "engine/core/action_composite.h"
#include "engine/core/log.h"
#include "engine/render/animate.h"
#include "engine/render/animation.h"
#include "engine/render/clipping_node.h"
#include "engine/render/motion_streak.h"
#include "engine/render/render_command.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/layout.h"
#include "framework/save/DataCoder.h"
#include "framework/ui/GhostSpine.h"
#include "framework/ui/NumberAtlas.h"
#include "framework/ui/ParticleNode.h"
#include "framework/ui/SpineNode.h"
#include "framework/ui/SpriteButton.h"
#include "framework/ui/SpriteButtonRedPoint.h"
#include "framework/ui/VerinLabel.h"
#include "framework/util/GameUtils.h"

namespace {

using K = EditorMapKeys;

const char* const kTag = "EditorOverrideSetting";
const char* const kSourceFile = "Classes/editor/EditorOverrideSetting";
const char* const kBlankBox = "blank_box.png";

// The text of a text id when "ETI" is not empty, else "ET".
std::string textOf(const VerinValueMap& ex) {
  const std::string id = K::text(ex, "ETI");
  // A non-empty id decides alone: whatever the lookup returns is used, and "ET" is not a fallback
  // for it.
  return id.empty() ? K::text(ex, "ET") : DataCoder::getInstance()->getStringByTextID(id);
}

// Alignment by the first character: horizontal "C" centre, "R" right, else left; vertical "C" centre, "B" bottom,
// else top.
int horizontalAlignmentOf(const std::string& text) {
  if (text.empty()) return 0;
  // The comparison is case-sensitive and reads one character: "Center" and "C" both give 1, while
  // "center" gives 0, the same as "Left".
  return text[0] == 'C' ? 1 : text[0] == 'R' ? 2 : 0;
}
int verticalAlignmentOf(const std::string& text) {
  if (text.empty()) return 0;
  return text[0] == 'C' ? 1 : text[0] == 'B' ? 2 : 0;
}

// A sprite frame covering the whole cached texture of file; null when the cache does not hold it.
brio::SpriteFrame* wholeTextureFrame(const std::string& file) {
  // This only asks the cache and never loads the file, so a caller that wants the image must have
  // it loaded first.
  brio::Texture2D* texture = brio::TextureCache::getInstance().getTextureForKey(file);
  if (texture == nullptr) return nullptr;
  return brio::SpriteFrame::createWithTexture(texture, brio::Rect(brio::Vec2(), texture->getContentSize()));
}

// The pressed (n '1') or disabled ('2') look of a button: only when "EIT<n>" is not empty; the frame "EIF<n>"
// when that is not empty, else the whole cached image EIT<n> when the cache holds it.
void applyExtraLook(SpriteButton* button, const VerinValueMap& ex, char n,
                    void (SpriteButton::*byName)(const std::string&),
                    void (SpriteButton::*byFrame)(brio::SpriteFrame*)) {
  // With n '1' the keys are "EIT1" and "EIF1". The image key acts as the switch for the look, so a
  // frame name without an image name is ignored. When neither a frame name nor a cached image is
  // found, the button keeps the look it has.
  const std::string image = K::text(ex, (std::string("EIT") + n).c_str());
  if (image.empty()) return;
  const std::string frame = K::text(ex, (std::string("EIF") + n).c_str());
  if (!frame.empty()) {
    (button->*byName)(frame);
  } else if (brio::SpriteFrame* whole = wholeTextureFrame(image)) {
    (button->*byFrame)(whole);
  }
}

void applyBlend(brio::Sprite* sprite, int blend) {
  switch (blend) {
    case 0: sprite->setBlendFunc(brio::BlendFunc::kDisable); break;
    case 1: sprite->setBlendFunc(brio::BlendFunc::kAlphaPremultiplied); break;
    case 2: sprite->setBlendFunc(brio::BlendFunc::kAlphaNonPremultiplied); break;
    case 3: sprite->setBlendFunc(brio::BlendFunc::kAdditive); break;
    // Other numbers leave the sprite's blend function as it is.
    default: break;
  }
}

// The normal look comes from the node map itself, the other two from "EX". Here "ISP" chooses
// between "FN" and "TN" with no crossover: when "ISP" is true and "FN" is empty, "TN" is not tried
// and the normal look stays unchanged. A null nodeMap skips the normal look only.
void applyButtonImages(SpriteButton* button, const VerinValueMap& ex, const VerinValueMap* nodeMap) {
  if (nodeMap != nullptr) {
    const std::string frame = K::text(*nodeMap, "FN");
    const std::string file = K::text(*nodeMap, "TN");
    if ((*nodeMap)["ISP"].asBool()) {
      if (!frame.empty()) button->setNormalSpriteFrame(frame);
    } else if (!file.empty()) {
      if (brio::SpriteFrame* whole = wholeTextureFrame(file)) button->setNormalSpriteFrame(whole);
    }
  }
  // Must run before the two calls below, because wholeTextureFrame finds only images that are
  // already cached. With loading switched off, the looks depend on what was cached earlier.
  if (EditorNodeSetting::isAutoLoadResEnabled()) EditorOverrideSetting::_loadResFromExtendKeyMap(ex);
  // Both arguments name the same overloaded setter; the parameter types of applyExtraLook pick the
  // overload taking a frame name for the first and the one taking a SpriteFrame for the second.
  applyExtraLook(button, ex, '1', &SpriteButton::setPressSpriteFrame, &SpriteButton::setPressSpriteFrame);
  applyExtraLook(button, ex, '2', &SpriteButton::setDisabledSpriteFrame, &SpriteButton::setDisabledSpriteFrame);
}

void applyButtonTitle(SpriteButton* button, const VerinValueMap& ex, const VerinValueMap& user,
                      const VerinValueMap* nodeMap) {
  // Without either text key the title label is not even asked for, so a button without a title is
  // left alone.
  if (K::text(ex, "ET").empty() && K::text(ex, "ETI").empty()) return;
  VerinLabel* title = button->getTitleLabel();
  if (title == nullptr) return;
  // Set before the label keys are applied, because applyLabelLines starts from the current
  // normalized position: "F_TNorX" alone then replaces x and keeps the default y.
  title->setNormalizedPosition(SpriteButton::getTitleDefaultNormalizedPosition());
  const brio::Size& size = button->getContentSize();
  title->setPosition(size.width / 2, size.height / 2);
  // nodeMap is the button's own map, so "B_TUSW" and "B_TUSH" give the title the button's "SW" and
  // "SH".
  EditorOverrideSetting::setVerinLabelByKeyMaps(title, ex, user, nodeMap);
}

void applyButtonBehaviour(SpriteButton* button, const VerinValueMap& user) {
  if (K::flag(user, "B_SCOR")) button->putIntoScrollContainer(brio::Vec2(8, 8));
  if (K::flag(user, "B_LTLY")) button->setToLightlyButton(true);
  if (K::has(user, "F_PSca")) button->setScaleDiff(K::toFloat(user, "F_PSca"));
  // "B_SMSC" has three cases: present and false switches smooth scaling off, present and true
  // switches it on, and absent follows the default of SpriteButton. When it is absent and the
  // default is off, neither call is made.
  const bool smoothPresent = K::has(user, "B_SMSC");
  if (smoothPresent && !K::flag(user, "B_SMSC")) {
    button->disableSmoothScaling();
  } else if (smoothPresent || SpriteButton::isDefaultSmoothScalingEnabled()) {
    // The current scale is handed over here, so the button's own scale has to be set before its
    // per-type keys are applied.
    button->enableSmoothScaling(SpriteButton::kDefaultSmoothScalingDuration, button->getScaleX(), button->getScaleY());
  }
}

void applyLabelSetting(VerinLabel* label, const VerinValueMap& ex, const VerinValueMap& user) {
  // Starts from the label's current setting so that shadow and outline values without a key
  // survive. Font file, size, text colour and both alignments are overwritten on every call,
  // whether or not "EX" has their keys.
  VerinLabelSetting setting = label->getLabelSetting();
  setting.fontFile = K::text(ex, "EFP");
  setting.fontSize = float(K::toInt(ex, "EFS"));
  setting.textColor = K::colour(ex, "ETC");
  setting.hAlignment = horizontalAlignmentOf(K::text(ex, "ETH"));
  setting.vAlignment = verticalAlignmentOf(K::text(ex, "ETV"));
  if (K::has(user, "F_TShwX")) setting.shadowOffset.width = K::toFloat(user, "F_TShwX");
  if (K::has(user, "F_TShwY")) setting.shadowOffset.height = K::toFloat(user, "F_TShwY");
  if (K::has(user, "C4_ShwC")) setting.shadowColor = K::colour(user, "C4_ShwC");
  if (K::has(user, "U_LineS")) setting.outlineSize = K::toInt(user, "U_LineS");
  if (K::has(user, "C4_LineC")) setting.outlineColor = K::colour(user, "C4_LineC");
  label->setWithSetting(setting);
}

void applyLabelLines(VerinLabel* label, const VerinValueMap& user, const VerinValueMap* nodeMap) {
  if (K::has(user, "B_WRAP")) label->enableWrap(K::flag(user, "B_WRAP"));
  if (K::has(user, "B_NOSL")) label->setLineBreakWithoutSpace(K::flag(user, "B_NOSL"));
  if (K::has(user, "F_TMaxW")) label->setMaxLineWidth(K::toFloat(user, "F_TMaxW"));
  if (K::has(user, "F_TMarX")) label->setAdditionalKerning(K::toFloat(user, "F_TMarX"));
  if (K::has(user, "F_TMarY")) label->setLineSpacing(K::toFloat(user, "F_TMarY"));
  if (K::has(user, "F_TFixW")) label->setFixedWidth(K::toFloat(user, "F_TFixW"));
  if (nodeMap != nullptr) {
    // Each of these two calls changes one dimension and reads the other back from the label. With
    // "SW" 200, "SH" 50 and both flags set, the first gives 200 by the old height and the second
    // 200 by 50.
    if (K::flag(user, "B_TUSW")) label->setDimensions(K::toFloat(*nodeMap, "SW"), label->getDimensions().height);
    if (K::flag(user, "B_TUSH")) label->setDimensions(label->getDimensions().width, K::toFloat(*nodeMap, "SH"));
  }
  const bool hasX = K::has(user, "F_TNorX");
  const bool hasY = K::has(user, "F_TNorY");
  if (hasX || hasY) {
    // Read, changed and written back as a whole, so that an axis without a key keeps its value.
    brio::Vec2 normalized = label->getNormalizedPosition();
    if (hasX) normalized.x = K::toFloat(user, "F_TNorX");
    if (hasY) normalized.y = K::toFloat(user, "F_TNorY");
    label->setNormalizedPosition(normalized);
  }
}

// One record of a skeleton's animation list.
struct TrackRecord {
  int track;
  std::string name;
  // True queues the animation on its track, false starts it at once.
  bool add;
  bool loop;
  // Used only for queued records, since the call for the others takes no delay.
  float delay;
};

void applySkeletonAnimations(brio::SkeletonNode* skeleton, const VerinValueMap& ex) {
  const VerinValueMap list = ex["S"]["L"];
  // skeleton may be null, because setGhostSpineByKeyMaps passes on the result of getSpineNode()
  // unchecked.
  if (skeleton == nullptr || !ex["S"].isMap() || !list.isMap()) return;
  std::map<int, TrackRecord> records;  // by order; a taken order drops the later record
  // Orders are compared as numbers, so "2" is handled before "10"; sorting the member names as
  // text would reverse them. The records are gathered first and played afterwards because the
  // document order of the members need not be the playing order.
  list.forEach([&records](const std::string& order, const VerinValueMap& r) {
    records.emplace(
        DataCoder::fastConvertStringToInt(order.c_str()),
        TrackRecord{K::toInt(r, "T"), K::text(r, "N"), K::flag(r, "A"), K::flag(r, "R"), K::toFloat(r, "D")});
  });
  // The order matters within a track: in Spine, setting an animation replaces what the track plays
  // and drops its queue, so a queued record has to come after the one it is meant to follow.
  for (const auto& [order, r] : records) {
    if (r.add) {
      skeleton->addAnimation(r.track, r.name, r.loop, r.delay);
    } else {
      skeleton->setAnimation(r.track, r.name, r.loop);
    }
  }
}

// A nine-slice sprite of the map's image source: frame FN, file TN, or an empty one.
brio::Scale9Sprite* nineSliceOf(const VerinValueMap& nodeMap) {
  // Exactly one source is tried, and the callbacks hand their result out through this captured
  // pointer. It stays null when no callback runs, so callers have to check it.
  brio::Scale9Sprite* sprite = nullptr;
  EditorNodeSetting::setByResSetting(
      nodeMap, [&sprite](const std::string& frame) { sprite = brio::Scale9Sprite::createWithSpriteFrameName(frame); },
      [&sprite](const std::string& file) { sprite = brio::Scale9Sprite::create(file); },
      [&sprite] { sprite = brio::Scale9Sprite::create(); });
  return sprite;
}

brio::Scale9Sprite* nineSliceFrameOrNull(const std::string& frame) {
  return frame.empty() ? nullptr : brio::Scale9Sprite::createWithSpriteFrameName(frame);
}
brio::Scale9Sprite* nineSliceFileOrNull(const std::string& file) {
  return file.empty() ? nullptr : brio::Scale9Sprite::create(file);
}

// line is a constant given by the call site rather than the current source line, which keeps the
// two failures in methodForCreateNode apart in the log.
void logUnknownType(const VerinValueMap& nodeMap, const std::string& type, int line) {
  brio::logFailedCheck(kSourceFile, "methodForCreateNode", line);
  brio::log(brio::LogLevel::Warn, kTag, "node \"%s\" (%s): no node of type \"%s\"", K::text(nodeMap, "Name").c_str(),
            EditorNodeSetting::buildingPath().c_str(), type.c_str());
}

}  // namespace

// The user type "ToT" is tried first and has three outcomes: an unknown one is logged and gives
// null, a known one that makes a node returns it, and a known one that leaves node null falls
// through to the real type. typeName replaces only the real type, so a "ToT" in the map still
// takes precedence over it.
brio::Node* EditorOverrideSetting::methodForCreateNode(const VerinValueMap& nodeMap, const char* typeName) {
  const std::string type = typeName != nullptr ? std::string(typeName) : K::text(nodeMap, "Type");
  const std::string userType = K::text(nodeMap, "ToT");
  if (!userType.empty()) {
    brio::Node* node = nullptr;
    if (!EditorUserType::methodForCreateNode(nodeMap, userType, node)) {
      logUnknownType(nodeMap, userType, 75);
      return nullptr;
    }
    if (node != nullptr) return node;
  }
  const EditorRealTypeID id = getEditorRealTypeID(type);
  const EditorTypeTable::Entry* entry = EditorTypeTable::entryOf(id);
  // A type may be listed without a creator; that is logged like an unknown type. A creator that
  // itself returns null is not logged here, so callers must expect null without a message.
  if (entry == nullptr || entry->create == nullptr) {
    logUnknownType(nodeMap, type, 216);
    return nullptr;
  }
  return entry->create(nodeMap);
}

EditorRealTypeID EditorOverrideSetting::getEditorRealTypeID(const std::string& name) {
  return EditorTypeTable::idOf(name);
}

bool EditorOverrideSetting::isEditorRealTypeFixedContentSize(const std::string& realType) {
  static const std::unordered_set<std::string> kFixed{"EditorRes", "Sprite", "SpriteButton", "SpriteButtonRedPoint"};
  return kFixed.count(realType) != 0;
}

bool EditorOverrideSetting::isEditorUserTypeFixedContentSize(const std::string& userType) {
  return userType == "SpriteButtonZooming";
}

// When both first and second are empty the size is never fixed. Otherwise a non-empty user type
// decides alone: real type "Sprite" with user type "SpriteButtonZooming" is fixed, but "Sprite"
// with a user type other than that is not, although "Sprite" by itself would be.
bool EditorOverrideSetting::isEditorRealUserTypeFixedContentSize(const std::string& first, const std::string& second,
                                                                 const std::string& realType, const char* userType) {
  if (first.empty() && second.empty()) return false;
  if (userType != nullptr && *userType != '\0') return isEditorUserTypeFixedContentSize(userType);
  return isEditorRealTypeFixedContentSize(realType);
}

// --- Creators ------------------------------------------------------------------------------------------------------

brio::Node* EditorOverrideSetting::createEditBoxByKeyMaps(const VerinValueMap& nodeMap) {
  const brio::Size size(K::toFloat(nodeMap, "SW"), K::toFloat(nodeMap, "SH"));
  const VerinValueMap ex = nodeMap["EX"];
  // Loaded before the sprites are made, because the frame branch below looks its frames up by
  // name.
  if (EditorNodeSetting::isAutoLoadResEnabled()) _loadResFromExtendKeyMap(ex);
  brio::Scale9Sprite* normal = nullptr;
  brio::Scale9Sprite* pressed = nullptr;
  brio::Scale9Sprite* disabled = nullptr;
  const std::string frame = K::text(nodeMap, "FN");
  const std::string file = K::text(nodeMap, "TN");
  // The kind of source holds for all three looks: frames go with "EIF1" and "EIF2", files with
  // "EIT1" and "EIT2", and they are not mixed. If the source chosen by "ISP" has no name, the box
  // falls through to the blank image even when the other name is present.
  if (nodeMap["ISP"].asBool() && !frame.empty()) {
    normal = brio::Scale9Sprite::createWithSpriteFrameName(frame);
    pressed = nineSliceFrameOrNull(K::text(ex, "EIF1"));
    // Null when the key is empty; the pressed and disabled looks are optional and passed on as
    // they are.
    disabled = nineSliceFrameOrNull(K::text(ex, "EIF2"));
  } else if (!nodeMap["ISP"].asBool() && !file.empty()) {
    normal = brio::Scale9Sprite::create(file);
    pressed = nineSliceFileOrNull(K::text(ex, "EIT1"));
    disabled = nineSliceFileOrNull(K::text(ex, "EIT2"));
  } else {
    // The Plist type means the blank image is looked up as a sprite frame and not opened as a
    // file.
    return brio::EditBox::create(size, kBlankBox, brio::Widget::TextureResType::Plist);
  }
  return brio::EditBox::create(size, normal, pressed, disabled);
}

brio::Node* EditorOverrideSetting::createClippingNodeByKeyMaps(const VerinValueMap& nodeMap) {
  const brio::Size size(K::toFloat(nodeMap, "SW"), K::toFloat(nodeMap, "SH"));
  brio::Scale9Sprite* stencil = nineSliceOf(nodeMap);
  brio::ClippingNode* clipping = stencil != nullptr ? brio::ClippingNode::create(stencil)
                                                    : brio::ClippingNode::create();
  // The stencil goes to the middle of the map's size, for example (150, 50) for "SW" 300 and "SH"
  // 100. It keeps its own size here; setClippingNodeByKeyMaps may stretch it later.
  if (stencil != nullptr) stencil->setPosition(size.width / 2, size.height / 2);
  return clipping;
}

brio::Node* EditorOverrideSetting::createMotionStreakByKeyMaps(const VerinValueMap& nodeMap) {
  const std::string file = K::text(nodeMap, "TN");
  // The texture is loaded here whatever the image loading switch says, because a streak cannot be
  // made without one. A missing name or a failed load gives null.
  brio::Texture2D* texture = file.empty() ? nullptr : brio::TextureCache::getInstance().addImage(file);
  if (texture == nullptr) return nullptr;
  const VerinValueMap user = nodeMap["User"];
  float fade = K::toFloat(user, "F_FTIM");
  float minSegment = K::toFloat(user, "F_MSEG");
  float stroke = K::toFloat(user, "F_SWID");
  // A zero counts as not given for all three values, so a map cannot ask for a real zero. The
  // stroke falls back to the texture's width: a texture 32 wide gives a stroke of 32.
  if (fade == 0.f) fade = 0.3f;
  if (minSegment == 0.f) minSegment = 3.f;
  if (stroke == 0.f) stroke = texture->getContentSize().width;
  const brio::Color3B colour(K::byte(nodeMap, "CR"), K::byte(nodeMap, "CG"), K::byte(nodeMap, "CB"));
  return brio::MotionStreak::create(fade, minSegment, stroke, colour, texture);
}

brio::Node* EditorOverrideSetting::createSpineNodeByKeyMaps(const VerinValueMap& nodeMap) {
  // Only the skeleton is made here; its animation list "L" in the same map is started later by
  // setSpineNodeByKeyMaps.
  const VerinValueMap skeleton = nodeMap["EX"]["S"];
  const std::string file = skeleton.isMap() ? K::text(skeleton, "P") : std::string();
  return file.empty() ? nullptr : SpineNode::create(file, 1.f);
}

brio::Node* EditorOverrideSetting::createParticleNodeByKeyMaps(const VerinValueMap& nodeMap) {
  return ParticleNode::create(nodeMap["EX"]["P"]);
}

// --- Per-type keys -------------------------------------------------------------------------------------------------

void EditorOverrideSetting::methodForSetNodeAdvance(const VerinValueMap& nodeMap, brio::Node* node,
                                                    const char* typeName) {
  // Works by the real type alone and does not look at "ToT", so a node made by a user type also
  // gets the keys of its real type. A type without an entry or a setter is passed over silently,
  // unlike in methodForCreateNode.
  if (node == nullptr) return;
  const std::string type = typeName != nullptr ? std::string(typeName) : K::text(nodeMap, "Type");
  const VerinValueMap user = nodeMap["User"];
  const VerinValueMap ex = nodeMap["EX"];
  // Written for every node and not guarded by K::has, so it replaces whatever the node's creator
  // chose.
  node->setCascadeOpacityEnabled(K::flag(user, "B_CCAP"));
  const EditorTypeTable::Entry* entry = EditorTypeTable::entryOf(getEditorRealTypeID(type));
  if (entry != nullptr && entry->setKeys != nullptr) entry->setKeys(node, ex, user, &nodeMap);
}

void EditorOverrideSetting::setSpriteByKeyMaps(brio::Sprite* sprite, const VerinValueMap& /*ex*/,
                                               const VerinValueMap& user, const VerinValueMap* nodeMap) {
  if (nodeMap != nullptr) {
    // The animation is fetched even when "B_OLCA" then keeps it from running, so the flag prevents
    // only the playing. Nothing here stops an action that already runs on the sprite, so applying
    // the same map twice starts a second one.
    brio::Animation* animation = EditorNodeSetting::loadAnimFromDataMap(*nodeMap);
    if (animation != nullptr && !K::flag(user, "B_OLCA")) {
      brio::Action* running = brio::RepeatForever::create(brio::Animate::create(animation));
      if (running != nullptr) {
        // The tag lets other code find or stop this action among those running on the sprite.
        if (K::has(user, "I_AnimT")) running->setTag(K::toInt(user, "I_AnimT"));
        sprite->runAction(running);
      }
    }
  }
  if (K::has(user, "U_Ble")) applyBlend(sprite, K::toInt(user, "U_Ble"));
  // The filter belongs to the texture, not to the sprite, so it also changes how other sprites
  // sharing that texture are drawn.
  if (K::has(user, "B_AAT") && sprite->getTexture() != nullptr) {
    if (K::flag(user, "B_AAT")) {
      sprite->getTexture()->setAntiAliasTexParameters();
    } else {
      sprite->getTexture()->setAliasTexParameters();
    }
  }
}

// The images come first because the title is centred by the button's content size, and the sprite
// keys come last so that the texture filter is set on the texture the images left in place.
void EditorOverrideSetting::setSpriteButtonByKeyMaps(SpriteButton* button, const VerinValueMap& ex,
                                                     const VerinValueMap& user, const VerinValueMap* nodeMap) {
  applyButtonImages(button, ex, nodeMap);
  applyButtonTitle(button, ex, user, nodeMap);
  applyButtonBehaviour(button, user);
  setSpriteByKeyMaps(button, ex, user, nodeMap);
}

void EditorOverrideSetting::setSpriteButtonRedPointByKeyMaps(SpriteButtonRedPoint* button, const VerinValueMap& ex,
                                                             const VerinValueMap& user, const VerinValueMap* nodeMap) {
  setSpriteButtonByKeyMaps(button, ex, user, nodeMap);
  // After the node map's children are added.
  button->scheduleOnce(
      [button](float) {
        // The callback holds a plain pointer to the button and is scheduled on that same button,
        // so it relies on the button's own scheduling to end with it. Without a child named
        // "red_point" the button is left unchanged.
        if (brio::Node* badge = button->getChildByName("red_point")) button->setRedPoint(badge);
      },
      0.f, "DelayCheckRed");
}

void EditorOverrideSetting::setNumberAtlasByKeyMaps(NumberAtlas* atlas, const VerinValueMap& ex,
                                                    const VerinValueMap& user, const VerinValueMap* /*nodeMap*/) {
  const std::string colour = K::text(ex, "ETC");
  if (!colour.empty()) atlas->setTextColor(DataCoder::fastConvertStringToColor3B(colour));
  // Only the literal text is read here; a text id in "ETI" has no effect on a number atlas. An
  // empty text keeps the current string.
  const std::string text = K::text(ex, "ET");
  if (!text.empty()) atlas->setString(text);
  if (K::has(user, "F_TMarg")) atlas->setMargin(K::toFloat(user, "F_TMarg"));
  // The same key sets a fixed width here but a maximum line width in applyLabelLines.
  if (K::has(user, "F_TMaxW")) atlas->setFixedWidth(K::toFloat(user, "F_TMaxW"));
}

void EditorOverrideSetting::setEditBoxByKeyMaps(brio::EditBox* box, const VerinValueMap& ex, const VerinValueMap& user,
                                                const VerinValueMap* /*nodeMap*/) {
  const std::string text = textOf(ex);
  // An empty text leaves the box's content alone, whereas the font size, font colour and maximum
  // length below are written on every call.
  if (!text.empty()) box->setText(text);
  const float fontSize = float(K::toInt(ex, "EFS"));
  box->setFontSize(fontSize);
  box->setPlaceholderFontSize(fontSize);
  box->setFontColor(K::colour(ex, "ETC"));
  box->setMaxLength(K::toInt(user, "U_TMaxW"));
  if (K::has(user, "S_PhT")) box->setPlaceHolder(K::text(user, "S_PhT"));
  if (K::has(user, "C4_PhC")) box->setPlaceholderFontColor(K::colour(user, "C4_PhC"));
  // Values outside the edit box's numbering are left out.
  const int mode = K::toInt(user, "U_IputM");
  // The range is checked before the cast because the number comes straight from the layout data,
  // and a cast to the enum would accept numbers that name no mode. An out-of-range number keeps
  // the mode the box has.
  if (K::has(user, "U_IputM") && mode >= 0 && mode <= int(brio::EditBox::InputMode::SingleLine)) {
    box->setInputMode(brio::EditBox::InputMode(mode));
  }
  const int flag = K::toInt(user, "U_IputF");
  if (K::has(user, "U_IputF") && flag >= 0 && flag <= int(brio::EditBox::InputFlag::Normal)) {
    box->setInputFlag(brio::EditBox::InputFlag(flag));
  }
}

void EditorOverrideSetting::setClippingNodeByKeyMaps(brio::ClippingNode* clipping, const VerinValueMap& /*ex*/,
                                                     const VerinValueMap& user, const VerinValueMap* /*nodeMap*/) {
  clipping->setAlphaThreshold(K::toFloat(user, "F_ALTD"));
  clipping->setInverted(K::flag(user, "B_INVT"));
  // Copies the clipping node's size as it is now, so that size must be set before the per-type
  // keys are applied. A node created without a stencil is skipped.
  if (K::flag(user, "B_SC9") && clipping->getStencil() != nullptr) {
    clipping->getStencil()->setContentSize(clipping->getContentSize());
  }
}

void EditorOverrideSetting::setVerinLabelByKeyMaps(VerinLabel* label, const VerinValueMap& ex,
                                                   const VerinValueMap& user, const VerinValueMap* nodeMap) {
  // The string is replaced even by an empty text. applyButtonTitle checks the text keys itself
  // before it calls this for a title.
  label->setString(textOf(ex));
  applyLabelSetting(label, ex, user);
  applyLabelLines(label, user, nodeMap);
}

void EditorOverrideSetting::setLayoutByKeyMaps(brio::Layout* layout, const VerinValueMap& /*ex*/,
                                               const VerinValueMap& user, const VerinValueMap* /*nodeMap*/) {
  if (K::has(user, "C4_BgC")) {
    // The key holds four channels, but the background colour takes only three, so alpha is passed
    // on separately as the opacity.
    const brio::Color4B colour = K::colour(user, "C4_BgC");
    layout->setBackGroundColorType(brio::Layout::BackGroundColorType::Solid);
    layout->setBackGroundColor(brio::Color3B(colour.r, colour.g, colour.b));
    layout->setBackGroundColorOpacity(colour.a);
  }
  // These three flags only switch something on; a false or absent one leaves the layout's current
  // state.
  if (K::flag(user, "B_DCLP")) layout->setClippingType(brio::Layout::ClippingType::Scissor);
  if (K::flag(user, "B_CLIP")) layout->setClippingEnabled(true);
  if (K::flag(user, "B_TOCH")) layout->setTouchEnabled(true);
}

void EditorOverrideSetting::setSpineNodeByKeyMaps(SpineNode* skeleton, const VerinValueMap& ex,
                                                  const VerinValueMap& /*user*/, const VerinValueMap* /*nodeMap*/) {
  applySkeletonAnimations(skeleton, ex);
}

void EditorOverrideSetting::setGhostSpineByKeyMaps(GhostSpine* ghost, const VerinValueMap& ex,
                                                   const VerinValueMap& user, const VerinValueMap* /*nodeMap*/) {
  const VerinValueMap skeleton = ex["S"];
  const std::string file = skeleton.isMap() ? K::text(skeleton, "P") : std::string();
  if (!file.empty()) {
    // Size and anchor are read at this moment, so they have to be set on the ghost before. The
    // load must also precede the animations, which are started on the skeleton node inside the
    // ghost.
    ghost->loadSpine(file, ghost->getContentSize(), ghost->getAnchorPoint(), 1.f);
    applySkeletonAnimations(ghost->getSpineNode(), ex);
  }
  if (K::flag(user, "B_GHO")) ghost->setGhostEnabled(true);
}

void EditorOverrideSetting::setParticleNodeByKeyMaps(ParticleNode* particles, const VerinValueMap& /*ex*/,
                                                     const VerinValueMap& user, const VerinValueMap* /*nodeMap*/) {
  const int type = K::toInt(user, "U_PTYP");
  // Only 0 to 2 are cast; a value such as 7 or -1 becomes Free instead of an enum value without a
  // meaning.
  particles->setPositionType(type >= 0 && type <= 2 ? brio::ParticleSystem::PositionType(type)
                                                    : brio::ParticleSystem::PositionType::Free);
  particles->setAutoRemoveOnFinish(K::flag(user, "B_AREM"));
}

// --- Helpers -------------------------------------------------------------------------------------------------------

void EditorOverrideSetting::_loadResFromExtendKeyMap(const VerinValueMap& ex) {
  // Callers test isAutoLoadResEnabled() themselves; this loads without asking. An entry is driven
  // by its image name, so a sheet named without an image is not loaded.
  for (const char* n : {"1", "2"}) {
    const std::string image = K::text(ex, (std::string("EIT") + n).c_str());
    const std::string sheet = K::text(ex, (std::string("EIP") + n).c_str());
    if (image.empty()) continue;
    if (!sheet.empty()) {
      GameUtils::addImageToTextureCache(sheet, image);
    } else {
      brio::TextureCache::getInstance().addImage(image);
    }
  }
}

std::string EditorOverrideSetting::_convertResFileNameToAtlasFileName(const std::string& fileName) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos) return "";
  // Drops the extension and the one character before it, then adds a placeholder for a character:
  // "res/num0.png" becomes "res/num%c.png". The result ends in ".png" whatever the extension was.
  // A name beginning with its only dot gives just "%c.png", and one without a dot gives an empty
  // string.
  return fileName.substr(0, dot > 0 ? dot - 1 : 0) + "%c.png";
}

void EditorOverrideSetting::addCustomUserKey(const std::string& /*text*/, std::vector<std::string>& keyList) {
  keyList.emplace_back("S_UA=");
}

void EditorOverrideSetting::addCustomUserKeyMap(const std::string& text, brio::ValueMap& valueMap) {
  std::vector<std::string> entries;
  addCustomUserKey(text, entries);
  for (const std::string& entry : entries) {
    // The split is at the first "=", so "A=b=c" would give the key "A" and the value "b=c".
    // Without "=" the whole entry is the key and the value is a default one.
    const std::size_t equals = entry.find('=');
    const std::string key = entry.substr(0, equals);
    // Keys already in the map win, so values set earlier are not overwritten.
    if (valueMap.count(key) != 0) continue;
    valueMap.emplace(key, equals == std::string::npos ? brio::Value() : brio::Value(entry.substr(equals + 1)));
  }
}

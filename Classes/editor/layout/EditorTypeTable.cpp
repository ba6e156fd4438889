/*
 * Holds the constant table that ties each layout type name to its id, a function that makes its
 * node and one that applies its per-type keys, with lookups by name and by id. Image types share
 * the template imageNode, which lets EditorNodeSetting choose between a sprite frame, a file and
 * no image; the others use small functions here or creators of EditorOverrideSetting. Setters go
 * through keysOf, which turns the plain node back into its real class. Both lookups fill a map
 * from kEntries at their first call and keep it.
 */
#include "editor/layout/EditorTypeTable.h"

#include <unordered_map>

#include "editor/layout/EditorMapKeys.h"
#include "editor/layout/EditorNodeSetting.h"
#include "editor/layout/EditorOverrideSetting.h"
#include "engine/render/clipping_node.h"
#include "engine/render/clipping_rectangle_node.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "engine/ui/edit_box.h"
#include "engine/ui/layout.h"
#include "engine/ui/loading_bar.h"
#include "framework/ui/GhostSpine.h"
#include "framework/ui/NumberAtlas.h"
#include "framework/ui/ParticleNode.h"
#include "framework/ui/SpineNode.h"
#include "framework/ui/SpriteButton.h"
#include "framework/ui/SpriteButtonRedPoint.h"
#include "framework/ui/StretchButton.h"
#include "framework/ui/VerinLabel.h"
#include "framework/ui/VerinLoadingBar.h"

namespace {

using Entry = EditorTypeTable::Entry;
using NodeMap = const VerinValueMap&;

// The setter of type T as a table entry: does nothing for a node of another kind.
template <class T, void (*Set)(T*, const VerinValueMap&, const VerinValueMap&, const VerinValueMap*)>
void keysOf(brio::Node* node, const VerinValueMap& ex, const VerinValueMap& user, const VerinValueMap* nodeMap) {
  // The table stores setters for a plain brio::Node, so the cast recovers the class Set expects. A
  // null node fails the cast too and is passed over.
  if (auto* typed = dynamic_cast<T*>(node)) Set(typed, ex, user, nodeMap);
}

// Makes the node of an image source: frame, file or none.
template <class T, T* (*Frame)(const std::string&), T* (*File)(const std::string&), T* (*None)()>
brio::Node* imageNode(NodeMap map) {
  T* node = nullptr;
  // The three functions write to the local node by reference, so they must run before
  // setByResSetting returns; run later, they would write to a dead variable. When the chosen one
  // makes nothing, node stays null and so does the result.
  EditorNodeSetting::setByResSetting(
      map, [&node](const std::string& frame) { node = Frame(frame); },
      [&node](const std::string& file) { node = File(file); }, [&node] { node = None(); });
  return node;
}

// These wrappers give frame and file creation the exact one-string signature that imageNode takes
// as template arguments; create is overloaded or has further parameters, and the wrapper settles
// which form is called.
brio::Sprite* spriteOfFrame(const std::string& frame) { return brio::Sprite::createWithSpriteFrameName(frame); }
brio::Sprite* spriteOfFile(const std::string& file) { return brio::Sprite::create(file); }
brio::Scale9Sprite* nineOfFrame(const std::string& frame) {
  return brio::Scale9Sprite::createWithSpriteFrameName(frame);
}
brio::Scale9Sprite* nineOfFile(const std::string& file) { return brio::Scale9Sprite::create(file); }
brio::LoadingBar* barOfFrame(const std::string& frame) {
  // Plist marks the name as a sprite frame; barOfFile leaves it out, and its name is taken as an
  // image file.
  return brio::LoadingBar::create(frame, brio::Widget::TextureResType::Plist, 0.f);
}
brio::LoadingBar* barOfFile(const std::string& file) { return brio::LoadingBar::create(file, 0.f); }
VerinLoadingBar* verinBarOfNone() { return brio::createAutoreleased<VerinLoadingBar>(); }

// The button creators ignore the map and start without image names; the map reaches the button
// later, through the table's key setter.
brio::Node* spriteButton(NodeMap) { return SpriteButton::create(); }
brio::Node* stretchButton(NodeMap) { return StretchButton::create("", "", ""); }
brio::Node* spriteButtonRedPoint(NodeMap) { return SpriteButtonRedPoint::create("", ""); }
brio::Node* stretchButtonRedPoint(NodeMap) { return StretchButtonRedPoint::create("", ""); }
brio::Node* numberAtlas(NodeMap map) {
  // "FN" names the frame of one character, while the atlas takes a pattern for all of them:
  // num_0.png becomes num_%c.png.
  return NumberAtlas::create("",
                             EditorOverrideSetting::_convertResFileNameToAtlasFileName(EditorMapKeys::text(map, "FN")));
}
brio::Node* plainNode(NodeMap) { return brio::Node::create(); }
brio::Node* verinLabel(NodeMap) { return VerinLabel::create(); }
brio::Node* layout(NodeMap) { return brio::Layout::create(); }
brio::Node* ghostSpine(NodeMap) { return GhostSpine::create(); }
brio::Node* clippingRectangle(NodeMap map) {
  // The clip area starts at (0, 0); "SW" 200 and "SH" 80 give a rectangle 200 wide and 80 high.
  // The type has no key setter, so the size has to be set here.
  return brio::ClippingRectangleNode::create(
      brio::Rect(0, 0, EditorMapKeys::toFloat(map, "SW"), EditorMapKeys::toFloat(map, "SH")));
}

using O = EditorOverrideSetting;

// The table, in the layout editor's order. A type whose widget is not built yet has no creator: it makes no node.
const std::vector<Entry> kEntries{
    {"EditorRes", EditorRealTypeID_EditorRes, nullptr, nullptr},
    {"Sprite", EditorRealTypeID_Sprite, &imageNode<brio::Sprite, spriteOfFrame, spriteOfFile, brio::Sprite::create>,
     &keysOf<brio::Sprite, O::setSpriteByKeyMaps>},
    {"Scale9Sprite", EditorRealTypeID_Scale9Sprite,
     &imageNode<brio::Scale9Sprite, nineOfFrame, nineOfFile, brio::Scale9Sprite::create>, nullptr},
    {"SpriteButton", EditorRealTypeID_SpriteButton, &spriteButton, &keysOf<SpriteButton, O::setSpriteButtonByKeyMaps>},
    {"StretchButton", EditorRealTypeID_StretchButton, &stretchButton,
     &keysOf<SpriteButton, O::setSpriteButtonByKeyMaps>},
    {"SpriteButtonRedPoint", EditorRealTypeID_SpriteButtonRedPoint, &spriteButtonRedPoint,
     &keysOf<SpriteButtonRedPoint, O::setSpriteButtonRedPointByKeyMaps>},
    {"StretchButtonRedPoint", EditorRealTypeID_StretchButtonRedPoint, &stretchButtonRedPoint,
     &keysOf<SpriteButtonRedPoint, O::setSpriteButtonRedPointByKeyMaps>},
    {"NumberAtlas", EditorRealTypeID_NumberAtlas, &numberAtlas, &keysOf<NumberAtlas, O::setNumberAtlasByKeyMaps>},
    {"LoadingBar", EditorRealTypeID_LoadingBar,
     &imageNode<brio::LoadingBar, barOfFrame, barOfFile, brio::LoadingBar::create>, nullptr},
    {"VerinLoadingBar", EditorRealTypeID_VerinLoadingBar,
     &imageNode<VerinLoadingBar, VerinLoadingBar::createWithSpriteFrameName, VerinLoadingBar::createWithFileName,
                verinBarOfNone>,
     nullptr},
    {"EditBox", EditorRealTypeID_EditBox, &O::createEditBoxByKeyMaps, &keysOf<brio::EditBox, O::setEditBoxByKeyMaps>},
    {"VerinEditBoxSuit", EditorRealTypeID_VerinEditBoxSuit, nullptr, nullptr},
    {"ClippingNode", EditorRealTypeID_ClippingNode, &O::createClippingNodeByKeyMaps,
     &keysOf<brio::ClippingNode, O::setClippingNodeByKeyMaps>},
    {"MotionStreak", EditorRealTypeID_MotionStreak, &O::createMotionStreakByKeyMaps, nullptr},
    {"Node", EditorRealTypeID_Node, &plainNode, nullptr},
    {"EPoint", EditorRealTypeID_EPoint, nullptr, nullptr},
    {"VerinLabel", EditorRealTypeID_VerinLabel, &verinLabel, &keysOf<VerinLabel, O::setVerinLabelByKeyMaps>},
    {"ScrollContainer", EditorRealTypeID_ScrollContainer, nullptr, nullptr},
    {"Layout", EditorRealTypeID_Layout, &layout, &keysOf<brio::Layout, O::setLayoutByKeyMaps>},
    {"SpineNode", EditorRealTypeID_SpineNode, &O::createSpineNodeByKeyMaps,
     &keysOf<SpineNode, O::setSpineNodeByKeyMaps>},
    {"GhostSpine", EditorRealTypeID_GhostSpine, &ghostSpine, &keysOf<GhostSpine, O::setGhostSpineByKeyMaps>},
    {"ParticleNode", EditorRealTypeID_ParticleNode, &O::createParticleNodeByKeyMaps,
     &keysOf<ParticleNode, O::setParticleNodeByKeyMaps>},
    {"ClippingRectangleNode", EditorRealTypeID_ClippingRectangleNode, &clippingRectangle, nullptr},
};

}  // namespace

const std::vector<Entry>& EditorTypeTable::entries() { return kEntries; }

// The map is built once, at the first call, so no call may come before kEntries itself is built
// (from another file's static initialiser, say): the map would stay empty. Of two entries with the
// same name, emplace keeps the first.
EditorRealTypeID EditorTypeTable::idOf(const std::string& name) {
  static const std::unordered_map<std::string, EditorRealTypeID> kIds = [] {
    std::unordered_map<std::string, EditorRealTypeID> ids;
    for (const Entry& entry : kEntries) ids.emplace(entry.name, entry.id);
    return ids;
  }();
  const auto found = kIds.find(name);
  return found == kIds.end() ? EditorRealTypeID_None : found->second;
}

// The pointers stay valid because kEntries is constant and never grows. An id outside the table,
// such as EditorRealTypeID_None, gives null.
const Entry* EditorTypeTable::entryOf(int id) {
  static const std::unordered_map<int, const Entry*> kById = [] {
    std::unordered_map<int, const Entry*> byId;
    for (const Entry& entry : kEntries) byId.emplace(int(entry.id), &entry);
    return byId;
  }();
  const auto found = kById.find(id);
  return found == kById.end() ? nullptr : found->second;
}

// Making the node of a node map's type, and applying the per-type keys of its "User" and "EX" maps after the common
// keys. Static only; engine thread only.
//
// User keys carry their kind in a prefix: "B_" flag (int, not 0 = true), "F_" float, "U_" and "I_" int, "S_" text,
// "C4_" colour of eight hex digits (red, green, blue, alpha). Each setter notes which keys apply only when present
// and which always (an absent one then gives 0, false, "" or the all-zero colour).
#pragma once

#include <string>
#include <vector>

#include "editor/layout/EditorRealTypeID.h"
#include "engine/core/node.h"
#include "engine/core/value.h"
#include "framework/tables/VerinValueMap.h"

namespace brio {
class ClippingNode;
class EditBox;
class Layout;
class MotionStreak;
class Sprite;
}  // namespace brio
class GhostSpine;
class NumberAtlas;
class ParticleNode;
class SpineNode;
class SpriteButton;
class SpriteButtonRedPoint;
class VerinLabel;

class EditorOverrideSetting {
 public:
  // The node of the map's type (typeName, when not null, replaces "Type"), or null. A non-empty "ToT" is tried
  // first as a user type; a real type not in the table, or not creatable, logs a failed check and gives null.
  static brio::Node* methodForCreateNode(const VerinValueMap& nodeMap, const char* typeName);
  static EditorRealTypeID getEditorRealTypeID(const std::string& name);

  // The types whose size follows their image: real {"EditorRes", "Sprite", "SpriteButton",
  // "SpriteButtonRedPoint"}, user {"SpriteButtonZooming"}.
  static bool isEditorRealTypeFixedContentSize(const std::string& realType);
  static bool isEditorUserTypeFixedContentSize(const std::string& userType);
  // False when first and second are both empty; else the user-type answer for a non-empty userType (may be null),
  // else the real-type answer.
  static bool isEditorRealUserTypeFixedContentSize(const std::string& first, const std::string& second,
                                                   const std::string& realType, const char* userType);

  // The creators of the types with a creation rule of their own; each gives the node or null.
  static brio::Node* createEditBoxByKeyMaps(const VerinValueMap& nodeMap);
  static brio::Node* createClippingNodeByKeyMaps(const VerinValueMap& nodeMap);
  static brio::Node* createMotionStreakByKeyMaps(const VerinValueMap& nodeMap);
  static brio::Node* createSpineNodeByKeyMaps(const VerinValueMap& nodeMap);
  static brio::Node* createParticleNodeByKeyMaps(const VerinValueMap& nodeMap);

  // The per-type step after the common keys: cascade opacity by "B_CCAP" (always), then the setter of the type.
  static void methodForSetNodeAdvance(const VerinValueMap& nodeMap, brio::Node* node, const char* typeName);

  // One setter per type: the node, the views of "EX" and "User", the node map (may be null; only the sprite,
  // button, badge button, clipping node and label setters read it).
  static void setSpriteByKeyMaps(brio::Sprite* sprite, const VerinValueMap& ex, const VerinValueMap& user,
                                 const VerinValueMap* nodeMap);
  static void setSpriteButtonByKeyMaps(SpriteButton* button, const VerinValueMap& ex, const VerinValueMap& user,
                                       const VerinValueMap* nodeMap);
  static void setSpriteButtonRedPointByKeyMaps(SpriteButtonRedPoint* button, const VerinValueMap& ex,
                                               const VerinValueMap& user, const VerinValueMap* nodeMap);
  static void setNumberAtlasByKeyMaps(NumberAtlas* atlas, const VerinValueMap& ex, const VerinValueMap& user,
                                      const VerinValueMap* nodeMap);
  static void setEditBoxByKeyMaps(brio::EditBox* box, const VerinValueMap& ex, const VerinValueMap& user,
                                  const VerinValueMap* nodeMap);
  static void setClippingNodeByKeyMaps(brio::ClippingNode* clipping, const VerinValueMap& ex, const VerinValueMap& user,
                                       const VerinValueMap* nodeMap);
  static void setVerinLabelByKeyMaps(VerinLabel* label, const VerinValueMap& ex, const VerinValueMap& user,
                                     const VerinValueMap* nodeMap);
  static void setLayoutByKeyMaps(brio::Layout* layout, const VerinValueMap& ex, const VerinValueMap& user,
                                 const VerinValueMap* nodeMap);
  static void setSpineNodeByKeyMaps(SpineNode* skeleton, const VerinValueMap& ex, const VerinValueMap& user,
                                    const VerinValueMap* nodeMap);
  static void setGhostSpineByKeyMaps(GhostSpine* ghost, const VerinValueMap& ex, const VerinValueMap& user,
                                     const VerinValueMap* nodeMap);
  static void setParticleNodeByKeyMaps(ParticleNode* particles, const VerinValueMap& ex, const VerinValueMap& user,
                                       const VerinValueMap* nodeMap);

  // A button's or edit box's extra images: ("EIT1", "EIP1") then ("EIT2", "EIP2"); a non-empty image EIT goes
  // into the texture cache, with the sprite frames of the sheet EIP when that is not empty.
  static void _loadResFromExtendKeyMap(const VerinValueMap& ex);
  // The number-atlas pattern of a frame name: num_0.png gives num_%c.png; "" without a ".".
  static std::string _convertResFileNameToAtlasFileName(const std::string& fileName);

  // Appends the entry "S_UA=" to keyList (text does not enter it).
  static void addCustomUserKey(const std::string& text, std::vector<std::string>& keyList);
  // The entries of addCustomUserKey, each split at its first "=" into key and text value (no "=": a null value),
  // added to valueMap unless the key is present.
  static void addCustomUserKeyMap(const std::string& text, brio::ValueMap& valueMap);
};

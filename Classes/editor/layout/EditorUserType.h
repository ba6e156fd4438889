// The layout's user types: a node map's "ToT" names one, tried before its real type. The one user type is
// "SpriteButtonZooming". Static only; engine thread only.
#pragma once

#include <string>

#include "engine/core/node.h"
#include "framework/tables/VerinValueMap.h"

class EditorUserType {
 public:
  // The user data value that marks a node whose next loadFromDataMap skips the per-type keys once.
  static void* const kDoNotExtendMarker;

  // Whether userType is a user type of ours; when it is, node receives what it made (may be null: then the real
  // type is built instead).
  static bool methodForCreateNode(const VerinValueMap& nodeMap, const std::string& userType, brio::Node*& node);
  // Marks the node (its user data) so that its next loadFromDataMap skips the per-type keys.
  static void enableNodeDoNotExtendFromBaseNode(brio::Node* node);
};

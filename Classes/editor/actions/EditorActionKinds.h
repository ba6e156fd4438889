// The engine action of each kind of the layout's action maps, behind EditorActionSetting's builder: arguments by
// position ("0" to "3"), "D" the duration, "CH" the children. Static only; engine thread only.
#pragma once

#include "engine/core/action.h"
#include "engine/core/node.h"
#include "framework/tables/VerinValueMap.h"

class EditorActionKinds {
 public:
  // The action of an interval (class 1) or instant (class 2) kind; null for a kind that makes none.
  static brio::Action* interval(int id, const VerinValueMap& map, int tag);
  static brio::Action* instant(int id, const VerinValueMap& map);
  // The ease, repeat, repeat-forever and composite kinds, their children built through
  // EditorActionSetting::_loadEachActionForNodeRecursively (not top level) for node.
  static brio::Action* ease(int id, const VerinValueMap& map, brio::Node* node);
  static brio::Action* repeat(const VerinValueMap& map, brio::Node* node);
  static brio::Action* repeatForever(bool topLevel, const VerinValueMap& map, brio::Node* node, int tag);
  static brio::Action* composite(int id, const VerinValueMap& map, brio::Node* node);
};

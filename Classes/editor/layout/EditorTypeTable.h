// The layout type table: every real type name a node map's "Type" may hold, its id, and the builder of each type
// whose widget exists (how to make the node, how to apply its per-type keys). A type is one entry of the table in
// EditorTypeTable.cpp; a name with an id but no builder makes no node. Filled once at start; engine thread only.
#pragma once

#include <string>
#include <vector>

#include "editor/layout/EditorRealTypeID.h"
#include "engine/core/node.h"
#include "framework/tables/VerinValueMap.h"

class EditorTypeTable {
 public:
  // Makes the node of a node map (autoreleased), or null.
  using Creator = brio::Node* (*)(const VerinValueMap& nodeMap);
  // Applies the per-type keys: the node, the views of "EX" and "User", the node map (may be null). Does nothing
  // when the node is not of the type.
  using KeySetter = void (*)(brio::Node* node, const VerinValueMap& ex, const VerinValueMap& user,
                             const VerinValueMap* nodeMap);

  struct Entry {
    const char* name;
    EditorRealTypeID id;
    Creator create;     // null: not creatable here
    KeySetter setKeys;  // null: no per-type keys
  };

  // The id of a real type name; EditorRealTypeID_None for a name not in the table.
  static EditorRealTypeID idOf(const std::string& name);
  // The entry of an id, or null.
  static const Entry* entryOf(int id);
  // Every entry, in the table's order.
  static const std::vector<Entry>& entries();
};

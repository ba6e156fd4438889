// The loaded layout layers and the index from node name to node map, from which windows build their nodes. A layer
// file "res/editor/<name>.aet" is a coded JSON object whose "CHD" holds the layer's node maps; each node map has a
// "Name" and may hold children under its own "CHD".
//
// The group owns the parsed documents: every view it hands out is valid until clear() or the group's end.
// Threads: engine thread only.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <rapidjson/fwd.h>

#include "engine/core/node.h"
#include "framework/tables/VerinValueMap.h"

namespace brio {
class Animation;
}

class EditorJsonMapGroup {
 public:
  EditorJsonMapGroup();
  ~EditorJsonMapGroup();
  EditorJsonMapGroup(const EditorJsonMapGroup&) = delete;
  EditorJsonMapGroup& operator=(const EditorJsonMapGroup&) = delete;

  // Loads the layer once: nothing when a loaded root's "Name" is layerName already, or when the file is missing,
  // does not parse or has no object root. Its named node maps (children included, parents before children, in
  // document order) enter the index; a name already indexed keeps its first node map.
  void addLayer(const std::string& layerName);
  // Drops every loaded layer and empties the index.
  void clear();

  // The root of the first loaded layer whose "Name" is layerName (byte-exact); the empty view when none.
  VerinValueMap getLayerDataMap(const std::string& layerName) const;
  // The node map indexed under nodeName; the empty view when none.
  VerinValueMap getNodeDataMap(const std::string& nodeName) const;
  // The first node map named nodeName below nodeMap, depth first through the "CHD" lists in order (a child, then
  // its whole subtree, then the next child); nodeMap itself is not compared. The empty view when none.
  static VerinValueMap getNodeDataMapFromDataMap(const VerinValueMap& nodeMap, const std::string& nodeName);

  // A new node tree from the node map indexed under nodeName (autoreleased); null when the name is not indexed or
  // the map makes no node. Game code passes true, true.
  brio::Node* createNode(const std::string& nodeName, bool withChildren, bool includeEditorOnly) const;
  static brio::Node* createNodeFromDataMap(const VerinValueMap& nodeMap, bool withChildren, bool includeEditorOnly);
  // The layer node of a loaded layer; null when none is loaded under that name.
  brio::Node* createLayer(const std::string& layerName) const;
  // Applies the node map indexed under nodeName to an existing node (children too with withChildren; typeName,
  // may be null, replaces its "Type"). The view found; the empty view, and nothing applied, when none.
  VerinValueMap loadNode(brio::Node* node, const std::string& nodeName, bool withChildren, const char* typeName) const;
  // The same for a given view; nothing unless it is a map.
  static void loadNode(brio::Node* node, const VerinValueMap& nodeMap, bool withChildren, const char* typeName);
  // The frame animation of a node map, or null.
  static brio::Animation* createAnimationFromDataMap(const VerinValueMap& nodeMap);
  // The node map's "S_UA" and "FN" texts ("" when absent).
  static std::string getNodeDataMapUserArgs(const VerinValueMap& nodeMap);
  static std::string getNodeDataMapFrameName(const VerinValueMap& nodeMap);

 private:
  // Enters every named node map under the object children and below, parents first, without recursion.
  void _indexNodeMaps(const rapidjson::Value& children);

  std::vector<std::unique_ptr<rapidjson::Document>> m_documents;         // in load order
  std::unordered_map<std::string, const rapidjson::Value*> m_nameIndex;  // into m_documents
};

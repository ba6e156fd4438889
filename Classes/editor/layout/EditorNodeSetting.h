// Building nodes from layout node maps, and the layout files and name paths around them. Static only; engine
// thread only.
//
// A node map is a JSON object whose leaves are all strings: its common keys ("Name", "Tag", "AX", "AY", "X", "Y",
// "Z", "SW", "SH", "OP", "AG", "ZX", "ZY", "CR", "CG", "CB", "VB"), "OE" (editor-only), "Type" and "ToT" (real and
// user type), the image keys "ISP", "PN", "TN", "FN", the per-type maps "User" and "EX" (its "A" the action
// scripts), "CHD" (the children, in document order) and "P" (indexed points). Only JSON node maps are built: a view
// onto an engine variant value gives no node and changes nothing.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <rapidjson/fwd.h>

#include "engine/core/node.h"
#include "engine/core/types.h"
#include "framework/tables/VerinValueMap.h"

namespace brio {
class Animation;
}

class EditorNodeSetting {
 public:
  using NamePath = std::vector<std::string>;
  using NameMap = std::unordered_map<std::string, brio::Node*>;

  // --- Nodes -----------------------------------------------------------------------------------------------------
  // The node a node map describes (autoreleased, not parented), with its children when withChildren; null for
  // the empty view, a view that is not a JSON map, an editor-only map ("OE" not 0) unless includeEditorOnly, or a
  // type that makes no node. Editor-only children are never built.
  static brio::Node* createNodeFromDataMap(const VerinValueMap& nodeMap, bool withChildren, bool includeEditorOnly);
  // Applies a node map to an existing node: the common keys unless skipBase, the per-type keys (typeName, may be
  // null, replaces "Type"), the action scripts, then the children when withChildren. ignoredFlag has no effect.
  static void loadFromDataMap(brio::Node* node, const VerinValueMap& nodeMap, bool withChildren, bool ignoredFlag,
                              const char* typeName, bool skipBase);

  // Loading of images while building (sprite sheets "PN", images "TN"); on at start.
  static void setAutoLoadResEnabled(bool enabled) { m_autoLoadRes = enabled; }
  static bool isAutoLoadResEnabled() { return m_autoLoadRes; }

  // The image source of a map: "ISP" true and a non-empty "FN" calls onFrame(FN) and answers 1; "ISP" false and a
  // non-empty "TN" calls onFile(TN) and answers 2; otherwise onNone() and 0. -1 without a map. Empty callbacks
  // are skipped.
  static int setByResSetting(const VerinValueMap& nodeMap, const std::function<void(const std::string&)>& onFrame,
                             const std::function<void(const std::string&)>& onFile,
                             const std::function<void()>& onNone);

  // The frame animation of a node map ("FN" and the "User" keys "S_AnimN", "S_Anim", "F_AnimI"), shared by name;
  // null when there is none.
  static brio::Animation* loadAnimFromDataMap(const VerinValueMap& nodeMap);

  // --- Points and names ------------------------------------------------------------------------------------------
  // "x:y", each with two decimals.
  static std::string convertPointToString(const brio::Vec2& point);
  // Split at the first ":"; (0, 0) without one.
  static brio::Vec2 convertSringToPoint(const std::string& text);
  // The members of the map's "P" (index text to "x:y"), entered into outMap unless the index is there.
  static void getPointsMapFromNodeDataMap(std::map<int, brio::Vec2>& outMap, const VerinValueMap& nodeMap);
  static std::string _convertResFileNameToAtlasFileName(const std::string& fileName);

  // --- Layout files ----------------------------------------------------------------------------------------------
  // The layer node of "res/editor/<layerName>.aet": null when the file is missing, does not parse or has no object
  // root.
  static brio::Node* createLayerFromJsonFile(const std::string& layerName);
  // A plain node of the visible screen size (or "SW" x "SH" when both are there), named by "Name", tagged by
  // "Tag", with the nodes of "CHD" as children; null for a view that is not a JSON map.
  static brio::Node* createLayerFromDataMap(const VerinValueMap& layerMap);
  // Reads "res/editor/<projectName>.aetp": every "Res" node map built into resourceNodes (when not null), every
  // layer named in "CHD" built into layers. Nothing when the file is missing, does not parse or has no object root.
  static void createLayersFromProjectFile(const std::string& projectName, std::vector<brio::RefPtr<brio::Node>>& layers,
                                          std::vector<brio::RefPtr<brio::Node>>* resourceNodes);

  // Name paths: from the root, each name picks the first member of the current map's "CHD" of that "Name".
  // The node at the end of the path in the layer file (the layer node for an empty path), or null.
  static brio::Node* createNodeByNameFromLayerJsonFile(const std::string& layerName, bool withChildren,
                                                       const NamePath& path);
  // The same into the caller's document: the view found (the root for an empty path), or the empty view.
  static VerinValueMap createDataMapByNameFromLayerJsonFile(rapidjson::Document& document, const std::string& layerName,
                                                            const NamePath& path);
  // The walk from a given node map; an empty path gives null (the empty view).
  static brio::Node* createNodeByNameFromDataMap(const VerinValueMap& nodeMap, bool withChildren, const NamePath& path);
  static VerinValueMap createDataMapByNameFromDataMap(const VerinValueMap& nodeMap, const NamePath& path);

  // --- Built trees -----------------------------------------------------------------------------------------------
  // Enters node and its descendants by non-empty name, in pre-order; the first node of a name keeps it.
  static void getNodeAndChildrenNameMap(brio::Node* node, NameMap& nameMap);
  // For every wanted name present in found: its node into the slot, and the pair into matched (when given; an
  // entry there keeps its node). The number of slots filled.
  static int setNodePointerWithMatchedNameMap(const std::unordered_map<std::string, brio::Node**>& wanted,
                                              const NameMap& found, NameMap* matched);

  // What is being built, for log lines: the layer file when building from one, then the node names down to the
  // node map being built ("res/editor/set_1.aet/w_window/l_button").
  static std::string buildingPath();

  // The path "res/editor/<name><extension>".
  static std::string editorFilePath(const std::string& name, const char* extension);

 private:
  static void _applyBaseKeys(brio::Node* node, const VerinValueMap& nodeMap);
  static void _autoLoadImages(const VerinValueMap& nodeMap);
  static void _addChildren(brio::Node* node, const VerinValueMap& nodeMap);
  static bool _readLayerDocument(const std::string& path, rapidjson::Document& document);

  static bool m_autoLoadRes;
};

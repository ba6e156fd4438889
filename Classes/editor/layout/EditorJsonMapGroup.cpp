/*
 * Parses coded layer files once, keeps their documents and answers name lookups with views that
 * point straight into them. addLayer reads a file, has _indexNodeMaps enter the maps under its
 * "CHD", then stores the document, so m_nameIndex and m_documents must be filled and emptied
 * together. The building methods look a view up by name and pass it to EditorNodeSetting, which
 * creates or fills the nodes.
 */
#include "editor/layout/EditorJsonMapGroup.h"

#include <utility>

#include <rapidjson/document.h>

#include "editor/layout/EditorNodeSetting.h"
#include "engine/core/file_utils.h"
#include "framework/save/DataCoder.h"

namespace {

const char* const kChildren = "CHD";
const char* const kName = "Name";

std::string layerPath(const std::string& layerName) { return EditorNodeSetting::editorFilePath(layerName, ".aet"); }

// The text of member key of an object, "" when it is absent or no text.
std::string textMember(const rapidjson::Value& node, const char* key) {
  if (!node.IsObject()) return "";
  const auto found = node.FindMember(key);
  if (found == node.MemberEnd() || !found->value.IsString()) return "";
  return std::string(found->value.GetString(), found->value.GetStringLength());
}

}  // namespace

EditorJsonMapGroup::EditorJsonMapGroup() = default;
EditorJsonMapGroup::~EditorJsonMapGroup() = default;

void EditorJsonMapGroup::addLayer(const std::string& layerName) {
  if (!getLayerDataMap(layerName).hasError()) return;
  const std::string path = layerPath(layerName);
  if (!brio::FileUtils::getInstance().isFileExist(path)) return;
  // Held by pointer so that the root keeps its address when m_documents grows: the view from
  // getLayerDataMap refers to the document object itself.
  auto doc = std::make_unique<rapidjson::Document>();
  if (!DataCoder::getInstance()->readJsonDocFromEncodeFile(path, *doc, true, true) || !doc->IsObject()) return;
  const auto children = doc->FindMember(kChildren);
  // A root without "CHD" adds nothing to the index but is still stored, so the layer can be found
  // by its name.
  if (children != doc->MemberEnd()) _indexNodeMaps(children->value);
  m_documents.push_back(std::move(doc));
}

void EditorJsonMapGroup::_indexNodeMaps(const rapidjson::Value& children) {
  if (!children.IsObject()) return;
  // Member ranges still to walk; the top range is the current one.
  std::vector<std::pair<rapidjson::Value::ConstMemberIterator, rapidjson::Value::ConstMemberIterator>> ranges;
  ranges.emplace_back(children.MemberBegin(), children.MemberEnd());
  while (!ranges.empty()) {
    // This reference ends with the emplace_back below, which may reallocate the vector, so nothing
    // may use it after that.
    auto& range = ranges.back();
    if (range.first == range.second) {
      ranges.pop_back();
      continue;
    }
    // Steps past the node before its children are pushed, so the walk resumes at the next sibling.
    // With A holding B, and C after A, the order is A, B, C.
    const rapidjson::Value& node = (range.first++)->value;
    const std::string name = textMember(node, kName);
    if (!name.empty()) m_nameIndex.emplace(name, &node);
    // Needed before FindMember, which requires an object; textMember has already tolerated any
    // other value.
    if (!node.IsObject()) continue;
    const auto grandChildren = node.FindMember(kChildren);
    if (grandChildren != node.MemberEnd() && grandChildren->value.IsObject()) {
      ranges.emplace_back(grandChildren->value.MemberBegin(), grandChildren->value.MemberEnd());
    }
  }
}

void EditorJsonMapGroup::clear() {
  // Both must go: an index entry left behind would point into a freed document.
  m_nameIndex.clear();
  m_documents.clear();
}

VerinValueMap EditorJsonMapGroup::getLayerDataMap(const std::string& layerName) const {
  for (const auto& doc : m_documents) {
    if (textMember(*doc, kName) == layerName) return VerinValueMap(static_cast<const rapidjson::Value&>(*doc));
  }
  return VerinValueMap();
}

VerinValueMap EditorJsonMapGroup::getNodeDataMap(const std::string& nodeName) const {
  const auto found = m_nameIndex.find(nodeName);
  return found == m_nameIndex.end() ? VerinValueMap() : VerinValueMap(*found->second);
}

VerinValueMap EditorJsonMapGroup::getNodeDataMapFromDataMap(const VerinValueMap& nodeMap, const std::string& nodeName) {
  VerinValueMap result;
  nodeMap[kChildren].forEachWithBreak([&](const std::string&, const VerinValueMap& child) {
    if (child[kName].asString() == nodeName) {
      result = child;
    } else {
      // A miss below this child leaves result empty again, so the walk goes on with the next
      // child; a hit ends the walk at every enclosing level.
      result = getNodeDataMapFromDataMap(child, nodeName);
    }
    return result.hasError();
  });
  return result;
}

brio::Node* EditorJsonMapGroup::createNode(const std::string& nodeName, bool withChildren,
                                           bool includeEditorOnly) const {
  return EditorNodeSetting::createNodeFromDataMap(getNodeDataMap(nodeName), withChildren, includeEditorOnly);
}

brio::Node* EditorJsonMapGroup::createNodeFromDataMap(const VerinValueMap& nodeMap, bool withChildren,
                                                      bool includeEditorOnly) {
  return EditorNodeSetting::createNodeFromDataMap(nodeMap, withChildren, includeEditorOnly);
}

brio::Node* EditorJsonMapGroup::createLayer(const std::string& layerName) const {
  return EditorNodeSetting::createLayerFromDataMap(getLayerDataMap(layerName));
}

VerinValueMap EditorJsonMapGroup::loadNode(brio::Node* node, const std::string& nodeName, bool withChildren,
                                           const char* typeName) const {
  const VerinValueMap nodeMap = getNodeDataMap(nodeName);
  // For an unknown name the view is empty and the overload below applies nothing, so the caller
  // learns of the miss from the returned view.
  loadNode(node, nodeMap, withChildren, typeName);
  return nodeMap;
}

void EditorJsonMapGroup::loadNode(brio::Node* node, const VerinValueMap& nodeMap, bool withChildren,
                                  const char* typeName) {
  if (!nodeMap.isMap()) return;
  EditorNodeSetting::loadFromDataMap(node, nodeMap, withChildren, true, typeName, false);
}

brio::Animation* EditorJsonMapGroup::createAnimationFromDataMap(const VerinValueMap& nodeMap) {
  return EditorNodeSetting::loadAnimFromDataMap(nodeMap);
}

std::string EditorJsonMapGroup::getNodeDataMapUserArgs(const VerinValueMap& nodeMap) {
  return nodeMap["S_UA"].asString();
}

std::string EditorJsonMapGroup::getNodeDataMapFrameName(const VerinValueMap& nodeMap) {
  return nodeMap["FN"].asString();
}

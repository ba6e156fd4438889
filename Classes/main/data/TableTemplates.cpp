/*
 * Stateless helpers that look up a template by name, step to a child node and read single values
 * from it. Typical use is find, then child, then position, extensionText or shape on the result.
 */
#include "main/data/TableTemplates.h"

#include "editor/layout/EditorJsonMapGroup.h"
#include "engine/core/log.h"
#include "framework/save/DataCoder.h"
#include "main/data/StaticInfoManager.h"
#include "main/data/UserInfo.h"

VerinValueMap TableTemplates::find(const std::string& res) {
  if (res.empty()) return VerinValueMap();
  return UserInfo::getInstance()->getEditorJsonMapGroup().getNodeDataMap(res);
}

VerinValueMap TableTemplates::child(const VerinValueMap& tmpl, const char* name) {
  return EditorJsonMapGroup::getNodeDataMapFromDataMap(tmpl, name);
}

brio::Vec2 TableTemplates::position(const VerinValueMap& node) {
  return brio::Vec2(node["X"].asFloat(), node["Y"].asFloat());
}

std::string TableTemplates::extensionText(const VerinValueMap& node) { return node["EX"]["ET"].asString(); }

float TableTemplates::scaleFromText(const std::string& text) {
  if (text.size() < kScaleTextLength) return 1.f;
  // The offset is 9, so "abcdefghi1.5" is read from "1.5".
  return DataCoder::fastConvertStringToFloat(text.c_str() + kScaleTextLength - 1, -1);
}

std::shared_ptr<CollideShape> TableTemplates::shape(const VerinValueMap& node) {
  // Returning here keeps a missing node from reaching the maker or logging a failed check.
  if (node.hasError()) return nullptr;
  return StaticInfoManager::getInstance()->makeCollideShape(node);
}

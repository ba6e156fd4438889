/*
 * Fills the name index by one walk over a node tree, looks names up in it, and logs a name that
 * match() could not deliver.
 */
#include "editor/layout/EditorNodeMatcher.h"

#include "editor/layout/EditorNodeSetting.h"
#include "engine/core/log.h"

void EditorNodeMatcher::addNameMatchNode(brio::Node* node) {
  EditorNodeSetting::getNodeAndChildrenNameMap(node, m_nodes);
}

brio::Node* EditorNodeMatcher::find(const std::string& name) const {
  const auto found = m_nodes.find(name);
  return found == m_nodes.end() ? nullptr : found->second;
}

void EditorNodeMatcher::_logMiss(const std::string& name) {
  brio::log(brio::LogLevel::Info, "EditorNodeMatcher", "%s", name.c_str());
  brio::logFailedCheck("Classes/editor/EditorNodeSetting", "match", 929);
}

/*
 * Builds the skeleton node from a base name and lists the skeleton's animation and skin names. The
 * name is stored at creation, and later file names derive from it: the JSON that both list getters
 * parse on demand and the texture key the destructor removes. The getters share one reader and
 * differ only in the member, the list and the flag they pass or set.
 */
#include "framework/ui/SpineNode.h"

#include <rapidjson/document.h>

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/render/texture_cache.h"

namespace {

constexpr const char* kTag = "SpineNode";

}  // namespace

SpineNode* SpineNode::create(const std::string& name, float scale) {
  auto* node = new SpineNode();
  node->m_fileName = name;
  if (!node->initWithFile(name, scale)) {
    delete node;
    return nullptr;
  }
  node->autorelease();
  return node;
}

SpineNode::~SpineNode() {
  if (m_removeTextureWhenDestruct) brio::TextureCache::getInstance().removeTextureForKey(m_fileName + ".png");
}

bool SpineNode::init() {
  m_animListLoaded = false;
  m_skinsListLoaded = false;
  m_removeTextureWhenDestruct = false;
  return SkeletonNode::init();
}

const std::vector<std::string>& SpineNode::getAnimList() {
  if (!m_animListLoaded) {
    // Set before the read, so a file that fails to parse is not read and logged again on the next
    // call.
    m_animListLoaded = true;
    _readMemberNames("animations", m_animList);
  }
  return m_animList;
}

const std::vector<std::string>& SpineNode::getSkinsList() {
  if (!m_skinsListLoaded) {
    m_skinsListLoaded = true;
    _readMemberNames("skins", m_skinsList);
  }
  return m_skinsList;
}

void SpineNode::_readMemberNames(const char* member, std::vector<std::string>& names) const {
  const std::string text = brio::FileUtils::getInstance().getStringFromFile(m_fileName + ".json");
  rapidjson::Document doc;
  // The iterative parser avoids recursion, so deeply nested JSON does not use up the call stack.
  doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
  if (doc.HasParseError()) {
    brio::log(brio::LogLevel::Error, kTag, "%s.json parse error!", m_fileName.c_str());
    return;
  }
  if (!doc.IsObject()) return;
  const auto found = doc.FindMember(member);
  if (found == doc.MemberEnd() || !found->value.IsObject()) return;
  for (const auto& entry : found->value.GetObject())
    names.emplace_back(entry.name.GetString(), entry.name.GetStringLength());
}

void SpineNode::visitForced(brio::Renderer* renderer, const brio::Mat4& parentTransform, uint32_t flags) {
  const bool wasVisible = isVisible();
  setVisible(true);
  visit(renderer, parentTransform, flags);
  setVisible(wasVisible);
}

// The skeleton node of the program: the skeletal-animation runtime's node made from a base name (the skeleton file
// name + ".json", its atlas name + ".atlas"), with the skeleton's skin and animation names read from its file on
// first request, a draw that ignores the node's visibility, and, when asked, removal of its texture (name + ".png")
// from the engine's texture cache when it goes. Engine thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/mat4.h"
#include "engine/core/renderer.h"
#include "engine/skeleton/skeleton_node.h"

class SpineNode : public brio::SkeletonNode {
 public:
  // Autoreleased; null (logged with the file name) when a file is missing or malformed. scale 1 is natural size.
  static SpineNode* create(const std::string& name, float scale);

  ~SpineNode() override;
  // Clears the list flags and the texture removal; false when the runtime's node does not initialise.
  bool init() override;

  // The base name the node was made from.
  const std::string& getFileName() const { return m_fileName; }
  // Member names of the skeleton file's top-level "animations" (or "skins") object, in file order. Read once per
  // node, on the first call: a file that does not parse is logged ("<name>.json parse error!") and gives an empty
  // list, and so does a file without that object; later calls answer the stored list without reading again.
  const std::vector<std::string>& getAnimList();
  const std::vector<std::string>& getSkinsList();

  void enableRemoveTextureWhenDestruct(bool flag) { m_removeTextureWhenDestruct = flag; }

  // Draws the node and its children under parentTransform and flags even while it is invisible; its visibility
  // is the same afterwards.
  void visitForced(brio::Renderer* renderer, const brio::Mat4& parentTransform, uint32_t flags);

 private:
  void _readMemberNames(const char* member, std::vector<std::string>& names) const;

  std::string m_fileName;
  std::vector<std::string> m_skinsList;
  std::vector<std::string> m_animList;
  bool m_removeTextureWhenDestruct = false;
  bool m_animListLoaded = false;
  bool m_skinsListLoaded = false;
};

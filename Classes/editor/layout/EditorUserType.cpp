/*
 * Makes the node of the one user type and marks nodes through their user data pointer.
 */
#include "editor/layout/EditorUserType.h"

#include <cstdint>

#include "editor/layout/EditorMapKeys.h"
#include "framework/ui/SpriteButtonZooming.h"

// NOLINTNEXTLINE(performance-no-int-to-ptr): the marker is the pointer value 1, never dereferenced
void* const EditorUserType::kDoNotExtendMarker = reinterpret_cast<void*>(std::uintptr_t{1});

bool EditorUserType::methodForCreateNode(const VerinValueMap& nodeMap, const std::string& userType, brio::Node*& node) {
  // For any other name node is left untouched, so the caller's value stands.
  if (userType != "SpriteButtonZooming") return false;
  node = SpriteButtonZooming::create(EditorMapKeys::text(nodeMap, "FN"), 0.9f, 0.4f, 0.f);
  return true;
}

void EditorUserType::enableNodeDoNotExtendFromBaseNode(brio::Node* node) {
  // Replaces whatever user data the node held before.
  if (node != nullptr) node->setUserData(kDoNotExtendMarker);
}

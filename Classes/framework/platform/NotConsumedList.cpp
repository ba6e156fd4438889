#include "framework/platform/NotConsumedList.h"

#include <rapidjson/document.h>

#include "framework/tables/VerinValueMap.h"

bool NotConsumedList::parse(const std::string& text, std::vector<std::string>& productIds) {
  productIds.clear();
  rapidjson::Document doc;
  // The store's text is outside input: the iterative parser keeps any nesting depth off the stack.
  doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
  if (doc.HasParseError()) return false;
  VerinValueMap(doc).forVectorEach([&productIds](int, const VerinValueMap& element) {
    const VerinValueMap id = element["productId"];
    if (!id.hasError()) productIds.push_back(id.asString());
  });
  return true;
}

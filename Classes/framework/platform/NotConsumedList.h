// The reader of the store's answer to the not-consumed query: a JSON array of objects, each naming one product
// bought and not yet consumed in its "productId" member. Stateless; any thread.
#pragma once

#include <string>
#include <vector>

class NotConsumedList {
 public:
  // The product ids of the list, in list order (repeats kept); false, ids empty, when the text is not JSON. A root
  // that is not an array gives no ids; elements that are not objects, or have no "productId", are skipped.
  static bool parse(const std::string& text, std::vector<std::string>& productIds);

  NotConsumedList() = delete;
};

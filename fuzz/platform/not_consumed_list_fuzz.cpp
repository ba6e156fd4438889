// The store's answer to the not-consumed query as the game reads it: the text of the list export, read into
// product ids (PurchaseManager's answer step).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/platform/NotConsumedList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> productIds;
  NotConsumedList::parse(std::string(reinterpret_cast<const char*>(data), size), productIds);
  return 0;
}

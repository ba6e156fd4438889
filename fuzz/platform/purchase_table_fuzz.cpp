// The purchase table as the game reads it: the bytes of "table/table_purchase.json" as a coded resource, decoded,
// parsed as JSON and read into goods (PurchaseManager::reloadInfos).
#include <cstddef>
#include <cstdint>
#include <string>

#include <rapidjson/document.h>

#include "framework/platform/PurchaseTable.h"
#include "framework/save/CodedText.h"
#include "framework/save/DataCoder.h"
#include "framework/tables/VerinValueMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = CodedText::resource(std::string(reinterpret_cast<const char*>(data), size), false);
  rapidjson::Document doc;
  if (!DataCoder::getJsonDocFromString(text, doc)) return 0;
  PurchaseTable::Goods goods;
  PurchaseTable::read(VerinValueMap(doc), goods);
  return 0;
}

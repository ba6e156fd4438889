// The cloud save's answer to a request-list read as the game reads it: the answer's text, read into the list's
// records (DataSync::clearAndReadUserRequest), then each record written back to its text form.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/platform/DataSyncRequestList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DataSyncRequestList::Records records;
  DataSyncRequestList::parse(std::string(reinterpret_cast<const char*>(data), size), records);
  for (const auto& entry : records) entry.second.exportToJsonString();
  return 0;
}

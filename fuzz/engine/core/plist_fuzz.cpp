// Property-list XML as the engine reads it (sheets, particle maps, value files), and the strict number reading of
// every leaf.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/core/plist.h"

namespace {

void readLeaves(const brio::Value& value) {
  double number = 0.0;
  switch (value.getType()) {
    case brio::Value::Type::Map:
      for (const auto& entry : value.asValueMap()) readLeaves(entry.second);
      return;
    case brio::Value::Type::Vector:
      for (const brio::Value& item : value.asValueVector()) readLeaves(item);
      return;
    default: brio::plist::readNumber(value, &number); return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    brio::setLogSink([](brio::LogLevel, const std::string&, const std::string&) {});
    return true;
  }();
  (void)quiet;
  const brio::Value root = brio::plist::parse(std::string(reinterpret_cast<const char*>(data), size));
  readLeaves(root);
  if (root.getType() == brio::Value::Type::Map) brio::plist::writeValueMap(root.asValueMap());
  return 0;
}

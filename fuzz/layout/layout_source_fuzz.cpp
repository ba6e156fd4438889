// A readable layout source as the authoring tool reads it (plain JSON or the compact form), as a layer and as a
// project.
#include <cstddef>
#include <cstdint>
#include <string>

#include "layout_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  std::string json;
  std::string error;
  layout_source::author(source, layout_source::Kind::Layer, json, error);
  layout_source::author(source, layout_source::Kind::Project, json, error);
  return 0;
}

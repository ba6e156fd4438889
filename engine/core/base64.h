// Base64 (standard alphabet, "=" padding) encoding and decoding.
#pragma once

#include <cstddef>
#include <string>

#include "engine/core/data.h"

namespace brio {

namespace base64 {

std::string encode(const unsigned char* bytes, std::size_t size);
std::string encode(const std::string& bytes);
// Decodes text, skipping spaces, tabs and line breaks. A character outside the alphabet, misplaced padding or a
// dangling single character gives false and leaves out empty.
bool decode(const std::string& text, Data& out);
// Convenience form: null Data on bad input.
Data decode(const std::string& text);

}  // namespace base64

}  // namespace brio

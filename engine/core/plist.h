// XML property lists to and from Values: dict -> ValueMap, array -> ValueVector, string/date -> String,
// integer -> Int, real -> Double, true/false -> Bool, data -> String holding the base64 text as written.
#pragma once

#include <string>

#include "engine/core/value.h"

namespace brio {

namespace plist {

// Parses property-list text whose root element is a dict (or an array). Malformed text, or a root of the other
// kind, gives an empty container and one log line; never throws.
ValueMap parseValueMap(const std::string& xml);
ValueVector parseValueVector(const std::string& xml);
// The whole root value (None when malformed).
Value parse(const std::string& xml);

// Property-list XML text (with header and doctype) for a map or a vector. Map keys are written sorted, so the
// text is stable. Int/UnsignedInt -> integer, Float/Double -> real, Bool -> true/false, String -> string,
// IntKeyMap -> dict with decimal keys, None -> empty string.
std::string writeValueMap(const ValueMap& map);
std::string writeValueVector(const ValueVector& vector);

}  // namespace plist

}  // namespace brio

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

// The number a property-list value holds: Int, UnsignedInt, Float and Double as they are, Bool as 1 or 0, and a
// String whose whole text (blanks around it aside) is a decimal number ("1.5", "-2", "3e2"). False for any other
// text ("fast", "", "12abc"), for containers and none, and for a value that is not finite. (Value::asFloat reads
// the leading number of any text instead; readers that must refuse words where a number belongs use this.)
bool readNumber(const Value& value, double* out);

// Property-list XML text (with header and doctype) for a map or a vector. Map keys are written sorted, so the
// text is stable. Int/UnsignedInt -> integer, Float/Double -> real, Bool -> true/false, String -> string,
// IntKeyMap -> dict with decimal keys, None -> empty string.
std::string writeValueMap(const ValueMap& map);
std::string writeValueVector(const ValueVector& vector);

}  // namespace plist

}  // namespace brio

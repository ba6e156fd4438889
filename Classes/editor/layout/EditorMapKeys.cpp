/*
 * Turns the text of one leaf into an integer, a float or a colour by fetching it with text() and
 * handing it to DataCoder's parsers.
 */
#include "editor/layout/EditorMapKeys.h"

#include "framework/save/DataCoder.h"

int EditorMapKeys::toInt(const VerinValueMap& map, const char* key) {
  return DataCoder::fastConvertStringToInt(text(map, key).c_str());
}

float EditorMapKeys::toFloat(const VerinValueMap& map, const char* key) {
  return DataCoder::fastConvertStringToFloat(text(map, key).c_str(), -1);
}

brio::Color4B EditorMapKeys::colour(const VerinValueMap& map, const char* key) {
  return DataCoder::fastConvertStringToColor4B(text(map, key));
}

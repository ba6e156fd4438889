/*
 * Turns a sprite-sheet property list into SheetFrame records. readSpriteSheet settles the format
 * once through sheetFormat, then runs a short-lived FrameReader over each entry of "frames", which
 * picks the key names and value shapes of that format. Reading stops at the first fault, whose
 * text goes into *error. Whatever the format, a record ends up with the sprite's own unturned size
 * in its rect, so users of the records need not know which format they came from.
 */
#include "engine/render/sprite_sheet.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/plist.h"

namespace brio {

namespace {

// Returns a reference into the map, or the shared null value for a missing key, so the result must
// not outlive the map.
const Value& member(const ValueMap& map, const char* key) {
  const auto it = map.find(key);
  return it != map.end() ? it->second : Value::kNull;
}

// Exactly `count` numbers out of a text such as "{{1,2},{3,4}}" (braces, commas and blanks between them).
bool readNumbers(const std::string& text, float* out, int count) {
  // Only the numbers count, not the nesting: "{1,2}" and "1 2" read alike. Numbers are written as
  // they are found, so out may be partly filled when the result is false.
  int found = 0;
  const char* p = text.c_str();
  while (*p != '\0') {
    if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
      ++p;
      continue;
    }
    char* end = nullptr;
    const float value = std::strtof(p, &end);
    // The found == count test comes before the write and keeps a text with too many numbers from
    // running past out. Text that is no number, infinity and NaN fail here too.
    if (end == p || found == count || !std::isfinite(value)) return false;
    out[found++] = value;
    p = end;
  }
  return found == count;
}

// Reads one frame; the first fault goes into *error.
class FrameReader {
 public:
  // Holds references to all three arguments, so a reader may live no longer than they do;
  // readSpriteSheet uses it as a temporary within one expression.
  FrameReader(const std::string& name, const ValueMap& frame, std::string* error)
      : m_name(name), m_frame(frame), m_error(*error) {}

  bool read(int format, SheetFrame* out) {
    out->name = m_name;
    if (format == 0) return readFormat0(out);
    if (format < 3) return readFormat12(format, out);
    return readFormat3(out);
  }

 private:
  bool fail(const char* key, const char* what) {
    m_error = "frame \"" + m_name + "\": \"" + key + "\" " + what;
    return false;
  }
  bool number(const char* key, float* out) {
    const Value& value = member(m_frame, key);
    double number = 0.0;
    // A missing key is no fault: *out keeps the value the caller put there, which is 0 in
    // readFormat0.
    if (value.isNull()) return true;
    if (!plist::readNumber(value, &number) || std::fabs(number) > 1e9) return fail(key, "is not a number");
    *out = float(number);
    return true;
  }
  // count numbers of a text; `required` fails on a missing key, otherwise it leaves out as it is.
  bool numbers(const char* key, float* out, int count, bool required) {
    const Value& value = member(m_frame, key);
    if (value.isNull() && !required) return true;
    // An optional key that is present must still be a well-formed text; being optional excuses
    // only its absence.
    if (value.getType() != Value::Type::String || !readNumbers(value.asString(), out, count)) {
      return fail(key, count == 4 ? "is not a rectangle {{x,y},{w,h}}" : "is not a pair {a,b}");
    }
    return true;
  }

  bool readFormat0(SheetFrame* out) {
    float v[8] = {};
    // The order of the keys fixes the indexes into v used below.
    const char* keys[] = {"x", "y", "width", "height", "offsetX", "offsetY", "originalWidth", "originalHeight"};
    for (int i = 0; i < 8; ++i) {
      if (!number(keys[i], &v[i])) return false;
    }
    out->rect = Rect(v[0], v[1], v[2], v[3]);
    out->offset = Vec2(v[4], v[5]);
    // The sign of an original size is dropped, so -64 reads as 64.
    out->originalSize = Size(std::fabs(v[6]), std::fabs(v[7]));
    return true;
  }

  bool readFormat12(int format, SheetFrame* out) {
    float rect[4], offset[2] = {0.f, 0.f}, source[2] = {0.f, 0.f};
    if (!numbers("frame", rect, 4, true) || !numbers("offset", offset, 2, false) ||
        !numbers("sourceSize", source, 2, false)) {
      return false;
    }
    out->rect = Rect(rect[0], rect[1], rect[2], rect[3]);
    out->offset = Vec2(offset[0], offset[1]);
    out->originalSize = Size(source[0], source[1]);
    // In format 1 a "rotated" key is ignored. The rect is taken as written in both formats, with
    // no swapping of sides.
    out->rotated = format == 2 && member(m_frame, "rotated").asBool();
    return true;
  }

  bool readFormat3(SheetFrame* out) {
    float rect[4], size[2] = {0.f, 0.f}, offset[2] = {0.f, 0.f}, source[2] = {0.f, 0.f};
    if (!numbers("textureRect", rect, 4, true) || !numbers("spriteSize", size, 2, false) ||
        !numbers("spriteOffset", offset, 2, false) || !numbers("spriteSourceSize", source, 2, false)) {
      return false;
    }
    out->rotated = member(m_frame, "textureRotated").asBool();
    // The texture rectangle is the frame as stored: turned, its sides swap.
    const Size stored(rect[2], rect[3]);
    // One positive side is enough for "spriteSize" to be used. Without it, a turned "textureRect"
    // of {{10,20},{30,50}} gives a sprite 50 wide and 30 high, still with its origin at (10,20).
    const Size sprite = size[0] > 0.f || size[1] > 0.f ? Size(size[0], size[1])
                        : out->rotated                 ? Size(stored.height, stored.width)
                                                       : stored;
    out->rect = Rect(Vec2(rect[0], rect[1]), sprite);
    out->offset = Vec2(offset[0], offset[1]);
    out->originalSize = Size(source[0], source[1]);
    for (const Value& alias : member(m_frame, "aliases").asValueVector()) out->aliases.push_back(alias.asString());
    return true;
  }

  const std::string& m_name;
  const ValueMap& m_frame;
  std::string& m_error;
};

bool sheetFormat(const ValueMap& sheet, int* format, std::string* error) {
  const Value& value = member(member(sheet, "metadata").asValueMap(), "format");
  double number = 0.0;
  // No format given leaves *format at the caller's 0.
  if (value.isNull()) return true;
  // The comparison is made on the double, so 2.5 is refused rather than cut down to 2.
  if (!plist::readNumber(value, &number) || (number != 0.0 && number != 1.0 && number != 2.0 && number != 3.0)) {
    *error = "unknown sheet format \"" + value.asString() + "\"";
    return false;
  }
  *format = int(number);
  return true;
}

}  // namespace

// Frames are appended without clearing the vector, and those read before a fault stay in it, so
// its contents count only when the result is true.
bool readSpriteSheet(const ValueMap& sheet, std::vector<SheetFrame>* frames, std::string* error) {
  int format = 0;
  if (!sheetFormat(sheet, &format, error)) return false;
  const Value& list = member(sheet, "frames");
  if (list.getType() != Value::Type::Map) {
    *error = "\"frames\" is not a map";
    return false;
  }
  for (const auto& entry : list.asValueMap()) {
    if (entry.second.getType() != Value::Type::Map) {
      *error = "frame \"" + entry.first + "\" is not a map";
      return false;
    }
    SheetFrame frame;
    if (!FrameReader(entry.first, entry.second.asValueMap(), error).read(format, &frame)) return false;
    // A sheet without an original size describes an untrimmed sprite: a 30 by 50 rect gets an
    // original size of 30 by 50.
    if (frame.originalSize.isZero()) frame.originalSize = frame.rect.size;
    frames->push_back(std::move(frame));
  }
  return true;
}

}  // namespace brio

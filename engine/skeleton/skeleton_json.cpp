/*
 * Parses the JSON text and fills a new SkeletonData in four steps: header, setup pose, skins,
 * animations. The steps share one JsonFields, whose message becomes the error text. They stop at
 * the first failure; the half-filled data is then dropped and null returned.
 */
#include "engine/skeleton/skeleton_json.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/skeleton/skeleton_json_fields.h"
#include "engine/skeleton/skeleton_json_parts.h"

namespace brio {

namespace {

// The header: the editor version and the setup bounds. A stated version whose major is not 3 is refused.
bool readHeader(const JsonValue& doc, JsonFields& json, SkeletonData& data) {
  bool ok = true;
  const JsonValue* header = json.member(doc, "skeleton", false, &ok);
  if (!header) return ok;
  if (!json.text(*header, "spine", std::string(), &data.version) || !json.number(*header, "x", 0.f, &data.x) ||
      !json.number(*header, "y", 0.f, &data.y) || !json.number(*header, "width", 0.f, &data.width) ||
      !json.number(*header, "height", 0.f, &data.height)) {
    return false;
  }
  // The text before the first dot, or all of it without one: "3.8.99" gives "3", while "30.1"
  // gives "30" and is refused.
  const std::string major = data.version.substr(0, data.version.find('.'));
  if (!data.version.empty() && major != "3") {
    return json.fail("skeleton version " + data.version + " is not supported: this reader reads 3.x files");
  }
  return true;
}

}  // namespace

std::shared_ptr<const SkeletonData> SkeletonJson::read(const std::string& json, std::shared_ptr<const Atlas> atlas,
                                                       float scale, std::string* error) {
  JsonFields fields;
  const auto failed = [&](const std::string& message) {
    if (error) *error = message;
    return nullptr;
  };
  rapidjson::Document doc;
  // The iterative parser keeps deeply nested text from using up the call stack.
  doc.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
  if (doc.HasParseError()) {
    return failed("JSON parse error at offset " + std::to_string(doc.GetErrorOffset()) + ": " +
                  rapidjson::GetParseError_En(doc.GetParseError()));
  }
  if (!doc.IsObject()) return failed("top level is not an object");
  auto data = std::make_shared<SkeletonData>();
  data->atlas = std::move(atlas);
  SkinJson skins(fields, *data, scale);
  // Order matters: animation keys name bones, slots, constraints and skins, which must be in data
  // by then, and ask `skins` which attachments it skipped.
  const bool read = readHeader(doc, fields, *data) && SetupJson(fields, *data, scale).read(doc) && skins.read(doc) &&
                    AnimationJson(fields, *data, skins, scale).read(doc);
  if (!read) return failed(fields.message());
  return data;
}

}  // namespace brio

/*
 * Parses reply text into friends or an e-mail address and decides which user ids are accepted.
 * Both readers empty their output before parsing, so a failure never leaves results of an earlier
 * reply behind.
 */
#include "framework/platform/GraphReplies.h"

#include <rapidjson/document.h>

#include "engine/core/log.h"
#include "framework/tables/VerinValueMap.h"

namespace {

constexpr const char* kTag = "GraphReplies";

bool parse(const std::string& text, rapidjson::Document& doc) {
  doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
  return !doc.HasParseError();
}

}  // namespace

bool GraphReplies::isUsableID(const std::string& id) {
  // Without this test an empty id would pass, as the loop finds no wrong character in it.
  if (id.empty()) return false;
  for (const char c : id) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool GraphReplies::acceptID(const std::string& id, const char* tag) {
  if (isUsableID(id)) return true;
  brio::log(brio::LogLevel::Warn, tag, "refused a user id of %zu bytes that is not all digits", id.size());
  return false;
}

bool GraphReplies::readFriends(const std::string& text, std::vector<GraphFriend>& friends) {
  friends.clear();
  rapidjson::Document doc;
  if (!parse(text, doc)) return false;
  const VerinValueMap data = VerinValueMap(doc)["data"];
  const int elements = data.forVectorEach([&friends](int, const VerinValueMap& element) {
    GraphFriend found{element["id"].asString(), element["name"].asString(), element["first_name"].asString()};
    // The empty test comes first, so an element without an id is skipped without a log line.
    if (!found.id.empty() && acceptID(found.id, kTag)) friends.push_back(std::move(found));
  });
  // Zero elements is a success with no friends; only a negative count is a failure.
  return elements >= 0;
}

bool GraphReplies::readEmail(const std::string& text, std::string& email) {
  email.clear();
  rapidjson::Document doc;
  if (parse(text, doc)) email = VerinValueMap(doc)["email"].asString();
  return !email.empty();
}

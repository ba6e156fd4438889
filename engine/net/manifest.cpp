/*
 * Turns hot-update manifest JSON into a Manifest, compares versions and tests asset names. Parsing
 * fills a temporary object field by field and moves it over the target only once every check has
 * passed, so callers never see a half-read manifest. The reading helpers return false with a
 * message at the first problem, and that result travels straight up to parse(). Version comparison
 * and the name test are static and use no parsed state.
 */
#include "engine/net/manifest.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace brio {
namespace {

// An absent key counts as success and leaves out untouched; a key that is present with another
// type, JSON null included, is an error.
bool readOptionalText(const rapidjson::Value& root, const char* key, std::string& out, std::string& error) {
  const auto it = root.FindMember(key);
  if (it == root.MemberEnd()) return true;
  if (!it->value.IsString()) {
    error = std::string("\"") + key + "\" is not a text";
    return false;
  }
  out.assign(it->value.GetString(), it->value.GetStringLength());
  return true;
}

bool isHex(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
}

bool readAsset(const std::string& name, const rapidjson::Value& entry, ManifestAsset& asset, std::string& error) {
  if (!entry.IsObject()) {
    error = "asset \"" + name + "\" is not an object";
    return false;
  }
  const auto md5 = entry.FindMember("md5");
  if (md5 == entry.MemberEnd() || !md5->value.IsString() || !isHex(md5->value.GetString())) {
    error = "asset \"" + name + "\" has no hexadecimal \"md5\"";
    return false;
  }
  asset.md5 = md5->value.GetString();
  // One spelling per digest: "AB12" and "ab12" are stored alike.
  std::transform(asset.md5.begin(), asset.md5.end(), asset.md5.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  const auto size = entry.FindMember("size");
  if (size != entry.MemberEnd()) {
    // IsInt64 refuses fractions such as 12.5 and numbers beyond 64 bits.
    if (!size->value.IsInt64() || size->value.GetInt64() < 0) {
      error = "asset \"" + name + "\" has a bad \"size\"";
      return false;
    }
    asset.size = size->value.GetInt64();
  }
  return true;
}

// "1.10.0" gives {1, 10}, because trailing zero parts are dropped. A part without a leading digit
// counts as 0, so an empty text gives an empty list.
std::vector<long long> versionParts(const std::string& version) {
  std::vector<long long> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = version.find('.', start);
    const std::string part = version.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    long long value = 0;
    // Reading stops once value reaches 1e15, so the largest result is 9999999999999999 and the
    // multiplication cannot overflow.
    for (std::size_t i = 0; i < part.size() && std::isdigit(static_cast<unsigned char>(part[i])) && value < 1e15; ++i) {
      value = value * 10 + (part[i] - '0');
    }
    parts.push_back(value);
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  while (!parts.empty() && parts.back() == 0) parts.pop_back();
  return parts;
}

}  // namespace

bool Manifest::parse(const std::string& json, Kind kind, std::string* error) {
  clear();
  Manifest parsed;
  std::string problem;
  if (!parsed.parseInto(json, kind, problem)) {
    if (error != nullptr) *error = problem;
    return false;
  }
  *this = std::move(parsed);
  return true;
}

bool Manifest::parseInto(const std::string& json, Kind kind, std::string& error) {
  rapidjson::Document doc;
  // The iterative parser keeps its nesting on the heap instead of in recursive calls, so deeply
  // nested input cannot exhaust the thread's stack.
  doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
  if (doc.HasParseError()) {
    error = std::string("not JSON: ") + rapidjson::GetParseError_En(doc.GetParseError());
    return false;
  }
  if (!doc.IsObject()) {
    error = "not a JSON object";
    return false;
  }
  const auto version = doc.FindMember("version");
  if (version == doc.MemberEnd() || !version->value.IsString()) {
    error = "no \"version\" text";
    return false;
  }
  m_version = version->value.GetString();
  if (!readOptionalText(doc, "packageUrl", m_packageUrl, error) ||
      !readOptionalText(doc, "remoteManifestUrl", m_remoteManifestUrl, error) ||
      !readOptionalText(doc, "remoteVersionUrl", m_remoteVersionUrl, error)) {
    return false;
  }
  const auto assets = doc.FindMember("assets");
  if (assets == doc.MemberEnd()) {
    if (kind == Kind::Full) error = "no \"assets\" object";
    m_loaded = kind != Kind::Full;
    m_text = json;
    return m_loaded;
  }
  if (!assets->value.IsObject()) {
    error = "\"assets\" is not an object";
    return false;
  }
  for (const auto& member : assets->value.GetObject()) {
    const std::string name(member.name.GetString(), member.name.GetStringLength());
    // A repeated name reads into the same map entry, so the later md5 wins. After a failure the
    // map is partly filled, but parse() then discards the whole object.
    if (!readAsset(name, member.value, m_assets[name], error)) return false;
  }
  m_loaded = true;
  m_text = json;
  return true;
}

// The shorter list is padded with zeros: "1.2" against "1.2.1" compares 0 with 1 at the third part
// and returns -1.
int Manifest::compareVersions(const std::string& a, const std::string& b) {
  const std::vector<long long> left = versionParts(a);
  const std::vector<long long> right = versionParts(b);
  for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
    const long long l = i < left.size() ? left[i] : 0;
    const long long r = i < right.size() ? right[i] : 0;
    if (l != r) return l < r ? -1 : 1;
  }
  return 0;
}

// Works on the text alone, without touching the file system. The empty-part rule also refuses
// "a//b" and a trailing slash as in "dir/". Parsing does not run this test, so a loaded manifest
// can hold names it rejects.
bool Manifest::isSafeAssetName(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = name.find('/', start);
    const std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

}  // namespace brio

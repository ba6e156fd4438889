// A hot-update manifest: version, addresses and the list of asset files with their MD5 and size.
//
// JSON form (object): "version" (text, required), "packageUrl", "remoteManifestUrl", "remoteVersionUrl" (texts,
// optional), "assets" (object, required in a full manifest): { "<relative file name>": {"md5": "<hex>",
// "size": <bytes>} } with "md5" required and "size" optional.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace brio {

struct ManifestAsset {
  std::string md5;  // lower-case hexadecimal
  std::int64_t size = 0;
};

// A value type; engine-thread use, no shared state.
class Manifest {
 public:
  // Full: "assets" required. VersionOnly: the small version file, "assets" optional.
  enum class Kind { Full, VersionOnly };

  // Replaces this manifest with the one in json. On failure the manifest is left unloaded and error (when given)
  // says what was wrong.
  bool parse(const std::string& json, Kind kind, std::string* error = nullptr);
  void clear() { *this = Manifest(); }

  bool isLoaded() const { return m_loaded; }
  const std::string& getVersion() const { return m_version; }
  const std::string& getPackageUrl() const { return m_packageUrl; }
  const std::string& getRemoteManifestUrl() const { return m_remoteManifestUrl; }
  const std::string& getRemoteVersionUrl() const { return m_remoteVersionUrl; }
  const std::map<std::string, ManifestAsset>& getAssets() const { return m_assets; }
  // The JSON text this manifest was parsed from.
  const std::string& getText() const { return m_text; }

  // Compares dotted versions part by part as numbers ("1.10" > "1.9", "1.0" == "1"); a part's leading digits
  // count, the rest of it is ignored. Negative, 0 or positive like strcmp.
  static int compareVersions(const std::string& a, const std::string& b);
  // Whether name stays inside the storage folder when joined to it: not empty, relative, no backslash, no NUL, no
  // empty, "." or ".." part.
  static bool isSafeAssetName(const std::string& name);

 private:
  bool parseInto(const std::string& json, Kind kind, std::string& error);

  bool m_loaded = false;
  std::string m_version;
  std::string m_packageUrl;
  std::string m_remoteManifestUrl;
  std::string m_remoteVersionUrl;
  std::map<std::string, ManifestAsset> m_assets;
  std::string m_text;
};

}  // namespace brio

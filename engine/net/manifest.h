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

  bool isLoaded() const { return loaded_; }
  const std::string& getVersion() const { return version_; }
  const std::string& getPackageUrl() const { return packageUrl_; }
  const std::string& getRemoteManifestUrl() const { return remoteManifestUrl_; }
  const std::string& getRemoteVersionUrl() const { return remoteVersionUrl_; }
  const std::map<std::string, ManifestAsset>& getAssets() const { return assets_; }
  // The JSON text this manifest was parsed from.
  const std::string& getText() const { return text_; }

  // Compares dotted versions part by part as numbers ("1.10" > "1.9", "1.0" == "1"); a part's leading digits
  // count, the rest of it is ignored. Negative, 0 or positive like strcmp.
  static int compareVersions(const std::string& a, const std::string& b);
  // Whether name stays inside the storage folder when joined to it: not empty, relative, no backslash, no NUL, no
  // empty, "." or ".." part.
  static bool isSafeAssetName(const std::string& name);

 private:
  bool parseInto(const std::string& json, Kind kind, std::string& error);

  bool loaded_ = false;
  std::string version_;
  std::string packageUrl_;
  std::string remoteManifestUrl_;
  std::string remoteVersionUrl_;
  std::map<std::string, ManifestAsset> assets_;
  std::string text_;
};

}  // namespace brio

// Hot-update manifests as the asset updater reads them (the packaged one, the kept copy and the server's): the
// input parsed as a full manifest and as the small version file; the versions read are compared as the updater does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/net/manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  brio::Manifest full;
  brio::Manifest version;
  std::string error;
  full.parse(text, brio::Manifest::Kind::Full, &error);
  version.parse(text, brio::Manifest::Kind::VersionOnly, &error);
  brio::Manifest::compareVersions(full.getVersion(), version.getVersion());
  brio::Manifest::compareVersions(version.getVersion(), "1.0.10");
  for (const auto& asset : full.getAssets()) brio::Manifest::isSafeAssetName(asset.first);
  return 0;
}

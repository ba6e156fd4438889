// One item of a ResourcesLoader's queue.
#pragma once

#include <cstdint>
#include <string>

struct VerinAudioInfo;

struct ResourcesConfig {
  // Item types: a sprite sheet; an audio entry (the audio service queues 2). Other types load nothing and count.
  static constexpr std::int32_t kTypeSpriteSheet = 0;
  static constexpr std::int32_t kTypeAudio = 1;
  static constexpr std::int32_t kTypeAudioEntry = 2;

  std::int32_t type = kTypeSpriteSheet;
  // Not read by the loader.
  std::int32_t param1 = 0;
  std::int32_t param2 = 0;
  // The sprite-frame property list; with an empty texture, the base name of a "<name>.plist" and
  // "<name>.pvr.ccz" pair.
  std::string plist;
  // The texture image file; may be empty (see plist).
  std::string texture;
  // Entry of the audio service's table (not owned) for the audio types.
  VerinAudioInfo* audioEntry = nullptr;

  static ResourcesConfig spriteSheet(const std::string& plist, const std::string& texture) {
    ResourcesConfig config;
    config.plist = plist;
    config.texture = texture;
    return config;
  }
  static ResourcesConfig audio(VerinAudioInfo* entry) {
    ResourcesConfig config;
    config.type = kTypeAudioEntry;
    config.audioEntry = entry;
    return config;
  }
};

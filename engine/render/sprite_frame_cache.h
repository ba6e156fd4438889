// The process-wide cache of sprite frames by name, filled from sprite-sheet property lists (formats 0 to 3; see
// sprite_sheet.h).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/value.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/texture2d.h"

namespace brio {

// Engine thread only. The cache retains each frame.
class SpriteFrameCache {
 public:
  static SpriteFrameCache& getInstance();
  // Drops every frame (between tests, at exit).
  static void destroyInstance();

  // Adds the frames of a sheet; the texture is the metadata's "textureFileName" (next to the plist) or else the
  // plist's name with ".png". A frame name already cached is replaced. False (logged) when the plist or the texture
  // does not load or the sheet is malformed (readSpriteSheet); nothing is added then.
  bool addSpriteFramesWithFile(const std::string& plist);
  bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
  bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
  // The same from an already-read sheet; plistKey names the group for removeSpriteFramesFromFile.
  bool addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture, const std::string& plistKey);
  bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

  void addSpriteFrame(SpriteFrame* frame, const std::string& name);
  // The frame of that name (or of an alias), or null.
  SpriteFrame* getSpriteFrameByName(const std::string& name) const;
  // Names of all cached frames, sorted.
  std::vector<std::string> getSpriteFrameNames() const;

  void removeSpriteFrameByName(const std::string& name);
  // Removes the frames that sheet added (those since replaced by another sheet stay).
  void removeSpriteFramesFromFile(const std::string& plist);
  void removeSpriteFramesFromTexture(Texture2D* texture);
  void removeUnusedSpriteFrames();
  void removeSpriteFrames();

  SpriteFrameCache(const SpriteFrameCache&) = delete;
  SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

 private:
  SpriteFrameCache() = default;
  ~SpriteFrameCache();
  std::string plistKey(const std::string& plist) const;
  void storeFrame(SpriteFrame* frame, const std::string& name, const std::string& plistKey);
  void forgetOwner(const std::string& name);
  // Releases and forgets every frame for which drop(frame) is true.
  void removeFramesIf(const std::function<bool(const SpriteFrame& frame)>& drop);

  std::unordered_map<std::string, SpriteFrame*> m_frames;          // each retained
  std::unordered_map<std::string, std::string> m_aliases;          // alias -> frame name
  std::map<std::string, std::vector<std::string>> m_framesOfFile;  // plist key -> frame names it added
  std::unordered_map<std::string, std::string> m_fileOfFrame;      // frame name -> plist key that added it last
};

}  // namespace brio

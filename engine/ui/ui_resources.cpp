#include "engine/ui/ui_resources.h"

#include "engine/core/log.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"

namespace brio {

SpriteFrame* loadUiFrame(const std::string& name, Widget::TextureResType type, const char* tag) {
  if (type == Widget::TextureResType::Plist) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (frame == nullptr) log(LogLevel::Error, tag, "no sprite frame named \"%s\"", name.c_str());
    return frame;
  }
  Texture2D* texture = TextureCache::getInstance().addImage(name);
  if (texture == nullptr) {
    log(LogLevel::Error, tag, "cannot load the image \"%s\"", name.c_str());
    return nullptr;
  }
  return SpriteFrame::createWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

}  // namespace brio

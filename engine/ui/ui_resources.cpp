/*
 * Turns picture names, font names and UTF-8 text into what the widgets display. The two loaders
 * look names up in the shared caches or the file system and log or return failure instead of
 * stopping. The text functions share one rule: a character starts at the first byte or at any byte
 * that is not a continuation byte, so lengths, cuts, deletions and masks agree.
 */
#include "engine/ui/ui_resources.h"

#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/render/label.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"

namespace brio {

namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

}  // namespace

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

bool applyUiFont(Label* label, const std::string& fontName, float size) {
  const bool isFile = !fontName.empty() && FileUtils::getInstance().isFileExist(fontName);
  const std::string path = isFile ? fontName : Label::findSystemFont(fontName);
  TTFConfig config = label->getTTFConfig();
  // With no system font found either, the name itself goes into the config, and setTTFConfig()
  // decides the result. Starting from the label's own config keeps its other settings.
  config.fontFilePath = path.empty() ? fontName : path;
  config.fontSize = size;
  return label->setTTFConfig(config);
}

std::size_t utf8Length(const std::string& text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i == 0 || !isContinuationByte(text[i])) ++count;
  }
  return count;
}

std::string utf8Prefix(const std::string& text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i > 0 && isContinuationByte(text[i])) continue;
    // Cuts only where a next character starts, so none is split: "aéb" is 4 bytes, and count 2
    // stops at index 3, keeping "aé". A count of 0 gives an empty text.
    if (seen == count) return text.substr(0, i);
    ++seen;
  }
  return text;
}

bool utf8PopBack(std::string* text) {
  if (text->empty()) return false;
  // Walks back over continuation bytes to the lead byte, stopping at index 0 even if that byte is
  // a continuation too.
  std::size_t end = text->size() - 1;
  while (end > 0 && isContinuationByte((*text)[end])) --end;
  text->erase(end);
  return true;
}

std::string utf8Mask(const std::string& text, const std::string& mark) {
  std::string masked;
  for (std::size_t n = utf8Length(text); n > 0; --n) masked += mark;
  return masked;
}

}  // namespace brio

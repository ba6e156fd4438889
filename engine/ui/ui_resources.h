// Helpers shared by the widgets: picture loading, fonts for their labels, and UTF-8 text counted in characters.
#pragma once

#include <cstddef>
#include <string>

#include "engine/ui/widget.h"

namespace brio {

class Label;
class SpriteFrame;

// The picture named by name as a sprite frame: a frame of the SpriteFrameCache (Plist), or the whole image of a
// file through the TextureCache (Local). Null, with an error logged under tag, when it cannot be had. Not retained.
SpriteFrame* loadUiFrame(const std::string& name, Widget::TextureResType type, const char* tag);

// Gives label the font fontName at size points: a font file of that name when one exists, else the system font
// for the name (an empty name is the system font). False (logged, label unchanged) when neither loads.
bool applyUiFont(Label* label, const std::string& fontName, float size);

// Characters (code points) of a UTF-8 text; a stray continuation byte counts with the character before it.
std::size_t utf8Length(const std::string& text);
// The text cut after its first count characters.
std::string utf8Prefix(const std::string& text, std::size_t count);
// Removes the last character; false for an empty text.
bool utf8PopBack(std::string* text);
// mark once for every character of text (password display).
std::string utf8Mask(const std::string& text, const std::string& mark);

}  // namespace brio

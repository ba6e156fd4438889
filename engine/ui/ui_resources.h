// Picture loading shared by the widgets that show one.
#pragma once

#include <string>

#include "engine/ui/widget.h"

namespace brio {

class SpriteFrame;

// The picture named by name as a sprite frame: a frame of the SpriteFrameCache (Plist), or the whole image of a
// file through the TextureCache (Local). Null, with an error logged under tag, when it cannot be had. Not retained.
SpriteFrame* loadUiFrame(const std::string& name, Widget::TextureResType type, const char* tag);

}  // namespace brio

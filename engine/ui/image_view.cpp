/*
 * Shows one picture through a Scale9Sprite child sized to fill the view. The scale-9 mode and cap
 * insets are kept in members as well as in the sprite, because loading nothing swaps in a fresh
 * sprite that must get them again. Other methods use m_renderer unchecked, so init() must have
 * succeeded first.
 */
#include "engine/ui/image_view.h"

#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite_frame.h"
#include "engine/ui/ui_resources.h"

namespace brio {

namespace {

constexpr const char* kTag = "ImageView";

}  // namespace

ImageView* ImageView::create() { return createAutoreleased<ImageView>(); }

ImageView* ImageView::create(const std::string& imageName, TextureResType type) {
  ImageView* view = create();
  if (view != nullptr) view->loadTexture(imageName, type);
  return view;
}

bool ImageView::init() {
  if (!Widget::init()) return false;
  replaceRenderer();
  return m_renderer != nullptr;
}

// Drops the picture by discarding the sprite that holds it. If the new sprite cannot be made,
// m_renderer stays null and init() fails.
void ImageView::replaceRenderer() {
  if (m_renderer != nullptr) removeChild(m_renderer);
  m_renderer = Scale9Sprite::create();
  if (m_renderer == nullptr) return;
  m_renderer->setRenderingType(m_scale9Enabled ? Scale9Sprite::RenderingType::Sliced
                                               : Scale9Sprite::RenderingType::Simple);
  m_renderer->setCapInsets(m_capInsets);
  addChild(m_renderer, -1);
}

void ImageView::loadTexture(const std::string& imageName, TextureResType type) {
  SpriteFrame* frame = imageName.empty() ? nullptr : loadUiFrame(imageName, type, kTag);
  if (frame != nullptr) {
    m_renderer->setSpriteFrame(frame, m_capInsets);
  } else {
    replaceRenderer();
  }
  refreshContentSize();
}

bool ImageView::hasPicture() const { return m_renderer->getSpriteFrame() != nullptr; }

void ImageView::setScale9Enabled(bool enabled) {
  m_scale9Enabled = enabled;
  m_renderer->setRenderingType(enabled ? Scale9Sprite::RenderingType::Sliced : Scale9Sprite::RenderingType::Simple);
  // Enabling also stops the view adapting to the picture, so a stretched size holds; disabling
  // does not turn adapting back on.
  if (enabled) ignoreContentAdaptWithSize(false);
}

void ImageView::setCapInsets(const Rect& capInsets) {
  m_capInsets = capInsets;
  m_renderer->setCapInsets(capInsets);
}

bool ImageView::getAdaptedSize(Size* size) const {
  // The null test must come first, as hasPicture() dereferences the renderer. On false, *size is
  // left untouched.
  if (m_renderer == nullptr || !hasPicture()) return false;
  *size = m_renderer->getOriginalSize();
  return true;
}

void ImageView::onSizeChanged() {
  if (m_renderer == nullptr) return;  // not initialised yet
  const Size& size = getContentSize();
  m_renderer->setContentSize(size);
  m_renderer->setPosition(size.width * 0.5f, size.height * 0.5f);
}

}  // namespace brio

/*
 * Builds the shield's background, switches it between the three types and drives showing and
 * hiding. Creation goes through _make() and _init(), which leave the shield hidden with its
 * listeners off. showUp() turns the listeners on, takes a new picture when a gaussian shield
 * captures automatically, and starts the fade; hideDown() reverses this. The background is a child
 * at z -1, either a colour layer or a sprite, and the setTo methods drop what their type doesn't
 * use. Both fades share one action tag, so a new one replaces the one still running.
 */
#include "framework/ui/ShieldLayer.h"

#include <algorithm>
#include <new>
#include <utility>

#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture2d.h"
#include "framework/util/GameUtils.h"

namespace {

constexpr const char* kTag = "ShieldLayer";

// A screenshot that holds pixels: without a GL context the engine gives a placeholder texture without a name.
bool holdsPixels(const brio::Texture2D* shot) { return shot != nullptr && shot->getName() != 0; }

// A sprite showing a screenshot upright, anchored at its corner.
brio::Sprite* spriteOf(brio::Texture2D* shot) {
  brio::Sprite* sprite = brio::Sprite::createWithTexture(shot);
  if (sprite == nullptr) return nullptr;
  sprite->setFlippedY(true);
  // The zero anchor matters for the blurred sprite, which is drawn without a parent: its corner
  // then falls on the screen's corner and the second screenshot takes in the whole picture.
  sprite->setAnchorPoint(brio::Vec2());
  return sprite;
}

}  // namespace

// --- Creation --------------------------------------------------------------------------------------------------

ShieldLayer* ShieldLayer::_make(ShieldLayerType type, brio::Node* target, brio::SpriteFrame* frame) {
  auto* shield = new (std::nothrow) ShieldLayer();
  // Only a shield whose _init() succeeded goes to the autorelease pool; a failed one is still
  // solely owned here and is deleted directly. Deleting null after a failed allocation does
  // nothing.
  if (shield != nullptr && shield->_init(type, target, frame)) {
    shield->autorelease();
    return shield;
  }
  delete shield;
  return nullptr;
}

ShieldLayer* ShieldLayer::create() { return _make(ShieldLayerType::Opacity, nullptr, nullptr); }

ShieldLayer* ShieldLayer::createWithGaussianConfig(brio::Node* target) {
  return _make(ShieldLayerType::Gaussian, target, nullptr);
}

ShieldLayer* ShieldLayer::createWithImageConfig(brio::SpriteFrame* frame) {
  return _make(ShieldLayerType::Image, nullptr, frame);
}

ShieldLayer* ShieldLayer::createWithImageConfig(const std::string& frameName) {
  return createWithImageConfig(brio::SpriteFrameCache::getInstance().getSpriteFrameByName(frameName));
}

// The key handlers hold a bare this, so the listener must leave the dispatcher before the shield's
// memory goes.
ShieldLayer::~ShieldLayer() {
  if (m_keyboardListener && m_keyboardListener->isRegistered()) {
    brio::Director::getInstance().getEventDispatcher()->removeEventListener(m_keyboardListener.get());
  }
}

bool ShieldLayer::init() { return _init(ShieldLayerType::Opacity, nullptr, nullptr); }

// The order counts. The content size comes first because the backgrounds are sized and centred
// from it, and the defaults come before the background because the colour layer reads its opacity
// from them. Since the defaults also clear m_shown, setToGaussian() only stores its target here
// and takes no picture.
bool ShieldLayer::_init(ShieldLayerType type, brio::Node* gaussianTarget, brio::SpriteFrame* imageFrame) {
  if (!Layer::init()) return false;
  setContentSize(brio::Director::getInstance().getVisibleSize());
  _setDefaults();
  switch (type) {
    case ShieldLayerType::Gaussian: setToGaussian(gaussianTarget); break;
    case ShieldLayerType::Image: setToImage(imageFrame); break;
    case ShieldLayerType::Opacity: setToOpacity(); break;
    // A value outside the enum is kept as the type, and the shield gets listeners but no
    // background.
    default: m_shieldLayerType = type; break;
  }
  _bindKeyboardListener();
  _bindTouchListener();
  setVisible(false);
  return true;
}

void ShieldLayer::_setDefaults() {
  m_backGroundSprite = nullptr;
  m_colourLayer = nullptr;
  m_shown = false;
  m_swallowKeys = false;
  m_autoCaptureScreenForGaussian = true;
  // The fades change the shield's own opacity, and the cascade carries it to the background. A
  // colour layer of 128 shows as 128 when the shield is at 255, and as about 64 when the shield is
  // halfway at 128.
  setCascadeOpacityEnabled(true);
  m_opacityInOpacityType = kDefaultOpacityInOpacityType;
  m_fadeInOutTime = kDefaultFadeInOutTime;
  m_blurRadius = kDefaultBlurRadius;
  m_blurSampleNum = kDefaultBlurSampleNum;
  m_blendFunc = brio::BlendFunc::kAlphaNonPremultiplied;
}

void ShieldLayer::_bindKeyboardListener() {
  m_keyboardListener = brio::EventListenerKeyboard::create();
  const auto swallow = [this](brio::KeyCode, brio::Event* event) {
    // The flag is read at each event, so setSwallowKeys() takes effect without binding the
    // listener again.
    if (m_swallowKeys) event->stopPropagation();
  };
  m_keyboardListener->onKeyPressed = swallow;
  m_keyboardListener->onKeyReleased = swallow;
  brio::Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_keyboardListener.get(),
                                                                                             this);
  m_keyboardListener->setEnabled(false);
}

void ShieldLayer::_bindTouchListener() {
  m_touchListener = brio::EventListenerTouchOneByOne::create();
  // Returning true claims the touch; together with swallowing, this keeps it from listeners
  // further down. A replacement handler that returns false lets the touch through.
  m_touchListener->onTouchBegan = [](brio::Touch*, brio::Event*) { return true; };
  m_touchListener->setSwallowTouches(true);
  brio::Director::getInstance().getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_touchListener.get(),
                                                                                             this);
  m_touchListener->setEnabled(false);
}

// --- Showing and hiding ----------------------------------------------------------------------------------------

void ShieldLayer::showUp() {
  if (getParent() == nullptr) return;
  m_shown = true;
  setLowerLayerTouchKeyDisabled(true);
  setVisible(true);
  // Runs before _fadeIn(), so the new background is already a child when the fade starts from
  // opacity 0.
  if (m_shieldLayerType == ShieldLayerType::Gaussian && m_autoCaptureScreenForGaussian) captureBackGroundForGaussian();
  _fadeIn();
  if (m_onShowUpCallback) m_onShowUpCallback();
}

// A fade-out still running from a hide would otherwise turn the shown shield invisible at its end.
void ShieldLayer::_fadeIn() {
  stopActionByTag(kFadeActionTag);
  // Written as a negation so that zero, negative and NaN times all take the immediate path.
  if (!(m_fadeInOutTime > 0.f)) {
    setOpacity(255);
    return;
  }
  setOpacity(0);
  brio::Action* fade = brio::FadeIn::create(m_fadeInOutTime);
  fade->setTag(kFadeActionTag);
  runAction(fade);
}

void ShieldLayer::hideDown() {
  m_shown = false;
  stopActionByTag(kFadeActionTag);
  // Hide runs only after the fade-out has ended, so the shield stays visible while it fades. The
  // shared tag covers the whole sequence, which lets a showUp() in the middle of the fade cancel
  // the pending Hide too. A negative fade time counts as 0.
  brio::Action* fade = brio::Sequence::create(brio::FadeOut::create(std::max(m_fadeInOutTime, 0.f)),
                                              brio::Hide::create());
  fade->setTag(kFadeActionTag);
  runAction(fade);
  setLowerLayerTouchKeyDisabled(false);
  if (m_onHideDownCallback) m_onHideDownCallback();
}

void ShieldLayer::setLowerLayerTouchKeyDisabled(bool disabled) {
  m_touchListener->setEnabled(disabled);
  m_keyboardListener->setEnabled(disabled);
}

// --- Backgrounds -----------------------------------------------------------------------------------------------

void ShieldLayer::setOpacityInOpacityType(std::uint8_t opacity) {
  m_opacityInOpacityType = opacity;
  if (m_shieldLayerType == ShieldLayerType::Opacity && m_colourLayer) m_colourLayer->setOpacity(opacity);
}

void ShieldLayer::setGaussianSetting(float blurRadius, float sampleNum, const brio::BlendFunc& blendFunc) {
  m_blurRadius = blurRadius;
  m_blurSampleNum = sampleNum;
  m_blendFunc = blendFunc;
  if (m_backGroundSprite) m_backGroundSprite->setBlendFunc(blendFunc);
}

void ShieldLayer::_dropBackGroundSprite() {
  // The RefPtr keeps the sprite alive through its removal; clearing the pointer afterwards gives
  // up the last reference held here.
  if (m_backGroundSprite) m_backGroundSprite->removeFromParent();
  m_backGroundSprite = nullptr;
}

void ShieldLayer::_dropColourLayer() {
  if (m_colourLayer) m_colourLayer->removeFromParent();
  m_colourLayer = nullptr;
}

// Overwrites m_colourLayer without removing an earlier layer, so callers make sure there is none.
// At z -1 it draws behind children added at z 0 or above.
void ShieldLayer::_addColourLayer() {
  m_colourLayer = brio::LayerColor::create(brio::Color4B(0, 0, 0, m_opacityInOpacityType));
  m_colourLayer->changeWidthAndHeight(getContentSize().width, getContentSize().height);
  addChild(m_colourLayer.get(), -1);
}

void ShieldLayer::setToOpacity() {
  m_shieldLayerType = ShieldLayerType::Opacity;
  _dropBackGroundSprite();
  // A dark layer left by a gaussian shield that got no picture is kept and becomes the opacity
  // background.
  if (!m_colourLayer) _addColourLayer();
}

void ShieldLayer::setToImage(brio::SpriteFrame* frame) {
  m_shieldLayerType = ShieldLayerType::Image;
  _dropColourLayer();
  _dropBackGroundSprite();
  // The old background is already gone here, so a null frame leaves the shield bare, though it
  // still blocks touches while shown.
  if (frame == nullptr) {
    brio::log(brio::LogLevel::Warn, kTag, "image shield without a sprite frame: no background");
    return;
  }
  m_backGroundSprite = brio::Sprite::createWithSpriteFrame(frame);
  m_backGroundSprite->setPosition(getContentSize().width / 2.f, getContentSize().height / 2.f);
  addChild(m_backGroundSprite.get(), -1);
}

void ShieldLayer::setToGaussian(brio::Node* target) {
  m_shieldLayerType = ShieldLayerType::Gaussian;
  _dropColourLayer();
  m_gaussianTarget = target;
  _dropBackGroundSprite();
  // A hidden shield has no background after the switch until showUp() captures automatically or a
  // caller captures by hand.
  if (m_shown) captureBackGroundForGaussian();
}

void ShieldLayer::captureBackGroundForGaussian() {
  // The old picture goes before the new screenshot: with a null target the running scene is
  // photographed, which can include this shield, and the old blur would be blurred again.
  if (m_backGroundSprite) m_backGroundSprite->removeFromParent();
  // Removes the dark layer of an earlier failed capture, which would otherwise stay together with
  // the new picture.
  if (m_shieldLayerType == ShieldLayerType::Gaussian) _dropColourLayer();
  brio::Sprite* picture = _blurredPicture();
  if (picture == nullptr) {
    _showDarkInsteadOfPicture();
    return;
  }
  // Changes the corner anchor from spriteOf() to the middle, to match the centred position: a 1280
  // by 720 shield puts the picture at 640, 360.
  picture->setAnchorPoint(brio::Vec2(0.5f, 0.5f));
  picture->setPosition(getContentSize().width / 2.f, getContentSize().height / 2.f);
  // Each capture makes a new sprite, so the stored blend function has to be applied again.
  picture->setBlendFunc(m_blendFunc);
  m_backGroundSprite = picture;
  addChild(picture, -1);
}

// The target drawn where it stands, blurred, and drawn once more so that the blur is baked into a plain texture.
// The blurred sprite is drawn without a parent, so the picture covers the screen from its corner wherever the
// shield itself stands.
brio::Sprite* ShieldLayer::_blurredPicture() {
  brio::Texture2D* shot = GameUtils::screenShot(m_gaussianTarget, brio::PixelFormat::RGBA4444);
  if (!holdsPixels(shot)) return nullptr;
  brio::Sprite* blurred = spriteOf(shot);
  if (blurred == nullptr) return nullptr;
  GameUtils::makeSpriteBlur(blurred, m_blurRadius, m_blurSampleNum);
  // The blur is worked out once here, and later frames draw only the finished texture.
  brio::Texture2D* baked = GameUtils::screenShot(blurred, brio::PixelFormat::RGBA4444);
  return holdsPixels(baked) ? spriteOf(baked) : nullptr;
}

void ShieldLayer::_showDarkInsteadOfPicture() {
  // The flag belongs to this shield and is not cleared by a later successful capture, so repeated
  // showings don't fill the log.
  if (!m_toldNoPicture) {
    brio::log(brio::LogLevel::Warn, kTag, "no screenshot can be taken here: the blurred shield is drawn dark");
    m_toldNoPicture = true;
  }
  m_backGroundSprite = nullptr;
  _addColourLayer();
}

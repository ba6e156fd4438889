/*
 * Draws a small sprite sheet in memory, saves it as an image with a property list, and builds a
 * touchable scene from the frames loaded back. The order is fixed: both files must be written
 * before the frame cache loads the list, and the frames must be loaded before sprites are created
 * by frame name. If either step fails, launching logs an error and returns false before a scene is
 * made. The drawing offsets and the frame rectangles are separate constants that must agree.
 */
#include "demo_application.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener_touch.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/plist.h"
#include "engine/core/scene.h"
#include "engine/core/touch.h"
#include "engine/render/image.h"
#include "engine/render/layer_color.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame_cache.h"

namespace kri {

namespace {

constexpr const char* kTag = "Demo";
// Three 32 x 32 pictures start at x = 0, 32 and 64, and the turned arrow fills columns 96 to 111
// down to row 47. The rest stays transparent.
constexpr int kAtlasWidth = 128;
constexpr int kAtlasHeight = 64;

// Canvas::save hands the pixel array over as raw RGBA8888 bytes, four per pixel, so the order and
// size of these members must not change.
struct Pixel {
  unsigned char r, g, b, a;
};

class Canvas {
 public:
  Canvas() : m_pixels(std::size_t(kAtlasWidth) * kAtlasHeight, Pixel{0, 0, 0, 0}) {}
  // Points outside the canvas are dropped. Rows are stored one after another: (1, 2) is element 2
  // * 128 + 1 = 257.
  void set(int x, int y, Pixel p) {
    if (x >= 0 && y >= 0 && x < kAtlasWidth && y < kAtlasHeight) m_pixels[std::size_t(y) * kAtlasWidth + x] = p;
  }
  bool save(const std::string& path) const {
    brio::Image image;
    return image.initWithRawData(reinterpret_cast<const unsigned char*>(m_pixels.data()), m_pixels.size() * 4,
                                 kAtlasWidth, kAtlasHeight, brio::PixelFormat::RGBA8888, false) &&
           image.saveToFile(path);
  }

 private:
  std::vector<Pixel> m_pixels;
};

// The arrow picture (48 x 16, pointing right) at (ox, oy), y down; transparent outside.
bool arrowCovers(int ox, int oy) {
  // The shaft covers rows 5 to 10. The head narrows from rows 1 to 15 at ox = 32, where half is 7,
  // to row 8 alone at ox = 47.
  if (ox < 32) return oy >= 5 && oy < 11;
  const int half = (47 - ox) / 2;
  return std::abs(oy - 8) <= half;
}

brio::Value text(const std::string& s) { return brio::Value(s); }

// The width and height are those of the upright picture even when rotated is true: the arrow gives
// "{{96,0},{48,16}}" although its slot in the sheet is 16 x 48.
brio::ValueMap frameEntry(int x, int y, int w, int h, bool rotated) {
  brio::ValueMap f;
  f["frame"] = text("{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," +
                    std::to_string(h) + "}}");
  f["offset"] = text("{0,0}");
  f["sourceSize"] = text("{" + std::to_string(w) + "," + std::to_string(h) + "}");
  f["rotated"] = brio::Value(rotated);
  return f;
}

}  // namespace

bool DemoApplication::writeSpriteSheet() {
  Canvas canvas;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // Pixels 0 to 31 have their centre at 15.5, which keeps the disc and the diamond
      // symmetrical.
      const float dx = x - 15.5f;
      const float dy = y - 15.5f;
      if (dx * dx + dy * dy <= 15.f * 15.f) canvas.set(x, y, Pixel{250, 160, 40, 255});  // disc
      const bool border = x < 3 || y < 3 || x > 28 || y > 28;
      canvas.set(32 + x, y, border ? Pixel{20, 90, 20, 255} : Pixel{90, 200, 90, 255});          // box
      if (std::abs(dx) + std::abs(dy) <= 15.f) canvas.set(64 + x, y, Pixel{70, 120, 250, 255});  // diamond
    }
  }
  // The arrow is stored turned clockwise: picture point (ox, oy) lands at (15 - oy, ox) of its 16 x 48 slot.
  for (int oy = 0; oy < 16; ++oy) {
    for (int ox = 0; ox < 48; ++ox) {
      // The tip (47, 8) lands at (103, 47), and oy = 15 reaches column 96, the slot's left edge.
      if (arrowCovers(ox, oy)) canvas.set(96 + 15 - oy, ox, Pixel{240, 240, 240, 255});
    }
  }
  brio::ValueMap frames;
  frames["disc.png"] = brio::Value(frameEntry(0, 0, 32, 32, false));
  frames["box.png"] = brio::Value(frameEntry(32, 0, 32, 32, false));
  frames["diamond.png"] = brio::Value(frameEntry(64, 0, 32, 32, false));
  frames["arrow.png"] = brio::Value(frameEntry(96, 0, 48, 16, true));
  brio::ValueMap metadata;
  metadata["format"] = brio::Value(2);
  // Must stay the name under which the canvas is saved below.
  metadata["textureFileName"] = text("demo.png");
  brio::ValueMap sheet;
  sheet["frames"] = brio::Value(frames);
  sheet["metadata"] = brio::Value(metadata);
  const std::string plist = brio::plist::writeValueMap(sheet);
  return canvas.save(m_folder.file("demo.png")) &&
         brio::FileUtils::getInstance().writeStringToFile(plist, m_folder.file("demo.plist"));
}

bool DemoApplication::applicationDidFinishLaunching() {
  brio::Director& director = brio::Director::getInstance();
  director.setAnimationInterval(1.0 / 60.0);
  director.setDesignResolutionSize(1280, 640, brio::ResolutionPolicy::FixedHeight);
  if (!writeSpriteSheet() ||
      !brio::SpriteFrameCache::getInstance().addSpriteFramesWithFile(m_folder.file("demo.plist"))) {
    brio::log(brio::LogLevel::Error, kTag, "cannot make the demo sprite sheet");
    return false;
  }
  // Read after the design resolution is set, so the ground and the arrow are placed by the size in
  // force, not by the constants passed above.
  const brio::Size size = director.getVisibleSize();
  brio::Scene* scene = brio::Scene::create();
  scene->addChild(brio::LayerColor::create(brio::Color4B(24, 32, 64, 255)));
  brio::LayerColor* ground = brio::LayerColor::create(brio::Color4B(40, 90, 50, 255), size.width, 120);
  scene->addChild(ground);

  const char* names[] = {"disc.png", "box.png", "diamond.png"};
  // The remainder i % 3 picks the picture, the height and the local z-order together. The last
  // sprite, i = 8, is a diamond at (1120, 340) with scale 1.5 and speed 190.
  for (int i = 0; i < 9; ++i) {
    brio::Sprite* sprite = brio::Sprite::createWithSpriteFrameName(names[i % 3]);
    sprite->setPosition(160.f + 120.f * i, 220.f + 60.f * float(i % 3));
    sprite->setScale(1.5f + 0.25f * float(i % 4));
    sprite->setFlippedX(i % 2 == 1);
    const float speed = 30.f + 20.f * float(i);
    // Multiplying by dt keeps the turning speed independent of the frame rate. The callback holds
    // the sprite by plain pointer, so it relies on being scheduled on that same sprite.
    sprite->schedule([sprite, speed](float dt) { sprite->setRotation(sprite->getRotation() + speed * dt); }, 0.f,
                     "spin");
    scene->addChild(sprite, i % 3);
  }
  brio::Sprite* arrow = brio::Sprite::createWithSpriteFrameName("arrow.png");
  arrow->setPosition(size.width / 2, 480);
  arrow->setScale(3.f);
  arrow->setGlobalZOrder(1.f);
  scene->addChild(arrow);

  auto* listener = brio::EventListenerTouchOneByOne::create();
  // There is no hit test: the arrow jumps to a touch wherever it begins. Returning true claims the
  // touch, so that its moves are delivered to onTouchMoved.
  listener->onTouchBegan = [arrow](brio::Touch* touch, brio::Event*) {
    arrow->setPosition(touch->getLocation());
    return true;
  };
  listener->onTouchMoved = [arrow](brio::Touch* touch, brio::Event*) { arrow->setPosition(touch->getLocation()); };
  // The listener is attached to the arrow, the node both callbacks hold by plain pointer.
  director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, arrow);
  director.runWithScene(scene);
  return true;
}

void DemoApplication::applicationDidEnterBackground() { brio::logInfo(kTag, "entered the background"); }

void DemoApplication::applicationWillEnterForeground() { brio::logInfo(kTag, "back in the foreground"); }

}  // namespace kri

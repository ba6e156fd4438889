// Atlas pages of every alpha kind draw a translucent image the same: colours are multiplied by alpha exactly once,
// whether the loader does it (straight PNG), the atlas says the page is premultiplied ("pma: true"), or the
// process-wide PVR flag does.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/image.h"
#include "skeleton_draw_fixture.h"
#include "support/pvr_ccz.h"

namespace brio {
namespace {

using test::RGBA;

const char* kGlassJson = R"({
  "bones": [{"name": "root"}],
  "slots": [{"name": "glass", "bone": "root", "attachment": "glass"}],
  "skins": {"default": {"glass": {"glass": {"width": 20, "height": 20}}}}
})";

// 4 x 4 pixels of white at half alpha, stored straight or premultiplied.
std::string glassPixels(bool premultiplied) {
  const char c = premultiplied ? '\x80' : '\xff';
  std::string pixels;
  for (int i = 0; i < 16; ++i) pixels += std::string{c, c, c, '\x80'};
  return pixels;
}

class PageAlphaTest : public test::SkeletonDrawTest {
 protected:
  void TearDown() override {
    Image::setPVRImagesHavePremultipliedAlpha(false);
    SkeletonDrawTest::TearDown();
  }
};

TEST_F(PageAlphaTest, TranslucentPagesArePremultipliedOnceWhateverMarksThem) {
  struct Case {
    const char* name;
    const char* page;
    bool pmaInAtlas;
    bool pvrFlag;
    bool storedPremultiplied;
    int frameAlpha;  // a straight page blends by source alpha, which leaves 3/4 in the frame buffer's alpha
  };
  const Case cases[] = {
      {"straight PNG", "glass.png", false, false, false, 255},
      {"premultiplied PNG marked pma", "glass.png", true, false, true, 255},
      {"premultiplied PVR with the process-wide flag", "glass.pvr", false, true, true, 255},
      {"premultiplied PVR marked pma", "glass.pvr", true, false, true, 255},
      {"premultiplied PVR marked pma and flagged", "glass.pvr", true, true, true, 255},
      {"straight PVR", "glass.pvr", false, false, false, 191},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_scene->removeAllChildren();
    TextureCache::destroyInstance();
    Image::setPVRImagesHavePremultipliedAlpha(c.pvrFlag);
    const std::string pixels = glassPixels(c.storedPremultiplied);
    std::string file;
    if (std::string(c.page).find(".png") != std::string::npos) {
      Image image;
      ASSERT_TRUE(image.initWithRawData(reinterpret_cast<const unsigned char*>(pixels.data()), pixels.size(), 4, 4,
                                        PixelFormat::RGBA8888, false));
      file = pngBytes(image);  // written as stored: the PNG holds the premultiplied values when they are
    } else {
      file = kri_test::pvrV2(4, 4, 0x12, pixels);
    }
    const std::string atlas = test::nearestAtlas(c.page, 4, 4, "glass 0 0 4 4", c.pmaInAtlas);
    ASSERT_NE(show(std::string("glass") + std::to_string(&c - cases), kGlassJson, atlas, c.page, file, Vec2(64, 48)),
              nullptr);
    frame();
    expectPixel(64, 48, RGBA{128, 128, 128, c.frameAlpha});
  }
}

}  // namespace
}  // namespace brio

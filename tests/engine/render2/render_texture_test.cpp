#include "engine/render/render_texture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/file_utils.h"
#include "engine/render/clipping_node.h"
#include "engine/render/clipping_rectangle_node.h"
#include "engine/render/layer_color.h"
#include "engine/render/render_fixture.h"

namespace brio {
namespace {

using test::RGBA;
using namespace test::colors;

LayerColor* rect(float x, float y, float w, float h, const Color4B& color) {
  LayerColor* layer = LayerColor::create(color, w, h);
  layer->setPosition(x, y);
  return layer;
}

// Red bottom-left and green top-right quarters of a 32 x 24 target.
Node* quarters() {
  Node* root = Node::create();
  root->addChild(rect(0, 0, 16, 12, Color4B(255, 0, 0, 255)));
  root->addChild(rect(16, 12, 16, 12, Color4B(0, 255, 0, 255)));
  return root;
}

// Draws its first child into a target during the scene's visit, cleared to blue first.
class DrawsIntoTarget : public Node {
 public:
  static DrawsIntoTarget* create(RenderTexture* target) {
    auto* node = createAutoreleased<DrawsIntoTarget>();
    node->m_target = target;
    return node;
  }
  void visit(Renderer* renderer, const Mat4&, uint32_t) override {
    m_target->beginWithClear(0.f, 0.f, 1.f, 1.f);
    getChildren().front()->visit(renderer, Mat4(), 0);
    m_target->end();
    if (!saveTo.empty()) m_target->saveToFile(saveTo, true, saved);
  }

  std::string saveTo;  // saved after drawing, when set
  RenderTexture::SaveCallback saved;

 private:
  RenderTexture* m_target = nullptr;
};

class RenderTextureTest : public test::RenderTest {
 protected:
  // The quarters read back (top row first): blue top-left, green top-right, red bottom-left.
  static void expectQuartersImage(const Image& image) {
    ASSERT_EQ(image.getWidth(), 32);
    ASSERT_EQ(image.getHeight(), 24);
    expectImagePixel(image, 2, 2, kBlue);
    expectImagePixel(image, 30, 2, kGreen);
    expectImagePixel(image, 2, 22, kRed);
    expectImagePixel(image, 30, 22, kBlue);
  }
  // The target shown at (50, 40) by its sprite, upright.
  void expectQuartersOnScreen() {
    expectPixel(52, 42, kRed);
    expectPixel(80, 62, kGreen);
    expectPixel(52, 62, kBlue);
    expectPixel(49, 42, RGBA{0, 0, 0, 255});
  }
};

TEST_F(RenderTextureTest, OutsideAFrameEndDrawsAtOnceAndTheSpriteShowsItUpright) {
  RenderTexture* target = RenderTexture::create(32, 24);
  ASSERT_NE(target, nullptr);
  Node* content = quarters();
  target->beginWithClear(0.f, 0.f, 1.f, 1.f);
  content->visit(m_renderer, Mat4(), 0);
  target->end();
  expectQuartersImage(target->newImage());
  target->setPosition(50, 40);
  m_scene->addChild(target);
  frame();
  expectQuartersOnScreen();
  EXPECT_EQ(m_renderer->getViewportWidth(), kWidth);  // the frame's viewport is back
}

TEST_F(RenderTextureTest, InsideAFrameTheTargetIsDrawnBeforeWhatShowsIt) {
  RenderTexture* target = RenderTexture::create(32, 24);
  ASSERT_NE(target, nullptr);
  DrawsIntoTarget* drawer = DrawsIntoTarget::create(target);
  drawer->addChild(quarters());
  m_scene->addChild(drawer);
  target->setPosition(50, 40);
  m_scene->addChild(target);
  frame();
  expectQuartersOnScreen();
  expectQuartersImage(target->newImage());
  // A frame drawn into the target keeps the scene's own drawing whole around it.
  m_scene->addChild(rect(0, 0, 10, 10, Color4B(0, 255, 0, 255)), -1);
  frame();
  expectPixel(5, 5, kGreen);
  expectQuartersOnScreen();
}

TEST_F(RenderTextureTest, ClearAndPixelFormats) {
  struct Case {
    PixelFormat format;
    float r, g, b;
    RGBA expected;
  };
  // 4-bit channels hold multiples of 17.
  const Case cases[] = {{PixelFormat::RGBA8888, 1.f, 0.5f, 0.f, RGBA{255, 128, 0, 255}},
                        {PixelFormat::RGBA4444, 1.f, 1.f / 3.f, 0.f, RGBA{255, 85, 0, 255}}};
  for (const Case& c : cases) {
    RenderTexture* target = RenderTexture::create(8, 8, c.format);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getPixelFormat(), c.format);
    expectImagePixel(target->newImage(), 4, 4, RGBA{0, 0, 0, 0});  // transparent from creation
    target->clear(c.r, c.g, c.b, 1.f);
    expectImagePixel(target->newImage(), 4, 4, c.expected);
  }
}

TEST_F(RenderTextureTest, CreationRejectsBadSizesAndFormats) {
  struct Case {
    int width, height;
    PixelFormat format;
  };
  const Case cases[] = {{0, 8, PixelFormat::RGBA8888},
                        {8, -1, PixelFormat::RGBA8888},
                        {1 << 20, 8, PixelFormat::RGBA8888},
                        {8, 8, PixelFormat::RGB565},
                        {8, 8, PixelFormat::A8}};
  for (const Case& c : cases) EXPECT_EQ(RenderTexture::create(c.width, c.height, c.format), nullptr);
}

TEST_F(RenderTextureTest, ClippingNodesClipInsideTheTarget) {
  RenderTexture* target = RenderTexture::create(32, 24);
  ASSERT_NE(target, nullptr);
  ClippingRectangleNode* scissor = ClippingRectangleNode::create(Rect(4, 4, 8, 8));
  scissor->addChild(rect(0, 0, 32, 24, Color4B(255, 0, 0, 255)));
  ClippingNode* stencil = ClippingNode::create(rect(20, 0, 12, 24, Color4B(255, 255, 255, 255)));
  stencil->addChild(rect(0, 12, 32, 12, Color4B(0, 255, 0, 255)));
  Node* content = Node::create();
  content->addChild(scissor);
  content->addChild(stencil);
  target->beginWithClear(0.f, 0.f, 1.f, 1.f);
  content->visit(m_renderer, Mat4(), 0);
  target->end();
  const Image image = target->newImage();
  expectImagePixel(image, 5, 23 - 5, kRed);
  expectImagePixel(image, 11, 23 - 11, kRed);
  expectImagePixel(image, 12, 23 - 5, kBlue);
  expectImagePixel(image, 25, 23 - 20, kGreen);
  expectImagePixel(image, 15, 23 - 20, kBlue);
  expectImagePixel(image, 25, 23 - 5, kBlue);
}

TEST_F(RenderTextureTest, SavedPngHasTheDrawnPixelsAndTheCallbackNamesIt) {
  test::TempDir dir;
  FileUtils::getInstance().setWritablePath(dir.path() + "/");
  RenderTexture* target = RenderTexture::create(32, 24);
  ASSERT_NE(target, nullptr);
  target->setVisible(false);
  m_scene->addChild(target);  // keeps it alive across frames
  Node* content = quarters();
  content->addChild(rect(0, 12, 16, 12, Color4B(255, 255, 255, 128)));  // half-transparent white, top-left
  target->beginWithClear(0.f, 0.f, 0.f, 0.f);
  content->visit(m_renderer, Mat4(), 0);
  target->end();

  std::vector<std::pair<bool, std::string>> calls;
  auto record = [&calls](bool ok, const std::string& path) { calls.emplace_back(ok, path); };
  // Outside a frame the save runs before saveToFile returns.
  ASSERT_TRUE(target->saveToFile("shot.png", true, record));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].first);
  EXPECT_EQ(calls[0].second, dir.file("shot.png"));
  Image saved;
  ASSERT_TRUE(saved.initWithImageFile(calls[0].second));
  ASSERT_EQ(saved.getWidth(), 32);
  ASSERT_EQ(saved.getHeight(), 24);
  // PNG holds straight alpha; premultiplied decoding brings the half-transparent white back to 128.
  expectImagePixel(saved, 2, 2, RGBA{128, 128, 128, 128});
  expectImagePixel(saved, 30, 2, kGreen);
  expectImagePixel(saved, 2, 22, kRed);
  expectImagePixel(saved, 30, 22, RGBA{0, 0, 0, 0});

  // Inside a frame the save waits for the drawing queued before it.
  DrawsIntoTarget* drawer = DrawsIntoTarget::create(target);
  drawer->addChild(quarters());
  drawer->saveTo = dir.file("second.png");
  drawer->saved = record;
  m_scene->addChild(drawer);
  frame();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[1].first);
  ASSERT_TRUE(saved.initWithImageFile(dir.file("second.png")));
  expectImagePixel(saved, 2, 2, kBlue);
  drawer->removeFromParent();

  // Without alpha the file decodes opaque.
  ASSERT_TRUE(target->saveToFile(dir.file("rgb.png"), false, record));
  ASSERT_TRUE(saved.initWithImageFile(dir.file("rgb.png")));
  EXPECT_FALSE(saved.hasAlpha());

  // A folder that does not exist: the callback says so; an empty name is refused at once.
  ASSERT_TRUE(target->saveToFile(dir.file("no/such/folder.png"), true, record));
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_FALSE(calls[3].first);
  EXPECT_FALSE(target->saveToFile("", true, record));
  EXPECT_EQ(calls.size(), 4u);
  FileUtils::getInstance().setWritablePath("");
}

}  // namespace
}  // namespace brio

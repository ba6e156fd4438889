/*
 * Draws small scenes with the GL renderer into a 128 x 96 buffer and checks pixels, draw calls and
 * quads. Nodes are added to the scene, frame() visits them and executes the commands they queued,
 * and single pixels are read back with y counted from the bottom. Samples lie a little inside or
 * outside the expected edges, so a wrong position, order or clip changes a colour. Two node types
 * defined among the tests queue commands around those of their children and so depend on the order
 * of submission. The last test gives up the GL context and must make it current again.
 */
#include <EGL/egl.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/file_utils.h"
#include "engine/render/render.h"
#include "render_fixture.h"

namespace brio {
namespace {

using test::RGBA;
using namespace test::colors;

// 4 x 4 picture with a colour per quadrant: red top-left, green top-right, blue bottom-left, white bottom-right.
Image quadrantImage() {
  return test::makeImage(4, 4, [](int x, int y) {
    // Here y counts from the top, while the drawn pixels are read with y from the bottom. In a
    // screenshot the red quadrant therefore lies at the greater y.
    if (y < 2) return x < 2 ? kRed : kGreen;
    return x < 2 ? kBlue : kWhite;
  });
}

// The two helpers belong together: the sprite covers x 48 to 80 and y 32 to 64, and
// expectQuadrants samples the middle of each 16-pixel quadrant. A test that moves or scales the
// sprite cannot use those sample points.
class ScreenshotTest : public test::RenderTest {
 protected:
  // A sprite of the quadrant picture, 32 x 32 pixels, centred at (64, 48), crisp (nearest) filtering.
  Sprite* addQuadrantSprite() {
    Texture2D* texture = TextureCache::getInstance().addImage(quadrantImage(), "quadrants");
    // With linear filtering the colours would run into each other at the quadrant borders.
    texture->setAliasTexParameters();
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(64, 48);
    sprite->setScale(8.f);
    m_scene->addChild(sprite);
    return sprite;
  }

  // Expects the four quadrants around the centre (64, 48), sampled 8 pixels in from it.
  void expectQuadrants(const RGBA& topLeft, const RGBA& topRight, const RGBA& bottomLeft, const RGBA& bottomRight) {
    // The top samples have the greater y, 56 against 40.
    EXPECT_TRUE(test::near(pixel(56, 56), topLeft)) << pixel(56, 56);
    EXPECT_TRUE(test::near(pixel(72, 56), topRight)) << pixel(72, 56);
    EXPECT_TRUE(test::near(pixel(56, 40), bottomLeft)) << pixel(56, 40);
    EXPECT_TRUE(test::near(pixel(72, 40), bottomRight)) << pixel(72, 40);
  }
};

TEST_F(ScreenshotTest, ViewportFollowsTheDesignResolutionPolicy) {
  struct Case {
    const char* name;
    Size design;
    ResolutionPolicy policy;
    int left;   // first pixel column drawn
    int right;  // last pixel column drawn
  };
  // The frame is 128 x 96 pixels. ShowAll of 32 x 32 scales by 3 and centres 96 columns; FixedHeight keeps the
  // height of 48 points and widens the design to the frame's aspect (64 points over all 128 columns).
  const Case cases[] = {{"show all", Size(32, 32), ResolutionPolicy::ShowAll, 16, 111},
                        {"fixed height", Size(40, 48), ResolutionPolicy::FixedHeight, 0, 127}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Director::getInstance().setDesignResolutionSize(c.design.width, c.design.height, c.policy);
    // Read after the policy is set, since FixedHeight widens the 40 points asked for to 64. A
    // layer of this size fills the whole visible area, so its edges show where the viewport lies.
    const Size visible = Director::getInstance().getVisibleSize();
    LayerColor* layer = LayerColor::create(Color4B(255, 0, 0, 255), visible.width, visible.height);
    m_scene->addChild(layer);
    frame();
    EXPECT_TRUE(test::near(pixel(c.left, 48), kRed)) << pixel(c.left, 48);
    EXPECT_TRUE(test::near(pixel(c.right, 48), kRed)) << pixel(c.right, 48);
    // When the picture starts at column 0 there is no column to its left to read.
    if (c.left > 0) {
      EXPECT_TRUE(test::near(pixel(c.left - 1, 48), kBlack)) << pixel(c.left - 1, 48);
    }
    // Half the design width lands on the middle column.
    layer->changeWidth(visible.width / 2);
    // The layer now ends at column 64 in both cases: 16 + 96 / 2 for ShowAll and 128 / 2 for
    // FixedHeight. The samples at 62 and 65 stand just either side of that edge.
    frame();
    EXPECT_TRUE(test::near(pixel(62, 48), kRed)) << pixel(62, 48);
    EXPECT_TRUE(test::near(pixel(65, 48), kBlack)) << pixel(65, 48);
    // The scene is shared by the cases; a layer left behind would be drawn under the next one.
    layer->removeFromParent();
  }
}

TEST_F(ScreenshotTest, FrameRectShowsTheWholeFrameScaledThereAndClipsWithIt) {
  // A 64 x 32 frame shown at twice its size in the middle band of the 128 x 96 buffer: rows 16 to 79.
  Director::getInstance().setFrameSize(64, 32);
  Director::getInstance().setDesignResolutionSize(64, 32, ResolutionPolicy::ExactFit);
  // Twice the frame size, so one point becomes two pixels, and everything starts 16 rows up.
  m_renderer->setFrameRect(0, 16, 128, 64);
  m_scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 32, 32));  // the frame's left half
  // The clip has to pass through the same scale and shift: x 32 to 48 becomes columns 64 to 95,
  // and y 0 to 16 becomes rows 16 to 47. The green layer inside is larger than the clip, so the
  // clip alone decides where green ends.
  ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(32, 0, 16, 16));
  clip->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 64, 32));  // clipped to a quarter of the right half
  m_scene->addChild(clip);
  frame();
  // The points sit on the outermost pixels of each area and just beyond them: (95, 47) is the last
  // green one, (96, 16) the first black one.
  const struct {
    int x, y;
    RGBA colour;
  } expected[] = {{0, 16, kRed},    {63, 79, kRed},  {64, 16, kGreen}, {95, 47, kGreen}, {96, 16, kBlack},
                  {64, 48, kBlack}, {0, 15, kBlack}, {0, 80, kBlack},  {127, 95, kBlack}};
  for (const auto& e : expected) expectPixel(e.x, e.y, e.colour);
  m_renderer->setFrameRect(0, 0, 0, 0);  // back to the frame at the origin, pixel for pixel
  frame();
  // One point is one pixel again: red fills columns 0 to 31, green 32 to 47 in the lowest 16 rows,
  // and (32, 32) lies above the 64 x 32 frame.
  expectPixel(31, 31, kRed);
  expectPixel(32, 0, kGreen);
  expectPixel(32, 32, kBlack);
}

TEST_F(ScreenshotTest, ColouredLayersFillTheirRectanglesWithOpacity) {
  m_scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 64, 96));
  LayerColor* half = LayerColor::create(Color4B(0, 0, 255, 128), 64, 48);
  half->setPosition(64, 0);
  m_scene->addChild(half);
  frame();
  EXPECT_TRUE(test::near(pixel(10, 10), kRed));
  EXPECT_TRUE(test::near(pixel(63, 95), kRed));
  // Blue at 128/255 over the black background leaves 128.
  EXPECT_TRUE(test::near(pixel(100, 20), RGBA{0, 0, 128, 255})) << pixel(100, 20);
  EXPECT_TRUE(test::near(pixel(100, 60), kBlack)) << pixel(100, 60);
}

// A picture file starts with its top row while GL counts upwards, so a missing or doubled turn
// would show blue and white on top.
TEST_F(ScreenshotTest, SpriteFromFileShowsThePictureUpright) {
  test::TempDir dir;
  ASSERT_TRUE(quadrantImage().saveToFile(dir.file("q.png")));
  Sprite* sprite = Sprite::create(dir.file("q.png"));
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getContentSize(), Size(4, 4));
  sprite->getTexture()->setAliasTexParameters();
  sprite->setPosition(64, 48);
  sprite->setScale(8.f);
  m_scene->addChild(sprite);
  frame();
  expectQuadrants(kRed, kGreen, kBlue, kWhite);
  EXPECT_TRUE(test::near(pixel(30, 48), kBlack));  // outside the 32 x 32 square
  EXPECT_EQ(Sprite::create(dir.file("missing.png")), nullptr);
}

TEST_F(ScreenshotTest, NearestFilterKeepsTexelsCrispAndLinearBlendsThem) {
  Texture2D* texture = TextureCache::getInstance().addImage(
      test::makeImage(2, 1, [](int x, int) { return x == 0 ? kBlack : kWhite; }), "pair");
  Sprite* sprite = Sprite::createWithTexture(texture);
  sprite->setPosition(64, 48);
  // The texel centres lie at columns 48 and 80. With linear filtering, column 60 is about 0.4 of
  // the way from black to white, near 100, well inside the limits of 60 and 200 below.
  sprite->setScale(32.f);  // 64 x 32 pixels; the texel edge runs down column 64
  m_scene->addChild(sprite);
  texture->setAliasTexParameters();
  EXPECT_FALSE(texture->isAntiAlias());
  frame();
  EXPECT_TRUE(test::near(pixel(60, 48), kBlack)) << pixel(60, 48);
  EXPECT_TRUE(test::near(pixel(67, 48), kWhite)) << pixel(67, 48);
  // Changes the texture that is already in use; the sprite is not touched, and the next frame must
  // show the new filter.
  texture->setAntiAliasTexParameters();
  frame();
  const RGBA mixed = pixel(60, 48);
  EXPECT_GT(mixed.r, 60) << mixed;
  EXPECT_LT(mixed.r, 200) << mixed;
}

TEST_F(ScreenshotTest, FlipMirrorsEachAxis) {
  struct Case {
    bool x, y;
    RGBA tl, tr, bl, br;
  };
  const Case cases[] = {{true, false, kGreen, kRed, kWhite, kBlue},
                        {false, true, kBlue, kWhite, kRed, kGreen},
                        {true, true, kWhite, kBlue, kGreen, kRed}};
  Sprite* sprite = addQuadrantSprite();
  // One sprite serves all cases, which works because each of them sets both flags, so no flip is
  // left over from the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("flipX ") + (c.x ? "on" : "off") + ", flipY " + (c.y ? "on" : "off"));
    sprite->setFlippedX(c.x);
    sprite->setFlippedY(c.y);
    frame();
    expectQuadrants(c.tl, c.tr, c.bl, c.br);
  }
}

// A turned frame must look exactly like the upright one. Its rect gives the upright size, 4 x 2,
// even though the atlas holds it as 2 x 4, and the renderer has to turn the texture coordinates
// back.
TEST_F(ScreenshotTest, FramesAndRotatedFramesShowTheSamePicture) {
  // Atlas 8 x 4: at (0, 0) a 4 x 2 picture, left half red and right half green; at (4, 0) the same picture stored
  // turned clockwise (2 wide, 4 high: red on top, green below).
  const Image atlas = test::makeImage(8, 4, [](int x, int y) {
    if (x < 4) return y < 2 ? (x < 2 ? kRed : kGreen) : kBlack;
    // Turned clockwise, the left half of the picture becomes the upper half.
    if (x < 6) return y < 2 ? kRed : kGreen;
    return kBlack;
  });
  Texture2D* texture = TextureCache::getInstance().addImage(atlas, "atlas");
  texture->setAliasTexParameters();
  struct Case {
    const char* name;
    Rect rect;
    bool rotated;
    bool flipX;
  };
  const Case cases[] = {{"plain", Rect(0, 0, 4, 2), false, false},
                        {"rotated", Rect(4, 0, 4, 2), true, false},
                        {"rotated flipped", Rect(4, 0, 4, 2), true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteFrame* spriteFrame = SpriteFrame::createWithTexture(texture, c.rect, c.rotated, Vec2(), c.rect.size);
    Sprite* sprite = Sprite::createWithSpriteFrame(spriteFrame);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(4, 2));
    sprite->setFlippedX(c.flipX);
    sprite->setPosition(64, 48);
    sprite->setScale(8.f);
    m_scene->addChild(sprite);
    frame();
    // The flip applies to the picture as seen, so it swaps left and right for the turned frame too
    // and not along the atlas's axes.
    const RGBA left = c.flipX ? kGreen : kRed;
    const RGBA right = c.flipX ? kRed : kGreen;
    // Scaled by 8, the sprite covers x 48 to 80 and y 40 to 56. The left half is sampled at two
    // heights because a frame not turned back would show red above green there.
    EXPECT_TRUE(test::near(pixel(52, 44), left)) << pixel(52, 44);
    EXPECT_TRUE(test::near(pixel(52, 52), left)) << pixel(52, 52);
    EXPECT_TRUE(test::near(pixel(76, 44), right)) << pixel(76, 44);
    EXPECT_TRUE(test::near(pixel(64, 60), kBlack)) << "drawn taller than the frame";
    sprite->removeFromParent();
  }
}

TEST_F(ScreenshotTest, TrimmedFrameSitsAtItsOffsetInsideTheOriginalSize) {
  Texture2D* texture = TextureCache::getInstance().addImage(quadrantImage(), "quadrants");
  // A 2 x 2 piece of a 6 x 6 picture whose centre lies 1 point right of and 1 point above the picture's centre.
  SpriteFrame* spriteFrame = SpriteFrame::createWithTexture(texture, Rect(0, 0, 2, 2), false, Vec2(1, 1), Size(6, 6));
  Sprite* sprite = Sprite::createWithSpriteFrame(spriteFrame);
  EXPECT_EQ(sprite->getContentSize(), Size(6, 6));
  // The piece is centred and then shifted by its offset: (6 - 2) / 2 + 1 = 3, and two points
  // further its right edge is at 5.
  EXPECT_EQ(sprite->getQuad().bl.x, 3.f);
  EXPECT_EQ(sprite->getQuad().bl.y, 3.f);
  EXPECT_EQ(sprite->getQuad().tr.x, 5.f);
  sprite->setFlippedX(true);
  // Flipping mirrors the piece inside the original size, so the offset changes its sign: (6 - 2) /
  // 2 - 1 = 1.
  EXPECT_EQ(sprite->getQuad().bl.x, 1.f);
  sprite->setPosition(64, 48);
  sprite->setScale(8.f);
  texture->setAliasTexParameters();
  m_scene->addChild(sprite);
  frame();
  // Content spans 40..88 x 24..72; the red piece covers content x 1..3 (48..64), y 3..5 (48..64).
  EXPECT_TRUE(test::near(pixel(56, 56), kRed)) << pixel(56, 56);
  EXPECT_TRUE(test::near(pixel(70, 56), kBlack)) << pixel(70, 56);
  EXPECT_TRUE(test::near(pixel(56, 44), kBlack)) << pixel(56, 44);

  // A plain texture afterwards drops the frame and its trim.
  sprite->setFlippedX(false);
  sprite->setTexture(texture);
  EXPECT_EQ(sprite->getSpriteFrame(), nullptr);
  EXPECT_EQ(sprite->getContentSize(), Size(4, 4));
  EXPECT_EQ(sprite->getQuad().bl.x, 0.f);
  EXPECT_EQ(sprite->getQuad().tr.y, 4.f);
  sprite->setContentSize(Size(8, 8));
  // The 4 x 4 picture is not stretched to the larger content but centred in it: (8 - 4) / 2 = 2.
  EXPECT_EQ(sprite->getQuad().bl.x, 2.f);
}

TEST_F(ScreenshotTest, GlobalZOrderDecidesBeforeLocalZ) {
  // Sprites made without a texture draw as plain squares in their own colour. At 40 wide and 20
  // apart, each overlaps its neighbour by 20 pixels, and the samples are taken in those strips.
  auto square = [this](const Color3B& color, int localZ, float globalZ, float x) {
    Sprite* sprite = Sprite::create();
    sprite->setTextureRect(Rect(0, 0, 40, 40));
    sprite->setColor(color);
    sprite->setPosition(x, 48);
    sprite->setGlobalZOrder(globalZ);
    m_scene->addChild(sprite, localZ);
    return sprite;
  };
  // Same global z: the higher local z is drawn later, on top.
  square(Color3B(255, 0, 0), 5, 0.f, 40);
  square(Color3B(0, 255, 0), 1, 0.f, 60);
  // A higher global z beats a higher local z.
  square(Color3B(0, 0, 255), -3, 2.f, 80);
  // Has the highest local z and is added last, yet its global z of 1 keeps it below the blue
  // square at 2.
  square(Color3B(255, 255, 255), 10, 1.f, 100);
  frame();
  EXPECT_TRUE(test::near(pixel(50, 48), kRed)) << pixel(50, 48);   // red over green
  EXPECT_TRUE(test::near(pixel(70, 48), kBlue)) << pixel(70, 48);  // blue over green
  EXPECT_TRUE(test::near(pixel(90, 48), kBlue)) << pixel(90, 48);  // blue (z 2) over white (z 1)
  EXPECT_TRUE(test::near(pixel(110, 48), kWhite)) << pixel(110, 48);
}

// Sprites that follow each other in draw order with the same texture, blend function and program
// must be drawn in one call. The call count is the number of changes of those states plus one.
TEST_F(ScreenshotTest, SpritesSharingTextureBlendAndProgramDrawInOneCall) {
  // The same picture under two keys gives two textures, and two textures cannot share a call.
  Texture2D* a = TextureCache::getInstance().addImage(quadrantImage(), "a");
  Texture2D* b = TextureCache::getInstance().addImage(quadrantImage(), "b");
  auto add = [this](Texture2D* texture) {
    Sprite* sprite = Sprite::createWithTexture(texture);
    m_scene->addChild(sprite);
    return sprite;
  };
  for (int i = 0; i < 5; ++i) add(a);
  frame();
  EXPECT_EQ(m_renderer->drawCallCount(), 1);
  EXPECT_EQ(m_renderer->quadCount(), 5);

  add(b);
  add(a);
  frame();
  // The order is five a, one b, one a. The last a cannot join the first five, since it must be
  // drawn above b.
  EXPECT_EQ(m_renderer->drawCallCount(), 3);

  // Sorting by global z brings the two b sprites together again.
  add(b)->setGlobalZOrder(1.f);
  // Child 5 is the first b, added after the five a sprites. With both b sprites at global z 1 the
  // order is six a, then two b.
  m_scene->getChildren()[5]->setGlobalZOrder(1.f);
  frame();
  EXPECT_EQ(m_renderer->drawCallCount(), 2);

  // The new sprite stays at global z 0, so it comes after the six a sprites and before the b pair.
  // Its blend function sets it apart from both.
  add(a)->setBlendFunc(BlendFunc::kAdditive);
  frame();
  EXPECT_EQ(m_renderer->drawCallCount(), 3);
}

// A quad takes four vertices, and 16-bit indices can address 65536 of them, which makes 16384
// quads. The 16395 quads here share one state and so would be a single call but for that limit.
TEST_F(ScreenshotTest, MoreQuadsThanOneIndexRangeSplitIntoSeveralDrawCalls) {
  constexpr int kCount = 16384 + 10;  // 16-bit indices reach 16384 quads per call
  for (int i = 0; i < kCount; ++i) {
    Sprite* sprite = Sprite::create();
    sprite->setTextureRect(Rect(0, 0, 1, 1));
    // Tiles a 64 x 64 block of single pixels, starting over after 4096 sprites. The half point
    // puts each square exactly on one pixel.
    sprite->setPosition(0.5f + float(i % 64), 0.5f + float(i / 64 % 64));
    m_scene->addChild(sprite);
  }
  // Falls into the second call and lies outside the tiled block, so a green pixel there proves
  // that the second range reads its own vertices.
  Sprite* last = Sprite::create();
  last->setTextureRect(Rect(0, 0, 10, 10));
  last->setColor(Color3B(0, 255, 0));
  last->setPosition(100, 80);
  m_scene->addChild(last);
  frame();
  EXPECT_EQ(m_renderer->quadCount(), kCount + 1);
  EXPECT_EQ(m_renderer->drawCallCount(), 2);
  EXPECT_TRUE(test::near(pixel(100, 80), kGreen)) << pixel(100, 80);
  EXPECT_TRUE(test::near(pixel(10, 10), kWhite)) << pixel(10, 10);
}

TEST_F(ScreenshotTest, ShaderUniformScalesTheColourAndReadsBack) {
  // The two varyings and u_texture are the names by which this source is linked to the renderer's
  // vertex stage and texture; brightness is the one name it adds.
  const char* brightness = R"(
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float brightness;
void main() {
  vec4 c = texture2D(u_texture, v_texCoord);
  gl_FragColor = vec4(c.rgb * brightness, c.a) * v_fragmentColor;
}
)";
  Sprite* sprite = addQuadrantSprite();
  GLProgramState* state = GLProgramState::createWithFragmentSource(brightness);
  ASSERT_NE(state, nullptr);
  state->setUniformFloat("brightness", 0.5f);
  sprite->setGLProgramState(state);
  EXPECT_EQ(sprite->getGLProgramState()->getUniformFloat("brightness"), 0.5f);
  frame();
  expectQuadrants(RGBA{128, 0, 0, 255}, RGBA{0, 128, 0, 255}, RGBA{0, 0, 128, 255}, RGBA{128, 128, 128, 255});

  // The state is changed after it was attached and drawn with once. The sprite is not told, so the
  // value has to be read again when drawing: 255 x 0.25 is 64.
  state->setUniformFloat("brightness", 0.25f);
  frame();
  EXPECT_TRUE(test::near(pixel(72, 40), RGBA{64, 64, 64, 255})) << pixel(72, 40);

  // Null puts the sprite back on the default program and does not leave it undrawn.
  sprite->setGLProgramState(nullptr);
  frame();
  expectQuadrants(kRed, kGreen, kBlue, kWhite);
  EXPECT_EQ(GLProgramState::createWithFragmentSource("void main() { not glsl }"), nullptr);
}

TEST_F(ScreenshotTest, CaptureScreenWritesThePictureAfterTheFrame) {
  test::TempDir dir;
  m_scene->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 64, 96));
  bool called = false;
  bool ok = false;
  std::string path;
  // The request is merely noted here; the callback runs during the next frame. It refers to the
  // local variables, so they must live until that frame is over.
  captureScreen(
      [&](bool success, const std::string& file) {
        called = true;
        ok = success;
        path = file;
      },
      dir.file("shot.png"));
  EXPECT_FALSE(called);
  frame();
  ASSERT_TRUE(called);
  ASSERT_TRUE(ok);
  Image shot;
  ASSERT_TRUE(shot.initWithImageFile(path));
  EXPECT_EQ(shot.getWidth(), kWidth);
  EXPECT_EQ(shot.getHeight(), kHeight);
  // The image counts y from the top, unlike the screen, but the layer is as high as the buffer and
  // the result is the same either way.
  EXPECT_TRUE(test::near(test::pixelOf(shot, 10, 10), kGreen));
  EXPECT_TRUE(test::near(test::pixelOf(shot, 100, 10), kBlack));

  bool failed = false;
  // The folder does not exist, so the file cannot be written. The callback must still be called,
  // with success false.
  captureScreen([&](bool success, const std::string&) { failed = !success; }, dir.file("no/such/folder/x.png"));
  frame();
  EXPECT_TRUE(failed);
}

// Clips its children to a rectangle with scissor commands inside a group, so the group sorts as one unit.
class ScissorNode : public Node {
 public:
  // init and autorelease follow the pattern of the engine's own nodes: the caller gets a pointer
  // it does not own, and the node lives on once a parent holds it.
  static ScissorNode* create(const Rect& clip) {
    auto* node = new ScissorNode();
    node->init();
    node->m_clip = clip;
    node->autorelease();
    return node;
  }
  // Queues the commands in the order in which they must run: group begin, scissor on, the
  // children, scissor off, group end. Nothing is drawn during this call. The renderer is given
  // addresses, which is why the commands are members and not local variables.
  void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override {
    // The node's global z goes to the group alone. The two scissor commands inside have z 0, the
    // same as the children, and so keep their places before and after them.
    m_begin = GroupBeginCommand(getGlobalZOrder());
    renderer->addCommand(&m_begin);
    const Rect clip = m_clip;
    const auto scissorOn = [clip](GLRenderer&) {
      glEnable(GL_SCISSOR_TEST);
      // glScissor takes buffer pixels from the bottom left. The rectangle is used without the
      // node's transform, which fits because the fixture draws one point a pixel.
      glScissor(int(clip.getMinX()), int(clip.getMinY()), int(clip.size.width), int(clip.size.height));
    };
    m_on.init(0.f, scissorOn, this);
    renderer->addCommand(&m_on);
    Node::visit(renderer, parentTransform, parentFlags);
    // Without this the scissor would stay on and clip whatever is drawn after the group.
    m_off.init(0.f, [](GLRenderer&) { glDisable(GL_SCISSOR_TEST); });
    renderer->addCommand(&m_off);
    renderer->addCommand(&m_end);
  }

 private:
  Rect m_clip;
  GroupBeginCommand m_begin;
  CustomCommand m_on;
  CustomCommand m_off;
  GroupEndCommand m_end;
};

TEST_F(ScreenshotTest, GroupsWithCustomCommandsSortAsOneUnitAndClip) {
  ScissorNode* clip = ScissorNode::create(Rect(20, 20, 40, 40));
  clip->setGlobalZOrder(5.f);
  // As large as the buffer, so that the clip alone sets its edges at 20 and 60.
  clip->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 128, 96));
  m_scene->addChild(clip);
  // Submitted later but with a lower global z: drawn before the group, so red covers it inside the clip.
  m_scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 128, 96));
  frame();
  EXPECT_TRUE(test::near(pixel(30, 30), kRed)) << pixel(30, 30);
  EXPECT_TRUE(test::near(pixel(70, 30), kBlue)) << pixel(70, 30);
  EXPECT_TRUE(test::near(pixel(30, 70), kBlue)) << pixel(30, 70);
  // One call for the blue layer and one for the red: custom commands are not counted as draw
  // calls.
  EXPECT_EQ(m_renderer->drawCallCount(), 2);
}

TEST_F(ScreenshotTest, ProjectionChangedByACustomCommandAppliesToLaterQuadsOnly) {
  // Doubles the scale for its children by changing the renderer's projection while drawing. Quads
  // queued before a custom command must be drawn before it runs, or they would get the projection
  // meant for later ones.
  struct Zoom : Node {
    CustomCommand in;
    CustomCommand out;
    Mat4 saved;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override {
      in.init(0.f, [this](GLRenderer& gl) {
        // Saved when the command runs and not in visit, because only then is the projection in
        // force the one to return to.
        saved = gl.getProjection();
        gl.setOrthographic(64, 48);  // two pixels a point
      });
      renderer->addCommand(&in);
      Node::visit(renderer, parentTransform, parentFlags);
      out.init(0.f, [this](GLRenderer& gl) { gl.setProjection(saved); });
      renderer->addCommand(&out);
    }
  };
  auto* zoom = new Zoom();
  zoom->init();
  zoom->autorelease();
  zoom->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 10, 10));
  m_scene->addChild(zoom);
  LayerColor* after = LayerColor::create(Color4B(0, 0, 255, 255), 10, 10);
  after->setPosition(100, 0);
  m_scene->addChild(after);
  frame();
  // At two pixels a point the 10-point layer reaches pixel 20; without the zoom it would end at 10
  // and leave this one black.
  EXPECT_TRUE(test::near(pixel(15, 15), kRed)) << pixel(15, 15);
  // With the zoom still on, x 100 would land on column 200, outside the buffer.
  EXPECT_TRUE(test::near(pixel(105, 5), kBlue)) << "restored for the later quads";
  EXPECT_TRUE(test::near(pixel(115, 5), kBlack));
  zoom->removeFromParent();
  frame();
  // With the node gone nothing covers this pixel, and the renderer must be back on the director's
  // projection.
  EXPECT_TRUE(test::near(pixel(15, 15), kBlack)) << pixel(15, 15);
  EXPECT_TRUE(m_renderer->followsDirector());
}

TEST_F(ScreenshotTest, TranslucentPicturesBlendOverWhatIsBelow) {
  test::TempDir dir;
  const Image halfWhite = test::makeImage(2, 2, [](int, int) { return RGBA{255, 255, 255, 128}; });
  ASSERT_TRUE(halfWhite.saveToFile(dir.file("half.png")));
  m_scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 128, 96));
  Sprite* sprite = Sprite::create(dir.file("half.png"));  // PNG loads premultiplied
  ASSERT_TRUE(sprite->getTexture()->hasPremultipliedAlpha());
  EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::kAlphaPremultiplied);
  sprite->setPosition(64, 48);
  sprite->setScale(10.f);
  m_scene->addChild(sprite);
  frame();
  // White premultiplied at half alpha is 128 in every channel. Over blue it adds to 255 x 127/255
  // = 127, which gives 128, 128, 255.
  EXPECT_TRUE(test::near(pixel(64, 48), RGBA{128, 128, 255, 255})) << pixel(64, 48);
  // Premultiplied blending adds the sprite's colour unweighted, so opacity has to scale the colour
  // along with the alpha. Scaling alpha alone would leave white added on top of the blue.
  sprite->setOpacity(0);
  frame();
  EXPECT_TRUE(test::near(pixel(64, 48), kBlue)) << pixel(64, 48);
  // The director's solid rectangles (transition overlays) go through the same path.
  m_renderer->beginFrame();
  // Moved by (10, 10), the rectangle covers pixels 10 to 30.
  m_renderer->drawSolidRect(Mat4::translation(10, 10), Rect(0, 0, 20, 20), Color4F(0.f, 1.f, 0.f, 1.f));
  m_renderer->flush();  // drawn now, before the frame ends
  EXPECT_TRUE(test::near(pixel(15, 15), kGreen)) << pixel(15, 15);
  m_renderer->endFrame();
  EXPECT_EQ(m_renderer->quadCount(), 0);
  // The blue layer of the earlier frame is gone here, so beginFrame must have cleared the buffer.
  EXPECT_TRUE(test::near(pixel(40, 40), kBlack)) << pixel(40, 40);
}

TEST_F(ScreenshotTest, WithoutAGLContextNodesProgramsAndTexturesStillWork) {
  // Logic tests run on the null renderer with no GL context: everything builds, uniforms read back.
  Director::getInstance().setRenderer(nullptr);
  // The GL renderer was replaced while its context was still current. From here on m_renderer no
  // longer points to the director's renderer, so the draw calls are asked of the director below.
  EGLDisplay display = eglGetCurrentDisplay();
  ASSERT_TRUE(eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT));
  Texture2D* texture = Texture2D::createWithImage(quadrantImage());
  ASSERT_NE(texture, nullptr);
  // Name 0 means that no GL texture was made; the size still comes from the image.
  EXPECT_EQ(texture->getName(), 0u);
  EXPECT_EQ(texture->getContentSize(), Size(4, 4));
  GLProgramState* state = GLProgramState::createWithFragmentSource("uniform float lightly; void main() {}");
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->getGLProgram()->getProgram(), 0u);
  // The source declares none of these three uniforms. The state keeps values by name, with size as
  // the number of components, so they can be read back without a compiled program.
  state->setUniformVec2("resolution", Vec2(64, 32));
  state->setUniformVec3("depth", Vec3(1, 2, 3));
  state->setUniformVec4("u_outlineColor", 0.1f, 0.2f, 0.3f, 1.f);
  ASSERT_NE(state->getUniformValue("resolution"), nullptr);
  EXPECT_EQ(state->getUniformValue("resolution")->size, 2);
  EXPECT_EQ(state->getUniformValue("resolution")->v[1], 32.f);
  EXPECT_EQ(state->getUniformValue("depth")->v[2], 3.f);
  EXPECT_EQ(state->getUniformValue("u_outlineColor")->size, 4);
  EXPECT_EQ(state->getUniformValue("missing"), nullptr);
  // An unknown name gives the caller's fallback value.
  EXPECT_EQ(state->getUniformFloat("missing", -1.f), -1.f);
  Sprite* sprite = Sprite::createWithTexture(texture);
  sprite->setGLProgramState(state);
  m_scene->addChild(sprite);
  frame();
  EXPECT_EQ(Director::getInstance().getRenderer()->drawCallCount(), 0);
  ASSERT_NE(test::glContext(), nullptr);  // current again for the next tests
}

}  // namespace
}  // namespace brio

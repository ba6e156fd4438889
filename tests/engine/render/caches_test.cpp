/*
 * Turns sprite sheets into named frames and checks what the frame, texture and animation caches
 * hold, share and drop. Sheets come by two routes: writeSheet serialises one to a temporary folder
 * for loading by path, while oneFrameSheet builds one in memory, handed over together with a
 * texture. Frames are then looked up by name, and their texture is compared with the one
 * TextureCache holds under the full path. The caches are singletons emptied by the base fixture
 * after a test, so entries carry over between the steps of one test but not into the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/file_utils.h"
#include "engine/core/plist.h"
#include "engine/render/animation_cache.h"
#include "engine/render/layer_color.h"
#include "engine/render/sprite.h"
#include "render_fixture.h"
#include "support/log_capture.h"
#include "support/pvr_ccz.h"

namespace brio {
namespace {

using test::RGBA;

Value text(const char* s) { return Value(s); }

// One frame entry of the given sheet format: a 4 x 2 rect at (2, 1), rotated when asked, trimmed from 6 x 4 with
// offset (1, -1).
ValueMap frameEntry(int format, bool rotated) {
  ValueMap f;
  switch (format) {
    // Format 0 gives every number a key of its own and has no rotation key here, so the rotated
    // argument has no effect.
    case 0:
      f["x"] = Value(2);
      f["y"] = Value(1);
      f["width"] = Value(4);
      f["height"] = Value(2);
      f["offsetX"] = Value(1.f);
      f["offsetY"] = Value(-1.f);
      f["originalWidth"] = Value(6);
      // The format test expects an original size of 6 x 4 from this entry, so the loader has to
      // drop the sign.
      f["originalHeight"] = Value(-4);  // some tools write negative heights
      break;
    case 1:
    case 2:
      f["frame"] = text("{{2,1},{4,2}}");
      f["offset"] = text("{1,-1}");
      f["sourceSize"] = text("{6,4}");
      // A format 1 entry ignores the rotated argument; a caller that wants a turned frame must ask
      // for format 2 or 3.
      if (format == 2) f["rotated"] = Value(rotated);
      break;
    // Any other number gets the format 3 layout. BadSheetsAddNothing relies on this: its format 7
    // sheet has well-formed frames, and just the number in the metadata is unknown.
    default:
      f["textureRect"] = text("{{2,1},{4,2}}");
      f["spriteOffset"] = text("{1,-1}");
      f["spriteSourceSize"] = text("{6,4}");
      f["spriteSize"] = text("{4,2}");
      f["textureRotated"] = Value(rotated);
      // writeSheet builds both of its frames through this function, so a.png and b.png carry the
      // same alias. The tests therefore ask whether the alias resolves, not which frame it gives.
      f["aliases"] = Value(ValueVector{Value("alias_of_a")});
      break;
  }
  return f;
}

// Writes a sheet with the frames a.png and b.png and returns its full path. The rotated argument
// reaches a.png alone; b.png is upright in every sheet. An empty textureName leaves the texture
// key out, which makes the loader derive the name from the plist. A failed write is recorded as a
// test failure, but the path is still returned.
std::string writeSheet(const test::TempDir& dir, const std::string& name, int format, bool rotated,
                       const std::string& textureName) {
  ValueMap frames;
  frames["a.png"] = Value(frameEntry(format, rotated));
  frames["b.png"] = Value(frameEntry(format, false));
  ValueMap metadata;
  metadata["format"] = Value(format);
  if (!textureName.empty()) metadata["textureFileName"] = Value(textureName);
  ValueMap sheet;
  sheet["frames"] = Value(frames);
  sheet["metadata"] = Value(metadata);
  const std::string path = dir.file(name);
  EXPECT_TRUE(FileUtils::getInstance().writeStringToFile(plist::writeValueMap(sheet), path));
  return path;
}

// Adds a temporary folder with an opaque white 8 x 8 sheet.png to the render fixture. The size
// leaves room for the test frame at (2, 1) both ways: upright it is 4 x 2 and ends at (6, 3),
// turned it takes 2 x 4 and ends at (4, 5).
class SpriteFrameCacheTest : public test::RenderTest {
 protected:
  void SetUp() override {
    test::RenderTest::SetUp();
    const Image atlas = test::makeImage(8, 8, [](int, int) { return RGBA{255, 255, 255, 255}; });
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
    // texture.
    ASSERT_TRUE(atlas.saveToFile(m_dir.file("sheet.png")));
  }
  test::TempDir m_dir;
};

// All formats must yield the same frame from their different spellings. The rect expected of a
// turned frame is still 4 x 2: getRect reports the upright size, and the turn is told by isRotated
// alone.
TEST_F(SpriteFrameCacheTest, EverySheetFormatGivesRectOffsetSizeAndRotation) {
  struct Case {
    int format;
    bool rotated;
  };
  // Formats 0 and 1 appear unrotated only, because frameEntry writes no rotation key for them.
  const Case cases[] = {{0, false}, {1, false}, {2, true}, {3, true}, {3, false}};
  auto& cache = SpriteFrameCache::getInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE("format " + std::to_string(c.format));
    const std::string plist = writeSheet(m_dir, "sheet.plist", c.format, c.rotated, "sheet.png");
    ASSERT_TRUE(cache.addSpriteFramesWithFile(plist));
    SpriteFrame* frame = cache.getSpriteFrameByName("a.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRect(), Rect(2, 1, 4, 2));
    EXPECT_EQ(frame->getOffset(), Vec2(1, -1));
    EXPECT_EQ(frame->getOriginalSize(), Size(6, 4));
    EXPECT_EQ(frame->isRotated(), c.rotated);
    // The sheet names its texture as plain "sheet.png"; the loader has to resolve that against the
    // plist's folder, and the full path is the key in the texture cache.
    EXPECT_EQ(frame->getTexture(), TextureCache::getInstance().getTextureForKey(m_dir.file("sheet.png")));
    EXPECT_EQ(cache.getSpriteFrameByName("alias_of_a") != nullptr, c.format == 3);
    Sprite* sprite = Sprite::createWithSpriteFrameName("a.png");
    ASSERT_NE(sprite, nullptr);
    // The sprite takes the untrimmed 6 x 4, not the 4 x 2 of the stored rect.
    EXPECT_EQ(sprite->getContentSize(), Size(6, 4));
    EXPECT_TRUE(sprite->isTextureRectRotated() == c.rotated);
    // The next case writes to the same path, so removal must forget the file as well as its
    // frames. If the path still counted as loaded, the next format might not be read at all.
    cache.removeSpriteFramesFromFile(plist);
    EXPECT_EQ(cache.getSpriteFrameByName("a.png"), nullptr);
    EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded(plist));
  }
}

TEST_F(SpriteFrameCacheTest, TextureDefaultsToThePlistNameAndRemovalKeepsOtherSheets) {
  auto& cache = SpriteFrameCache::getInstance();
  // No textureFileName: "sheet.png" next to "sheet.plist".
  const std::string first = writeSheet(m_dir, "sheet.plist", 2, false, "");
  ASSERT_TRUE(cache.addSpriteFramesWithFile(first));
  EXPECT_TRUE(cache.isSpriteFramesWithFileLoaded(first));
  ASSERT_NE(cache.getSpriteFrameByName("b.png"), nullptr);

  // A second sheet redefines b.png: removing the first sheet leaves the second's b.png.
  ASSERT_TRUE(FileUtils::getInstance().renameFile(m_dir.file("sheet.png"), m_dir.file("other.png")));
  // Both sheets define a.png and b.png. The first sheet's texture was loaded before the file was
  // renamed, so the two sheets now have different textures, which tells their frames apart.
  const std::string second = writeSheet(m_dir, "second.plist", 1, false, "other.png");
  ASSERT_TRUE(cache.addSpriteFramesWithFile(second));
  // Both names have passed to the second sheet by now, so there is nothing of the first left to
  // take away. A removal that went by the names listed in the first plist would wipe the second
  // sheet's frames.
  cache.removeSpriteFramesFromFile(first);
  EXPECT_EQ(cache.getSpriteFrameByName("a.png") != nullptr, true) << "a.png also came from the second sheet";
  ASSERT_NE(cache.getSpriteFrameByName("b.png"), nullptr);
  EXPECT_EQ(cache.getSpriteFrameByName("b.png")->getTexture(),
            TextureCache::getInstance().getTextureForKey(m_dir.file("other.png")));
  EXPECT_EQ(cache.getSpriteFrameNames(), (std::vector<std::string>{"a.png", "b.png"}));

  // A frame removed by name and added back by hand no longer belongs to the second sheet.
  Texture2D* other = cache.getSpriteFrameByName("b.png")->getTexture();
  SpriteFrame* own = SpriteFrame::createWithTexture(other, Rect(0, 0, 1, 1));
  // The removal by name ends the second sheet's claim on b.png. The frame added next stands on its
  // own, so removing the second sheet takes a.png and leaves b.png.
  cache.removeSpriteFrameByName("b.png");
  cache.addSpriteFrame(own, "b.png");
  cache.removeSpriteFramesFromFile(second);
  EXPECT_EQ(cache.getSpriteFrameByName("b.png"), own);
  EXPECT_EQ(cache.getSpriteFrameByName("a.png"), nullptr);
}

// The texture is found through the plist and unpacked from its compressed container. Its cache key
// is the path of the .pvr.ccz file itself, and its size is that of the picture inside.
TEST_F(SpriteFrameCacheTest, SheetOverACompressedPvrTexture) {
  m_dir.write("sheet.pvr.ccz", kri_test::opaqueWhitePvrCcz(8, 8));
  const std::string plist = writeSheet(m_dir, "sheet.plist", 3, true, "sheet.pvr.ccz");
  auto& cache = SpriteFrameCache::getInstance();
  ASSERT_TRUE(cache.addSpriteFramesWithFile(plist));
  Texture2D* texture = TextureCache::getInstance().getTextureForKey(m_dir.file("sheet.pvr.ccz"));
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getContentSize(), Size(8, 8));
  EXPECT_EQ(cache.getSpriteFrameByName("a.png")->getTexture(), texture);
}

// Four failures in turn: a texture that does not exist, an unknown format, XML cut short, and no
// plist at all. The checks at the end cover them together, so a frame left behind by any of the
// loads would show up.
TEST_F(SpriteFrameCacheTest, BadSheetsAddNothing) {
  auto& cache = SpriteFrameCache::getInstance();
  const std::string missingTexture = writeSheet(m_dir, "lost.plist", 2, false, "nowhere.png");
  EXPECT_FALSE(cache.addSpriteFramesWithFile(missingTexture));
  const std::string badFormat = writeSheet(m_dir, "bad.plist", 7, false, "sheet.png");
  EXPECT_FALSE(cache.addSpriteFramesWithFile(badFormat));
  ASSERT_TRUE(FileUtils::getInstance().writeStringToFile("<plist><dict><key>", m_dir.file("broken.plist")));
  EXPECT_FALSE(cache.addSpriteFramesWithFile(m_dir.file("broken.plist")));
  EXPECT_FALSE(cache.addSpriteFramesWithFile(m_dir.file("absent.plist")));
  EXPECT_TRUE(cache.getSpriteFrameNames().empty());
  EXPECT_EQ(Sprite::createWithSpriteFrameName("a.png"), nullptr);
}

// A sheet of one frame "f.png" with the given entries; `format` goes into the metadata unless it is none.
ValueMap oneFrameSheet(const ValueMap& frame, const Value& format) {
  ValueMap frames;
  frames["f.png"] = Value(frame);
  ValueMap sheet;
  sheet["frames"] = Value(frames);
  if (!format.isNull()) {
    ValueMap metadata;
    metadata["format"] = format;
    sheet["metadata"] = Value(metadata);
  }
  return sheet;
}

// With textureRotated set, a 2 x 4 texture rectangle must come out as the upright 4 x 2, whether
// spriteSize says so or the sides have to be swapped. The unturned case guards against swapping
// when nothing is turned.
TEST_F(SpriteFrameCacheTest, RotatedFormat3FrameTakesItsSpriteSize) {
  // A 4 x 2 sprite stored turned at (2, 1): its texture rectangle is 2 x 4.
  struct Case {
    const char* name;
    const char* textureRect;
    const char* spriteSize;  // null: not given
    bool rotated;
  };
  const Case cases[] = {
      {"turned, with its sprite size", "{{2,1},{2,4}}", "{4,2}", true},
      {"turned, without its sprite size", "{{2,1},{2,4}}", nullptr, true},
      {"not turned", "{{2,1},{4,2}}", nullptr, false},
  };
  Texture2D* texture = TextureCache::getInstance().addImage(m_dir.file("sheet.png"));
  ASSERT_NE(texture, nullptr);
  auto& cache = SpriteFrameCache::getInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ValueMap frame;
    frame["textureRect"] = text(c.textureRect);
    if (c.spriteSize) frame["spriteSize"] = text(c.spriteSize);
    frame["spriteSourceSize"] = text("{4,2}");
    frame["textureRotated"] = Value(c.rotated);
    // No removal happens between the cases, so every load has to replace the f.png of the one
    // before. The last case shows it: isRotated must go from true back to false.
    ASSERT_TRUE(cache.addSpriteFramesWithDictionary(oneFrameSheet(frame, Value(3)), texture, "sheet"));
    const SpriteFrame* loaded = cache.getSpriteFrameByName("f.png");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getRect(), Rect(2, 1, 4, 2));
    EXPECT_EQ(loaded->isRotated(), c.rotated);
  }
}

// Every malformed sheet must be refused as a whole, with one log report that names the sheet and
// the reason.
TEST_F(SpriteFrameCacheTest, MalformedSheetsAreReportedAndAddNothing) {
  ValueMap good;
  good["frame"] = text("{{2,1},{4,2}}");
  // Takes the frame by value and changes the copy, so good stays intact for the cases that follow.
  const auto with = [](ValueMap frame, const char* key, Value value) {
    frame[key] = std::move(value);
    return frame;
  };
  ValueMap notAMap = oneFrameSheet(good, Value(2));
  notAMap["frames"] = text("f.png");
  ValueMap noFrames;
  ValueMap frameNotAMap = oneFrameSheet(good, Value(2));
  // The sheet keeps its valid f.png beside the broken g.png. Since the list of names must be empty
  // afterwards, one bad frame has to keep the good ones out too.
  frameNotAMap["frames"].asValueMap()["g.png"] = text("{{0,0},{1,1}}");
  struct Case {
    const char* name;
    ValueMap sheet;
    const char* reason;
  };
  const Case cases[] = {
      {"format in words", oneFrameSheet(good, text("three")), "unknown sheet format \"three\""},
      {"format 7", oneFrameSheet(good, Value(7)), "unknown sheet format \"7\""},
      {"frames not a map", notAMap, "\"frames\" is not a map"},
      {"no frames", noFrames, "\"frames\" is not a map"},
      {"a frame not a map", frameNotAMap, "frame \"g.png\" is not a map"},
      {"rectangle of three numbers", oneFrameSheet(with(good, "frame", text("{{2,1},{4}}")), Value(2)),
       "\"frame\" is not a rectangle"},
      {"rectangle in words", oneFrameSheet(with(good, "frame", text("{{a,b},{c,d}}")), Value(1)),
       "\"frame\" is not a rectangle"},
      {"offset in words", oneFrameSheet(with(good, "offset", text("{left,up}")), Value(2)), "\"offset\" is not a pair"},
      {"no texture rectangle", oneFrameSheet(good, Value(3)), "\"textureRect\" is not a rectangle"},
      {"number in words", oneFrameSheet(with(ValueMap(), "x", text("left")), Value(0)), "\"x\" is not a number"},
  };
  Texture2D* texture = TextureCache::getInstance().addImage(m_dir.file("sheet.png"));
  ASSERT_NE(texture, nullptr);
  auto& cache = SpriteFrameCache::getInstance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so that the count of one below refers to this load alone.
    const kri_test::LogCapture log;
    EXPECT_FALSE(cache.addSpriteFramesWithDictionary(c.sheet, texture, "bad.plist"));
    EXPECT_EQ(log.count({"sprite sheet \"bad.plist\" refused", c.reason}), 1)
        << (log.lines().empty() ? "" : log.lines()[0]);
    EXPECT_TRUE(cache.getSpriteFrameNames().empty());
    EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded("bad.plist"));
  }
  // Blanks inside a rectangle, and a format written as text, are well formed.
  const ValueMap legal = oneFrameSheet(with(good, "frame", text(" { { 2 , 1 } , { 4 , 2 } } ")), text("2"));
  // The blanks and the text "2" give the same rect as the compact form, which shows that the
  // refusals above are not mere strictness about spelling.
  ASSERT_TRUE(cache.addSpriteFramesWithDictionary(legal, texture, "legal.plist"));
  EXPECT_EQ(cache.getSpriteFrameByName("f.png")->getRect(), Rect(2, 1, 4, 2));
}

TEST_F(SpriteFrameCacheTest, IntensityAndAlphaPvrTexturesDraw) {
  struct Case {
    std::uint32_t format;
    // 0xaa is 170. As intensity it gives opaque grey 170. As alpha it gives black at 170/255 =
    // 2/3, which leaves 255 x 1/3 = 85 of the white. Straight blending weights the alpha channel
    // by itself as well: 2/3 x 2/3 + 1/3 = 7/9, and 7/9 of 255 is 198.
    RGBA drawn;  // over white
  };
  // Every texel 0xaa: opaque grey, or black two thirds opaque.
  const Case cases[] = {{0x16, {170, 170, 170, 255}}, {0x1B, {85, 85, 85, 198}}};  // straight: frame alpha 7/9
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    m_scene->removeAllChildren();
    // Both cases write to the same path, and the texture cache shares by path. Without this the
    // second case would draw the texture of the first.
    TextureCache::getInstance().removeAllTextures();
    m_scene->addChild(LayerColor::create(Color4B(255, 255, 255, 255)));
    // One byte a texel: 4 x 4 takes 16 bytes.
    m_dir.write("one.pvr", kri_test::pvrV2(4, 4, c.format, std::string(16, '\xaa')));
    Sprite* sprite = Sprite::create(m_dir.file("one.pvr"));
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(Vec2(64, 48));
    sprite->setScale(4.f);
    m_scene->addChild(sprite);
    frame();
    expectPixel(64, 48, c.drawn);
  }
}

// Follows the reference count of one texture through the cache, the autorelease pool and a sprite.
TEST_F(SpriteFrameCacheTest, TextureCacheSharesByPathAndCountsReferences) {
  auto& textures = TextureCache::getInstance();
  Texture2D* texture = textures.addImage(m_dir.file("sheet.png"));
  ASSERT_NE(texture, nullptr);
  EXPECT_NE(texture->getName(), 0u);
  EXPECT_EQ(textures.addImage(m_dir.file("sheet.png")), texture);
  EXPECT_EQ(texture->getReferenceCount(), 2u);  // the cache and the autorelease pool
  textures.addImage(test::makeImage(1, 1, [](int, int) { return RGBA{1, 2, 3, 4}; }), "made");
  EXPECT_EQ(textures.getAllKeys(), (std::vector<std::string>{m_dir.file("sheet.png"), "made"}));

  Sprite* holder = Sprite::createWithTexture(texture);
  // Without this reference the sprite would go when the pool drains in frame(), and its hold on
  // the texture with it.
  holder->retain();
  frame();  // drains the pool
  // After the drain the cache alone holds "made", so it is dropped; the sprite still holds the
  // sheet texture, so that one stays.
  textures.removeUnusedTextures();
  EXPECT_EQ(textures.getAllKeys(), (std::vector<std::string>{m_dir.file("sheet.png")}));
  // Gives up the cache's reference and the key, not the texture itself: the sprite's reference
  // keeps it alive.
  textures.removeTextureForKey(m_dir.file("sheet.png"));
  EXPECT_EQ(textures.getTextureForKey(m_dir.file("sheet.png")), nullptr);
  EXPECT_EQ(holder->getTexture()->getReferenceCount(), 1u);  // still alive, held by the sprite
  // The sprite held the last reference, so texture must not be used after this line.
  holder->release();
  EXPECT_EQ(textures.addImage(m_dir.file("nothing.png")), nullptr);
}

// The null entry in the middle of the list is skipped, which leaves two frames. The duration is 2
// x 0.1 s = 0.2 s for one pass; the three loops are not multiplied in.
TEST_F(SpriteFrameCacheTest, AnimationCacheKeepsAndReplacesByName) {
  Texture2D* texture = TextureCache::getInstance().addImage(m_dir.file("sheet.png"));
  Animation* walk = Animation::createWithSpriteFrames(
      {SpriteFrame::createWithTexture(texture, Rect(0, 0, 2, 2)), nullptr,
       SpriteFrame::createWithTexture(texture, Rect(2, 0, 2, 2))},
      0.1f, 3);
  EXPECT_EQ(walk->getFrames().size(), 2u);
  EXPECT_FLOAT_EQ(walk->getDuration(), 0.2f);
  auto& cache = AnimationCache::getInstance();
  cache.addAnimation(walk, "walk");
  EXPECT_EQ(cache.getAnimation("walk"), walk);
  Animation* copy = walk->clone();
  EXPECT_NE(copy, walk);
  // A clone is a new animation over the same sprite frames, which are shared rather than copied.
  EXPECT_EQ(copy->getFrames()[1]->getSpriteFrame(), walk->getFrames()[1]->getSpriteFrame());
  EXPECT_EQ(copy->getLoops(), 3u);
  // Adding under a name already taken replaces the entry.
  cache.addAnimation(copy, "walk");
  EXPECT_EQ(cache.getAnimation("walk"), copy);
  cache.removeAnimation("walk");
  EXPECT_EQ(cache.getAnimation("walk"), nullptr);
}

}  // namespace
}  // namespace brio

// Texture and sprite-sheet cache operations of GameUtils on sheets written by the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/file_utils.h"
#include "engine/core/plist.h"
#include "engine/render/render_fixture.h"
#include "framework/util/GameUtils.h"
#include "support/file_utils_scope.h"
#include "support/pvr_ccz.h"

namespace {

using brio::FileUtils;
using brio::SpriteFrameCache;
using brio::TextureCache;
using brio::Value;
using brio::ValueMap;

// A sheet of two 4 x 4 frames, "<prefix>_a" and "<prefix>_b", over the texture textureName (next to the plist).
void writeSheet(const std::string& path, const std::string& prefix, const std::string& textureName) {
  ValueMap frames;
  for (const char* suffix : {"_a", "_b"}) {
    ValueMap frame;
    // The two frames are opposite quarters of the 8 x 8 pictures the tests use, so both lie inside
    // the texture.
    frame["frame"] = Value(std::string(suffix) == "_a" ? "{{0,0},{4,4}}" : "{{4,4},{4,4}}");
    frame["offset"] = Value("{0,0}");
    frame["sourceSize"] = Value("{4,4}");
    frames[prefix + suffix] = Value(frame);
  }
  ValueMap metadata;
  metadata["format"] = Value(1);
  metadata["textureFileName"] = Value(textureName);
  ValueMap sheet;
  sheet["frames"] = Value(frames);
  sheet["metadata"] = Value(metadata);
  // ASSERT_TRUE requires a function returning void, and a failure leaves only this helper: the
  // failure is recorded but the caller continues.
  ASSERT_TRUE(FileUtils::getInstance().writeStringToFile(brio::plist::writeValueMap(sheet), path));
}

class TextureCacheTest : public brio::test::RenderTest {
 protected:
  // Files are only written here, not loaded, so each test starts with its sheet on disk and
  // decides itself what enters the caches.
  void SetUp() override {
    brio::test::RenderTest::SetUp();
    const brio::Image white = brio::test::makeImage(8, 8, [](int, int) { return brio::test::colors::kWhite; });
    ASSERT_TRUE(white.saveToFile(dir.file("sheet.png")));
    ASSERT_TRUE(white.saveToFile(dir.file("other.png")));
    writeSheet(dir.file("sheet.plist"), "png", "sheet.png");
  }

  static bool hasFrame(const std::string& name) {
    return SpriteFrameCache::getInstance().getSpriteFrameByName(name) != nullptr;
  }
  static brio::Texture2D* texture(const std::string& key) { return TextureCache::getInstance().getTextureForKey(key); }

  // Members are destroyed in reverse order of declaration, so fileUtils has to stay declared
  // before dir.
  const kri_test::FileUtilsScope fileUtils;  // puts the search paths back after the folder goes
  const brio::test::TempDir dir;
};

TEST_F(TextureCacheTest, ImageAndSheetAreAddedAndRemovedTogether) {
  GameUtils::addImageToTextureCache(dir.file("sheet.plist"), dir.file("sheet.png"));
  ASSERT_NE(texture(dir.file("sheet.png")), nullptr);
  ASSERT_TRUE(hasFrame("png_a"));
  // Comparing pointers shows that the frames use the very texture cached under the image's key and
  // not a second copy of the picture.
  EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameByName("png_b")->getTexture(),
            texture(dir.file("sheet.png")));

  GameUtils::removeImageFromeTextureCache(dir.file("sheet.plist"), dir.file("sheet.png"));
  EXPECT_FALSE(hasFrame("png_a"));
  EXPECT_FALSE(hasFrame("png_b"));
  EXPECT_EQ(texture(dir.file("sheet.png")), nullptr);
}

TEST_F(TextureCacheTest, ImageThatDoesNotLoadRegistersNoFrames) {
  // The sheet names a texture that does load: only the image asked for decides.
  const std::string broken = dir.file("broken.png");
  ASSERT_TRUE(FileUtils::getInstance().writeStringToFile("not a picture", broken));
  // Two different failures are covered: a file that does not exist, and one that exists but cannot
  // be decoded.
  for (const std::string& image : {dir.file("missing.png"), broken}) {
    GameUtils::addImageToTextureCache(dir.file("sheet.plist"), image);
    EXPECT_FALSE(hasFrame("png_a")) << image;
    EXPECT_EQ(texture(image), nullptr) << image;
  }
  // The sheet's own sheet.png must not have been loaded on the side either, so the cache has to be
  // completely empty.
  EXPECT_TRUE(TextureCache::getInstance().getAllKeys().empty());
}

TEST_F(TextureCacheTest, PvrGroupsLoadAndUnloadByBaseNameThroughTheSearchPaths) {
  for (const std::string name : {"one", "two"}) {
    // Each base name stands for a pair of files, the texture with .pvr.ccz and the sheet with
    // .plist, so both must be written under the same name.
    dir.write(name + ".pvr.ccz", kri_test::opaqueWhitePvrCcz(8, 8));
    writeSheet(dir.file(name + ".plist"), name, name + ".pvr.ccz");
  }
  // The group calls get bare names without a folder, so the folder must be on the search path
  // before they run.
  GameUtils::insertSearchPathToTop(dir.path());
  GameUtils::addPVRGroupToTextureCache({"one", "two"});
  for (const char* frame : {"one_a", "one_b", "two_a", "two_b"}) EXPECT_TRUE(hasFrame(frame)) << frame;
  ASSERT_NE(texture(dir.file("one.pvr.ccz")), nullptr);
  EXPECT_EQ(texture(dir.file("one.pvr.ccz"))->getContentSize(), brio::Size(8, 8));
  // This texture is looked up by its bare name and the one above by full path, so the cache has to
  // resolve both forms to the same entry.
  EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameByName("two_a")->getTexture(), texture("two.pvr.ccz"));

  GameUtils::removePVRGroupFromTextureCache({"one"});
  EXPECT_FALSE(hasFrame("one_a"));
  EXPECT_EQ(texture(dir.file("one.pvr.ccz")), nullptr);
  // The group "two" was not in the list, so its frames must survive the removal of "one".
  EXPECT_TRUE(hasFrame("two_a"));
  GameUtils::removePVRFromTextureCache("two");
  EXPECT_FALSE(hasFrame("two_b"));
  EXPECT_TRUE(TextureCache::getInstance().getAllKeys().empty());

  GameUtils::addPVRToTextureCache("absent");  // neither file exists: nothing, no crash
  EXPECT_TRUE(TextureCache::getInstance().getAllKeys().empty());
}

TEST_F(TextureCacheTest, TexturesAreRemovedByAnyPartOfTheirKey) {
  dir.write("atlas.pvr.ccz", kri_test::opaqueWhitePvrCcz(8, 8));
  auto& cache = TextureCache::getInstance();
  ASSERT_NE(cache.addImage(dir.file("sheet.png")), nullptr);
  ASSERT_NE(cache.addImage(dir.file("other.png")), nullptr);
  ASSERT_NE(cache.addImage(dir.file("atlas.pvr.ccz")), nullptr);
  // This key is no file path and has no extension, so it shows that removing PNG textures goes by
  // the key and leaves pictures made in memory alone.
  const brio::Image small = brio::test::makeImage(2, 2, [](int, int) { return brio::test::RGBA{0, 0, 0, 255}; });
  ASSERT_NE(cache.addImage(small, "made_in_memory"), nullptr);

  GameUtils::removeAllTexturesWithPartKey("other");
  // The list is expected in key order and not in the order of adding: atlas was added after sheet
  // but stands first.
  EXPECT_EQ(cache.getAllKeys(),
            (std::vector<std::string>{dir.file("atlas.pvr.ccz"), dir.file("sheet.png"), "made_in_memory"}));
  GameUtils::removeAllPngTexturesCache();
  EXPECT_EQ(cache.getAllKeys(), (std::vector<std::string>{dir.file("atlas.pvr.ccz"), "made_in_memory"}));
  GameUtils::removeAllTexturesWithPartKey("no such part");
  EXPECT_EQ(cache.getAllKeys().size(), 2u);
}

TEST_F(TextureCacheTest, InsertedSearchPathComesFirstEvenWhenAlreadyListed) {
  const brio::test::TempDir other;
  const brio::Image wide = brio::test::makeImage(6, 2, [](int, int) { return brio::test::RGBA{0, 0, 0, 255}; });
  ASSERT_TRUE(wide.saveToFile(other.file("sheet.png")));
  auto& files = FileUtils::getInstance();
  files.setSearchPaths({other.path(), dir.path()});
  // other is listed first, so its file wins for now. If lookups are cached, the insertion below
  // must drop this result, or the final check would still get the old path.
  EXPECT_EQ(files.fullPathForFilename("sheet.png"), other.file("sheet.png"));

  GameUtils::insertSearchPathToTop(dir.path());
  // The insertion adds a new entry at the front and does not move the old one, so dir appears
  // twice. The stored paths end in a slash that the given ones lack.
  EXPECT_EQ(files.getOriginalSearchPaths(),
            (std::vector<std::string>{dir.path() + "/", other.path() + "/", dir.path() + "/"}));
  EXPECT_EQ(files.fullPathForFilename("sheet.png"), dir.file("sheet.png"));
}

}  // namespace

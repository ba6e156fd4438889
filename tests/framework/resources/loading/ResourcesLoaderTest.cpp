// ResourcesLoader and ResourcesLoaderGroup stepped frame by frame in a running scene, with small sprite sheets
// (a PNG and a property list) and audio entries in a temp resource folder, and the recording audio backend.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/core/scene.h"
#include "engine/media/audio_engine.h"
#include "engine/media/recording_backend.h"
#include "engine/render/image.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "framework/audio/VerinAudio.h"
#include "framework/resources/ResourcesLoader.h"
#include "framework/resources/ResourcesLoaderGroup.h"
#include "framework/save/CodedText.h"
#include "framework/save/DataCoder.h"
#include "support/file_bytes.h"
#include "support/file_utils_scope.h"
#include "support/frames.h"
#include "support/temp_dir.h"

namespace {

// Time passes only through frame, so a test can state exactly in which frame an item loads and
// when a callback fires. Sheets are judged by the frames they leave in the sprite frame cache,
// sounds by the calls the recording backend has noted.
class ResourcesLoaderTest : public testing::Test {
 protected:
  void SetUp() override {
    // With the temporary folder as a search path, items can use bare names such as "ui_a.plist".
    brio::FileUtils::getInstance().addSearchPath(dir.folder(), true);
    // The fixture shares ownership of the backend with the engine, so the tests can read the
    // recorded calls directly.
    backend = std::make_shared<brio::RecordingBackend>();
    brio::AudioEngine::getInstance().setBackend(backend);
    scene = kri_test::runNewScene();
  }

  void TearDown() override {
    VerinAudio::destroyInstance();
    brio::AudioEngine::getInstance().end();
    // The caches are singletons that outlive a test. A frame left in them would make hasFrame true
    // in a later test before anything was loaded.
    brio::SpriteFrameCache::destroyInstance();
    brio::TextureCache::destroyInstance();
    brio::Director::resetForTests();
  }

  // "<name>.plist" with one 4 x 4 frame "<name>_f.png", and its picture (PNG bytes) as imageFile.
  void writeSheet(const std::string& name, const std::string& imageFile) {
    // Four bytes per RGBA pixel for 4 x 4 pixels: 64 bytes, all of the same value.
    const std::vector<unsigned char> pixels(4 * 4 * 4, 200);
    brio::Image image;
    // A failing ASSERT leaves this helper only, not the test that called it; the test goes on and
    // fails later on the missing sheet.
    ASSERT_TRUE(image.initWithRawData(pixels.data(), pixels.size(), 4, 4, brio::PixelFormat::RGBA8888, false));
    // Several tests pass a name ending in ".pvr.ccz" for these PNG bytes, so loading them depends
    // on the content and not on the extension.
    ASSERT_TRUE(image.saveToFile(dir.file(imageFile)));
    std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict><key>" + name;
    // The metadata gives a format but names no texture, so the picture has to come from the
    // loader's item and not from the property list.
    plist +=
        "_f.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
        "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
        "<key>sourceSize</key><string>{4,4}</string></dict></dict>"
        "<key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>\n";
    dir.write(name + ".plist", plist);
    // The new files were written without FileUtils knowing, so earlier lookups of these names must
    // be forgotten.
    brio::FileUtils::getInstance().purgeCachedEntries();
  }

  static bool hasFrame(const std::string& sheet) {
    // This only looks into the cache and loads nothing, so it can be asked before and after a
    // frame without changing the result.
    return brio::SpriteFrameCache::getInstance().getSpriteFrameByName(sheet + "_f.png") != nullptr;
  }

  // A loader in the running scene that counts its callbacks.
  ResourcesLoader* loaderInScene() {
    ResourcesLoader* loader = ResourcesLoader::create();
    // The loader is driven by the frames of the running scene, so it has to be a child there
    // before frames are pumped.
    scene->addChild(loader);
    loader->setOnLoadStartCallback([this](ResourcesLoader*) { ++starts; });
    loader->setOnLoadFinishCallback([this](ResourcesLoader*) { ++finishes; });
    return loader;
  }

  static void frame() { kri_test::pumpFrames(1); }

  const kri_test::FileUtilsScope fileUtils;  // goes after the folder
  const kri_test::TempDir dir{"kri-loading"};
  std::shared_ptr<brio::RecordingBackend> backend;
  brio::Scene* scene = nullptr;
  int starts = 0;
  int finishes = 0;
};

TEST_F(ResourcesLoaderTest, SheetsLoadOnePerFrameAndTheFinishComesAFrameAfterTheLast) {
  for (const char* name : {"ui_a", "ui_b", "ui_c"}) writeSheet(name, std::string(name) + ".pvr.ccz");
  ResourcesLoader* loader = loaderInScene();
  // Each base name is expanded to a pair: "ui_a" becomes "ui_a.plist" with "ui_a.pvr.ccz".
  loader->pushBackPvrPlistGroup({"ui_a", "ui_b", "ui_c"});
  ASSERT_EQ(loader->getResourcesCount(), 3);
  loader->startLoad();
  // The start callback comes from within startLoad, before any frame has passed.
  EXPECT_EQ(starts, 1);
  // The next lines dereference this pointer, so a null has to end the test here.
  ASSERT_NE(loader->getNextLoadConfig(), nullptr);
  EXPECT_EQ(loader->getNextLoadConfig()->plist, "ui_a.plist");
  EXPECT_EQ(loader->getNextLoadConfig()->texture, "ui_a.pvr.ccz");

  const std::vector<float> rates = {1.f / 3.f, 2.f / 3.f, 1.f};
  const std::vector<const char*> sheets = {"ui_a", "ui_b", "ui_c"};
  EXPECT_FLOAT_EQ(loader->getLoadRate(), 0.f);
  // Frame i loads sheet i and nothing further: the rate goes 1/3, 2/3, 1. Even at rate 1 the
  // finish has not been reported, so a full rate alone does not mean that the callback has run.
  for (std::size_t i = 0; i < rates.size(); ++i) {
    EXPECT_FALSE(hasFrame(sheets[i]));
    frame();
    EXPECT_TRUE(hasFrame(sheets[i]));
    EXPECT_FLOAT_EQ(loader->getLoadRate(), rates[i]);
    EXPECT_EQ(finishes, 0);
  }
  EXPECT_EQ(loader->getNextLoadConfig(), nullptr);
  frame();
  EXPECT_EQ(finishes, 1);
  // Two idle frames show that the finish is not repeated and the loader has stopped.
  frame();
  frame();
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(loader->getNowLoadCount(), 3);
}

TEST_F(ResourcesLoaderTest, EmptyLoaderStartsAtOnceAndFinishesInTheNextFrame) {
  ResourcesLoader* loader = loaderInScene();
  // With no items the rate is defined as 1, not as a division by zero.
  EXPECT_FLOAT_EQ(loader->getLoadRate(), 1.f);
  loader->startLoad();
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(finishes, 0);
  frame();
  EXPECT_EQ(finishes, 1);
  loader->startLoad();  // loading again only by another start
  frame();
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(finishes, 2);
}

TEST_F(ResourcesLoaderTest, EveryItemCountsWhetherOrNotItLoads) {
  writeSheet("named", "named_tex.png");
  writeSheet("based", "based.pvr.ccz");
  dir.write("audio/ding.mp3", "ID3");
  brio::FileUtils::getInstance().purgeCachedEntries();
  // The audio item is given the address of this local entry, so it has to live until the frames
  // that load it have run.
  VerinAudioInfo ding;
  ding.name = "ding";
  ding.path = "audio/ding.mp3";
  ding.type = VerinAudioInfo::kTypeEffect;

  ResourcesLoader* loader = loaderInScene();
  ResourcesConfig odd;
  odd.type = 5;
  ResourcesConfig baseName;
  baseName.plist = "based";  // no texture: the plist field names a "<name>.plist" and "<name>.pvr.ccz" pair
  ResourcesConfig noEntry;
  noEntry.type = ResourcesConfig::kTypeAudio;
  // Of these six items three have something to load: the named sheet, the base name pair and the
  // sound. The unknown type, the missing sheet and the audio item without an entry still take a
  // frame and a count each; otherwise one bad item would keep the rate below 1 and hold up the
  // finish.
  for (const ResourcesConfig& item :
       {ResourcesConfig::spriteSheet("named.plist", "named_tex.png"), odd, baseName,
        ResourcesConfig::spriteSheet("gone.plist", "gone.png"), noEntry, ResourcesConfig::audio(&ding)}) {
    loader->pushBackResourceConfig(item);
  }
  loader->startLoad();
  for (int i = 0; i < 6; ++i) frame();
  EXPECT_EQ(loader->getNowLoadCount(), 6);
  EXPECT_FLOAT_EQ(loader->getLoadRate(), 1.f);
  EXPECT_TRUE(hasFrame("named"));
  EXPECT_TRUE(hasFrame("based"));
  EXPECT_FALSE(hasFrame("gone"));
  // The backend receives the full path, so the relative path in the entry has been resolved
  // through the search path.
  EXPECT_EQ(backend->preloadedEffects(), std::set<std::string>{dir.file("audio/ding.mp3")});
  // Six frames went to the six items; the finish needs the seventh.
  EXPECT_EQ(finishes, 0);
  frame();
  EXPECT_EQ(finishes, 1);
}

TEST_F(ResourcesLoaderTest, ClearingTheListWhileLoadingStopsWithoutTheFinish) {
  writeSheet("s1", "s1.png");
  ResourcesLoader* loader = loaderInScene();
  loader->pushBackResourceConfig(ResourcesConfig::spriteSheet("s1.plist", "s1.png"));
  // The same sheet is queued twice so that one item is still waiting when the list is cleared
  // after the first frame.
  loader->pushBackResourceConfig(ResourcesConfig::spriteSheet("s1.plist", "s1.png"));
  loader->startLoad();
  frame();
  loader->clearResourcesList();
  EXPECT_EQ(loader->getResourcesCount(), 0);
  EXPECT_EQ(loader->getNowLoadCount(), 0);
  EXPECT_EQ(loader->getNextLoadConfig(), nullptr);
  // An empty loader that is started finishes in the next frame. Clearing a running one must not
  // look like that, so more frames than the finish would need are pumped.
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(finishes, 0);
}

TEST_F(ResourcesLoaderTest, ItemsQueuedWhileLoadingAreLoadedToo) {
  writeSheet("late", "late.png");
  ResourcesLoader* loader = loaderInScene();
  ResourcesConfig odd;
  odd.type = 7;
  loader->pushBackResourceConfig(odd);
  loader->startLoad();
  // Twenty additions are enough to make a vector reallocate, which would invalidate a pointer or
  // reference kept to the next item.
  for (int i = 0; i < 20; ++i) loader->pushBackResourceConfig(odd);  // the list grows under the next item
  loader->pushBackResourceConfig(ResourcesConfig::spriteSheet("late.plist", "late.png"));
  // One item before the start, twenty during the load and the sheet make 22, at one per frame. The
  // sheet is last, so it shows that the late items were reached.
  for (int i = 0; i < 22; ++i) frame();
  EXPECT_TRUE(hasFrame("late"));
  EXPECT_EQ(loader->getNowLoadCount(), 22);
  frame();
  EXPECT_EQ(finishes, 1);
}

TEST_F(ResourcesLoaderTest, AudioServiceQueuesEveryEntryAsAnAudioItem) {
  for (const char* sound : {"a", "b", "m"}) dir.write(std::string("audio/") + sound + ".mp3", "ID3");
  dir.makeFolder("table");
  // The audio table is read as a coded resource. In the results below type 2 entries arrive as
  // effects and the type 1 entry as music, while "none" has no sound file.
  kri_test::writeFile(
      dir.file(VerinAudio::kTablePath),
      CodedText::resource(R"({"a": {"res": "a", "type": 2}, "b": {"res": "b", "type": 2}, "m": {"res": "m", "type": 1},
          "none": {"res": "-", "type": 2}})",
                          true));
  brio::FileUtils::getInstance().purgeCachedEntries();
  VerinAudio* audio = VerinAudio::getInstance();
  audio->reloadAudioInfos();

  ResourcesLoader* loader = loaderInScene();
  audio->preloadToResourcesLoader(loader);
  // The entry without a file is queued as well: four table rows, four items.
  EXPECT_EQ(loader->getResourcesCount(), 4);
  // The second form queues just the entries given, without looking for duplicates, so "a" is now
  // in the list twice.
  audio->preloadToResourcesLoader(loader, {&audio->getAudioInfos().at("a")});
  EXPECT_EQ(loader->getResourcesCount(), 5);
  loader->startLoad();
  EXPECT_EQ(loader->getNextLoadConfig()->type, ResourcesConfig::kTypeAudioEntry);
  // Five items and one more frame for the finish.
  for (int i = 0; i < 6; ++i) frame();
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(backend->preloadedEffects(), (std::set<std::string>{dir.file("audio/a.mp3"), dir.file("audio/b.mp3")}));
  EXPECT_EQ(backend->callsOf("preloadMusic").size(), 1u);
  EXPECT_EQ(backend->callsOf("preloadEffect").size(), 2u);  // "a" twice is loaded once
}

// --- Groups -----------------------------------------------------------------------------------------------------

TEST_F(ResourcesLoaderTest, GroupRunsItsLoadersInTurnAsItsOnlyChild) {
  writeSheet("g1", "g1.png");
  writeSheet("g2", "g2.png");
  ResourcesLoaderGroup* group = ResourcesLoaderGroup::create();
  scene->addChild(group);
  int groupFinishes = 0;
  std::vector<ResourcesLoader*> finishedLoaders;
  group->setOnLoadFinishCallback([&] { ++groupFinishes; });
  ResourcesLoader* first = ResourcesLoader::create();
  ResourcesLoader* second = ResourcesLoader::create();
  first->pushBackResourceConfig(ResourcesConfig::spriteSheet("g1.plist", "g1.png"));
  second->pushBackResourceConfig(ResourcesConfig::spriteSheet("g2.plist", "g2.png"));
  // The loaders are filled before they join the group, and their own finish callbacks stay in use
  // beside the group's handling.
  for (ResourcesLoader* loader : {first, second}) {
    loader->setOnLoadFinishCallback([&](ResourcesLoader* done) { finishedLoaders.push_back(done); });
    group->pushBackLoader(loader);
    EXPECT_EQ(loader->getLoaderGroup(), group);
  }
  EXPECT_FLOAT_EQ(group->getLoadRate(), 0.f);
  group->startLoad();
  EXPECT_EQ(group->getNowLoader(), first);
  // A waiting loader belongs to the group but is not yet its child, so the scene does not step it
  // too early.
  EXPECT_EQ(group->getChildren(), std::vector<brio::Node*>{first});

  frame();  // first loads g1
  frame();  // first finishes: the group moves on
  EXPECT_TRUE(hasFrame("g1"));
  // The rate of the group is the share of finished loaders: one of two gives 0.5.
  EXPECT_FLOAT_EQ(group->getLoadRate(), 0.5f);
  EXPECT_EQ(group->getNowLoader(), second);
  EXPECT_EQ(group->getChildren(), std::vector<brio::Node*>{second});
  EXPECT_EQ(finishedLoaders, std::vector<ResourcesLoader*>{first});

  // The second loader also needs one frame to load and one to finish. The group reports its own
  // finish in that same frame, with no extra delay.
  frame();
  frame();
  EXPECT_TRUE(hasFrame("g2"));
  EXPECT_FLOAT_EQ(group->getLoadRate(), 1.f);
  EXPECT_EQ(groupFinishes, 1);
  EXPECT_EQ(group->getNowLoader(), nullptr);
  EXPECT_TRUE(group->getChildren().empty());
  EXPECT_EQ(finishedLoaders, (std::vector<ResourcesLoader*>{first, second}));
  frame();
  EXPECT_EQ(groupFinishes, 1);

  group->clearLoaders();
  EXPECT_EQ(group->getLoadersCount(), 0);
  // A group without loaders counts as complete, like a loader without items.
  EXPECT_FLOAT_EQ(group->getLoadRate(), 1.f);
}

TEST_F(ResourcesLoaderTest, GroupAndLoaderSurviveBeingDroppedInTheirFinishCallbacks) {
  ResourcesLoaderGroup* group = ResourcesLoaderGroup::create();
  scene->addChild(group);
  ResourcesLoader* loader = ResourcesLoader::create();
  // The loader has no items, so it goes straight to its finish, which in turn ends the group. Both
  // callbacks therefore run while the group and loader code that called them is still active.
  group->pushBackLoader(loader);
  bool loaderFinished = false;
  // The group's callback removes the group from the scene: the last owner of the group and of its loader.
  group->setOnLoadFinishCallback([group] { group->removeFromParentAndCleanup(true); });
  loader->setOnLoadFinishCallback([&](ResourcesLoader* done) {
    loaderFinished = true;
    EXPECT_EQ(done->getNowLoadCount(), 0);
  });
  group->startLoad();
  frame();  // drains the autorelease pool: the scene is the group's only owner now
  frame();
  EXPECT_TRUE(loaderFinished);
  // The group really has left the scene, so the removal took place inside the callback and was not
  // ignored.
  EXPECT_TRUE(scene->getChildren().empty());
}

}  // namespace

// A user's profile file, picture names and paths, picture downloads from a loopback Graph API with the "_UGEDD"
// event, picture sprites and their textures, and sharing a screenshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "SignInFixture.h"
#include "engine/core/event.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/image.h"
#include "engine/render/layer_color.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "support/headless_gl.h"
#include "support/log_capture.h"

namespace {

// Drives UserGraph with a user "123", a loopback server in place of the Graph API and a fresh save
// folder. SetUp registers a listener that copies each announced picture name into m_downloaded;
// download() starts a fetch and pumps frames until that list grows. The tests then compare what
// the user object reports with the picture file, the log, the requests the server got and the
// texture cache. Each test sets the server's answer for kPicturePath before it downloads.
constexpr HeadSize kSize{50, 60};
// User id, height, width: kSize{50, 60} is height 50 and width 60, as the query
// "height=50&width=60" further down confirms.
constexpr const char* kPictureName = "123_50_60";
constexpr const char* kPicturePath = "/v3.0/123/picture";

// A 4 x 3 PNG picture, as bytes.
std::string pngBytes(const kri_test::TempDir& dir) {
  // 4 x 3 pixels of 4 bytes each give 48 bytes; the sprite test reads the width of 4 back.
  std::vector<unsigned char> pixels(4 * 3 * 4, 0xC0);
  brio::Image image;
  EXPECT_TRUE(image.initWithRawData(pixels.data(), pixels.size(), 4, 3, brio::PixelFormat::RGBA8888, false));
  const std::string path = dir.file("picture.png");
  EXPECT_TRUE(image.saveToFile(path));
  return kri_test::readFile(path);
}

class UserGraphTest : public SignInFixture {
 protected:
  void SetUp() override {
    SignInFixture::SetUp();
    // The profile test relies on these values: setting "Ann" and "A" again there must count as no
    // change.
    m_user.setUser("123", "Ann", "A");
    brio::Director::getInstance().getEventDispatcher()->addCustomEventListener(
        UserGraph::kEventHeadDownloaded, [this](brio::EventCustom* event) {
          // The event carries a pointer to the name, so the string is copied here rather than kept
          // by address.
          m_downloaded.push_back(*static_cast<const std::string*>(event->getUserData()));
        });
  }

  void TearDown() override {
    // The picture textures go first, while the director that the base class resets is still in
    // place.
    UserGraph::clearHeadsTextureCache();
    SignInFixture::TearDown();
  }

  // Starts the picture's download and waits for its event.
  void download() {
    // Waiting for a non-empty list would end at once on a second download. With one name already
    // recorded, this waits for two.
    const std::size_t before = m_downloaded.size();
    // A failing ASSERT leaves only this helper, so a calling test carries on to its own checks.
    ASSERT_TRUE(m_user.downloadHead(kSize));
    ASSERT_TRUE(pumpUntil([this, before] { return m_downloaded.size() > before; })) << "no " << kPictureName;
  }

  std::string picturePath() const { return UserGraph::getGraphFolder() + kPictureName; }

  UserGraph m_user;
  std::vector<std::string> m_downloaded;  // the picture names of every "_UGEDD"
};

// The id is the text before the first '_'. In these rows a part that is missing or not a number
// reads as 0, and the result is true when height or width is not 0: "123_50_" gives 50 and 0 and
// passes, "123_0" gives 0 and 0 and does not.
TEST_F(UserGraphTest, PictureNamesReadBackAsTheirIdAndSize) {
  const struct {
    const char* name;
    const char* id;
    int height, width;
    bool parsed;
  } cases[] = {
      {"123_50_60", "123", 50, 60, true},
      {"123_60", "123", 0, 60, true},  // one number is the width
      {"123_0", "123", 0, 0, false},
      {"123", "123", 0, 0, false},
      {"123_50_60_70", "123", 50, 60, true},  // a third '_' ends the reading
      {"123__60", "123", 0, 60, true},
      {"123_50_", "123", 50, 0, true},
      {"_5", "", 0, 5, true},
      {"a_x_y", "a", 0, 0, false},
      {"", "", 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The preset values show that the outputs are overwritten even when parsing fails: "123" must
    // leave 0 and 0, not 9 and 9.
    std::string id = "stale";
    HeadSize size{9, 9};
    EXPECT_EQ(UserGraph::parseHeadFileName(c.name, id, size), c.parsed);
    EXPECT_EQ(id, c.id);
    EXPECT_EQ(size.height, c.height);
    EXPECT_EQ(size.width, c.width);
  }
  EXPECT_EQ(UserGraph::getHeadFileName("123", kSize), kPictureName);
}

TEST_F(UserGraphTest, PathsAndAddressesNameOnlyTheUsersOwnPictures) {
  EXPECT_EQ(m_user.getHeadPath(kSize), picturePath());
  EXPECT_EQ(m_user.getHeadDownloadPath(kSize),
            m_server.url(std::string(kPicturePath) + "?height=50&width=60&migration_overrides={october_2012:true}"));

  // Without an id there is no path, no address and no sprite, and downloadHead refuses before any
  // request goes out.
  UserGraph nobody;
  EXPECT_EQ(nobody.getHeadPath(kSize), "");
  EXPECT_EQ(nobody.getHeadDownloadPath(kSize), "");
  EXPECT_FALSE(nobody.isHeadAvailable(kSize));
  EXPECT_FALSE(nobody.downloadHead(kSize));
  EXPECT_EQ(nobody.createHeadSprite(kSize), nullptr);
  EXPECT_EQ(m_server.requestCount(), 0u);

  // The id becomes part of a file path and of a URL, so separators, dots, blanks, full-width
  // digits and a trailing newline are refused, both when loading by id and when setting the user.
  for (const char* id : {"../x", "a/b", "..", "", "12 3", "\uff11\uff12", "12\n"}) {
    SCOPED_TRACE(id);
    UserGraph user;
    user.reloadByID(id);
    EXPECT_FALSE(user.isAvailable());
    EXPECT_FALSE(user.setUser(id, "N", "F"));
    EXPECT_EQ(user.getHeadPath(kSize), "");
  }
  // Ids are kept as text; a number would lose the leading zero.
  UserGraph leadingZero;
  leadingZero.reloadByID("0123");
  EXPECT_EQ(leadingZero.getID(), "0123");
}

TEST_F(UserGraphTest, TheProfileFileIsWrittenOnlyWhenSomethingChanges) {
  m_user.save();
  EXPECT_EQ(profileOf("123"), "Ann\tA\t");
  // With the file gone, a save by either setter below would show up as a new file.
  std::filesystem::remove(UserGraph::getGraphFolder() + "123");
  m_user.setNameAndSave("Ann", "A");
  m_user.setEmailAndSave("");
  EXPECT_FALSE(std::filesystem::exists(UserGraph::getGraphFolder() + "123")) << "unchanged values are not saved";
  m_user.setEmailAndSave("ann@example.com");
  EXPECT_EQ(profileOf("123"), "Ann\tA\tann@example.com");

  UserGraph again;
  again.reloadByID("123");
  EXPECT_EQ(again.getName(), "Ann");
  EXPECT_EQ(again.getFirstName(), "A");
  EXPECT_EQ(again.getEmail(), "ann@example.com");

  const struct {
    const char* text;
    const char* name;
    const char* firstName;
    const char* email;
  } texts[] = {
      {"", "", "", ""},
      {"Ann", "Ann", "", ""},
      {"\t\tann@x", "", "", "ann@x"},
      {"a\tb\tc\td", "a", "b", "c"},
  };
  // The same object reads every row, so an empty field must also clear the value left by the row
  // before: "Ann" has to vanish when the text starts with a tab.
  for (const auto& t : texts) {
    SCOPED_TRACE(t.text);
    again.readProfileText(t.text);
    EXPECT_EQ(again.getName(), t.name);
    EXPECT_EQ(again.getFirstName(), t.firstName);
    EXPECT_EQ(again.getEmail(), t.email);
  }
}

TEST_F(UserGraphTest, ADownloadedPictureIsSavedAndAnnouncedOnce) {
  const std::string png = pngBytes(m_dir);
  m_server.setBody(kPicturePath, png);
  const kri_test::LogCapture log;
  ASSERT_TRUE(m_user.downloadHead(kSize));
  EXPECT_TRUE(UserGraph::isHeadDownloading(kPictureName));
  // The name is marked as downloading until the answer is handled, so this second call sends
  // nothing; the server sees one request.
  EXPECT_FALSE(m_user.downloadHead(kSize)) << "already being downloaded";
  ASSERT_TRUE(pumpUntil([this] { return !m_downloaded.empty(); }));

  EXPECT_EQ(m_downloaded, std::vector<std::string>{kPictureName});
  EXPECT_EQ(kri_test::readFile(picturePath()), png);
  EXPECT_EQ(log.count({"UserGraph: 123_50_60 download succeed!"}), 1);
  ASSERT_EQ(m_server.requests().size(), 1u);
  EXPECT_EQ(m_server.requests()[0].target,
            std::string(kPicturePath) + "?height=50&width=60&migration_overrides={october_2012:true}");
  EXPECT_TRUE(m_user.isHeadAvailable(kSize));
  EXPECT_FALSE(m_user.downloadHead(kSize)) << "the picture is there";

  // Only the file blocks a new download, so deleting it lets the same picture be fetched again.
  m_user.deleteHead(kSize);
  EXPECT_FALSE(m_user.isHeadAvailable(kSize));
  download();
  EXPECT_TRUE(m_user.isHeadAvailable(kSize));
}

TEST_F(UserGraphTest, AFailedOrRefusedPictureLeavesNoFileAndIsAnnouncedToo) {
  // The first 40 bytes of a PNG hold the 8-byte signature, the 25-byte header chunk and 7 bytes of
  // the next chunk, so a look at the start alone would accept the cut picture.
  const struct {
    const char* name;
    kri_test::LoopbackRoute route;
  } cases[] = {
      {"not a picture", {200, "<html>not found</html>", {}, {}, false}},
      {"empty", {200, "", {}, {}, false}},
      {"a cut picture", {200, pngBytes(m_dir).substr(0, 40), {}, {}, false}},
      {"not found", {404, "", {}, {}, false}},
      {"no reply", {200, "", {}, {}, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_server.setRoute(kPicturePath, c.route);
    m_downloaded.clear();
    const kri_test::LogCapture log;
    download();
    EXPECT_EQ(m_downloaded, std::vector<std::string>{kPictureName});
    EXPECT_EQ(log.count({"UserGraph: 123_50_60 download failed!"}), 1);
    EXPECT_EQ(log.count({"download succeed"}), 0);
    // The mark must go after a failure too, or the next row could not start a download of the same
    // name.
    EXPECT_FALSE(UserGraph::isHeadDownloading(kPictureName));
    EXPECT_FALSE(std::filesystem::exists(picturePath()));
  }
}

TEST_F(UserGraphTest, PictureSpritesKeepTheirTexturesUntilTheCacheIsCleared) {
  if (kri_test::headlessGl(64, 64) == nullptr) GTEST_SKIP() << "no headless EGL context";
  m_server.setBody(kPicturePath, pngBytes(m_dir));
  EXPECT_EQ(m_user.createHeadSprite(kSize), nullptr) << "no picture yet";
  download();
  brio::Sprite* sprite = m_user.createHeadSprite(kSize);
  ASSERT_NE(sprite, nullptr);
  // The size is that of the picture file, 4 wide, not the 60 asked for.
  EXPECT_EQ(sprite->getContentSize().width, 4.f);
  EXPECT_NE(brio::TextureCache::getInstance().getTextureForKey(picturePath()), nullptr);
  UserGraph::clearHeadsTextureCache();
  EXPECT_EQ(brio::TextureCache::getInstance().getTextureForKey(picturePath()), nullptr);
}

TEST_F(UserGraphTest, ShareScreenSendsTheScreenshotOrReportsFalse) {
  std::vector<bool> results;
  manager()->shareScreen([&results](bool ok) { results.push_back(ok); });
  // No frame is pumped before this check: without a scene the callback has already run when
  // shareScreen returns.
  EXPECT_EQ(results, std::vector<bool>{false}) << "no scene: no screenshot";
  EXPECT_EQ(callsOf("SignInFacebook.shareImage"), std::vector<std::string>{});

  if (kri_test::headlessGl(64, 64) == nullptr) GTEST_SKIP() << "no headless EGL context";
  brio::Director& director = brio::Director::getInstance();
  director.setFrameSize(64, 64);
  // Frame and design size are equal, so one scene unit is one pixel and the 32-wide layer covers
  // the left half of the screenshot.
  director.setDesignResolutionSize(64, 64, brio::ResolutionPolicy::ExactFit);
  director.setRenderer(std::make_unique<brio::GLRenderer>());
  brio::Scene* scene = kri_test::runNewScene();
  scene->addChild(brio::LayerColor::create(brio::Color4B(200, 40, 40, 255), 32, 64));
  kri_test::pumpFrames(1);
  ASSERT_TRUE(signIn());
  results.clear();
  manager()->shareScreen([&results](bool ok) { results.push_back(ok); });
  ASSERT_TRUE(pumpUntil([&results] { return !results.empty(); }));
  EXPECT_EQ(results, std::vector<bool>{true});
  const std::string path = brio::FileUtils::getInstance().getWritablePath() + LoginManager::kShareFileName;
  EXPECT_EQ(callsOf("SignInFacebook.shareImage"), std::vector<std::string>{"SignInFacebook.shareImage(" + path + ")"});
  brio::Image shot;
  ASSERT_TRUE(shot.initWithImageFile(path));
  EXPECT_EQ(shot.getWidth(), 64);
  std::uint8_t left[4];
  std::uint8_t right[4];
  // x = 10 lies inside the layer (0 to 31) and x = 50 outside it, so a blank or wholly red picture
  // fails one of the two checks.
  shot.getPixelRGBA(10, 32, left);
  shot.getPixelRGBA(50, 32, right);
  EXPECT_TRUE(kri_test::near({left[0], left[1], left[2], left[3]}, {200, 40, 40, 255}));
  EXPECT_FALSE(kri_test::near({right[0], right[1], right[2], right[3]}, {200, 40, 40, 255}));
  director.setRenderer(nullptr);
}

}  // namespace

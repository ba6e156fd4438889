/*
 * Runs the whole desktop host around the demo application and checks what a user gets from it: the
 * exit code, the one-line notice and the screenshot files. The fixture's run() builds a host and
 * an application, runs them, and copies the host's results into the fixture before the host is
 * gone. The environment and the current folder belong to the whole process, so a test that changes
 * them puts them back. The director is shared as well and is reset after a test.
 */
#include "desktop/desktop_host.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "demo_application.h"
#include "engine/core/director.h"
#include "engine/render/font_atlas_cache.h"
#include "engine/render/image.h"
#include "support/temp_dir.h"

namespace kri {
namespace {

// Sets (or, for nullopt, unsets) environment variables while alive, and puts the old values back.
class EnvScope {
 public:
  explicit EnvScope(const std::map<std::string, std::optional<std::string>>& values) {
    for (const auto& [name, value] : values) {
      const char* old = std::getenv(name.c_str());
      // The value is copied before set() runs, because setenv may invalidate the pointer getenv
      // returned. An unset variable is saved as nullopt and not as an empty string, so the
      // destructor unsets it again.
      m_saved[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
      set(name, value);
    }
  }
  ~EnvScope() {
    for (const auto& [name, value] : m_saved) set(name, value);
  }
  // A copy would put the old values back a second time, possibly over a later change.
  EnvScope(const EnvScope&) = delete;
  EnvScope& operator=(const EnvScope&) = delete;

 private:
  // setenv's last argument, 1, makes it replace a value that is already there.
  static void set(const std::string& name, const std::optional<std::string>& value) {
    if (value) setenv(name.c_str(), value->c_str(), 1);
    else unsetenv(name.c_str());
  }
  std::map<std::string, std::optional<std::string>> m_saved;
};

class DesktopHostTest : public testing::Test {
 protected:
  void TearDown() override { brio::Director::resetForTests(); }

  // A negative frame count means no frame limit. Whether to run headless is left to the test.
  HostOptions smallRun(long frames) const {
    HostOptions options;
    options.frames = frames;
    options.width = 320;
    options.height = 160;
    options.screenshotDir = m_dir.file("shots");
    return options;
  }

  // Runs the demo; the host's lines for the user go into m_notices.
  int run(const HostOptions& options) {
    DesktopHost host(options, [this](const std::string& line) { m_notices.push_back(line); });
    int code = 0;
    {
      // The application lives in its own block, so it is gone before the results are read and
      // before the host.
      DemoApplication app;
      code = host.run(app);
    }
    m_screenshots = host.screenshots();
    m_frames = host.framesDone();
    return code;
  }

  kri_test::TempDir m_dir{"kri-host"};
  // run() appends here but overwrites the two results below, so a test with several runs must
  // clear the notices itself.
  std::vector<std::string> m_notices;
  std::vector<std::string> m_screenshots;
  long m_frames = 0;
};

TEST_F(DesktopHostTest, HeadlessRunDrawsTheDemoAndWritesScreenshots) {
  HostOptions options = smallRun(3);
  options.headless = true;
  // Puts an atlas in the cache first; without it the count of 0 after the run would prove nothing.
  ASSERT_NE(brio::FontAtlasCache::getFontAtlas("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 20.f, 0), nullptr);
  EXPECT_EQ(run(options), 0);
  EXPECT_EQ(brio::FontAtlasCache::getAtlasCount(), 0);  // the engine's caches go when the run ends
  EXPECT_EQ(m_notices,
            std::vector<std::string>{"running headless for 3 frames, screenshots in " + m_dir.file("shots")});
  ASSERT_EQ(m_screenshots.size(), 2u);
  EXPECT_EQ(m_screenshots[0], m_dir.file("shots/frame_first.png"));
  EXPECT_EQ(m_screenshots[1], m_dir.file("shots/frame_last.png"));
  brio::Image shot;
  ASSERT_TRUE(shot.initWithImageFile(m_screenshots.back()));
  EXPECT_EQ(shot.getWidth(), 320);
  EXPECT_EQ(shot.getHeight(), 160);
  std::uint8_t sky[4];
  shot.getPixelRGBA(5, 5, sky);  // the demo's background colour, top-left
  EXPECT_NEAR(sky[0], 24, 2);
  EXPECT_NEAR(sky[1], 32, 2);
  EXPECT_NEAR(sky[2], 64, 2);
}

TEST_F(DesktopHostTest, RelativeScreenshotFolderIsUnderTheCurrentFolder) {
  char before[4096];
  ASSERT_NE(getcwd(before, sizeof(before)), nullptr);
  ASSERT_EQ(chdir(m_dir.folder().c_str()), 0);
  HostOptions options = smallRun(1);
  options.headless = true;
  options.screenshotDir = "relative/shots";
  // The code is kept and checked later, so that the old folder is back before an expectation can
  // fail.
  const int code = run(options);
  ASSERT_EQ(chdir(before), 0);
  EXPECT_EQ(code, 0);
  // The single frame is both the first and the last, and is written under both names.
  EXPECT_EQ(m_screenshots, (std::vector<std::string>{m_dir.file("relative/shots/frame_first.png"),
                                                     m_dir.file("relative/shots/frame_last.png")}));
}

TEST_F(DesktopHostTest, TimeLimitedRunWritesTheFirstAndTheLastFrame) {
  HostOptions options = smallRun(-1);
  options.headless = true;
  options.seconds = 0.1;
  EXPECT_EQ(run(options), 0);
  ASSERT_EQ(m_screenshots.size(), 2u);
  EXPECT_EQ(m_screenshots[1], m_dir.file("shots/frame_last.png"));
  // Frames are paced at 60 a second in real time: never more than the time allows, and on a busy machine fewer.
  EXPECT_GE(m_frames, 2);
  // 0.1 s at 60 frames a second is 6 frames; 7 leaves room for one more.
  EXPECT_LE(m_frames, 7);
}

TEST_F(DesktopHostTest, WithoutAWindowTheRunGoesHeadlessAndSaysWhyInOneLine) {
  struct Case {
    std::map<std::string, std::optional<std::string>> env;
    std::string reason;
  };
  // The first two cases unset SDL_VIDEODRIVER so that a driver forced from outside cannot decide
  // the outcome.
  const Case cases[] = {
      {{{"DISPLAY", ":31999"}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}},
       "no X server answers at DISPLAY=:31999"},
      {{{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}},
       "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)"},
      {{{"SDL_VIDEODRIVER", "offscreen"}}, "SDL's \"offscreen\" video driver shows no window"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    // Goes out of scope with each pass, so one case's variables do not reach the next.
    const EnvScope env(c.env);
    m_notices.clear();
    EXPECT_EQ(run(smallRun(2)), 0);
    EXPECT_EQ(m_notices, std::vector<std::string>{"no window: " + c.reason + "; running headless for 2 frames, " +
                                                  "screenshots in " + m_dir.file("shots")});
    EXPECT_EQ(m_screenshots.size(), 2u);
    // TearDown comes once, after the loop, so the director is reset here for the next case's run.
    brio::Director::resetForTests();
  }
}

}  // namespace
}  // namespace kri

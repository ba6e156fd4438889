/*
 * Covers the host in three independent steps: reading its options, translating SDL key codes, and
 * a short headless run whose last screenshot is read back from disk. There is no fixture, so each
 * test sets up what it needs, and the one that runs the host also resets the shared director at
 * its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_application.h"
#include "desktop/desktop_host.h"
#include "desktop/host_options.h"
#include "desktop/key_mapping.h"
#include "engine/core/director.h"
#include "engine/render/image.h"
#include "support/temp_dir.h"

namespace kri {
namespace {

TEST(HostOptionsTest, ParsesEveryOptionAndRejectsBadValues) {
  HostOptions options;
  std::string error;
  ASSERT_TRUE(parseHostOptions(
      {"--headless", "--frames", "12", "--seconds", "1.5", "--screenshot-dir", "/tmp/x", "--size", "320x200"}, &options,
      &error))
      << error;
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.frames, 12);
  EXPECT_DOUBLE_EQ(options.seconds, 1.5);
  EXPECT_EQ(options.screenshotDir, "/tmp/x");
  EXPECT_EQ(options.width, 320);
  EXPECT_EQ(options.height, 200);

  // A value may be missing, negative, followed by other characters, not a number or empty; 10x10
  // has the right form and is refused all the same. The last entry is an option the parser does
  // not know.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"},        {"--frames", "-3"}, {"--frames", "12x"},      {"--seconds", "nan"},
      {"--size", "10x10"}, {"--size", "640"},  {"--screenshot-dir", ""}, {"--fullscreen"}};
  for (const auto& args : bad) {
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
    HostOptions o;
    std::string e;
    EXPECT_FALSE(parseHostOptions(args, &o, &e));
    EXPECT_FALSE(e.empty());
  }
}

TEST(HostKeysTest, SdlKeysMapOntoEngineCodes) {
  // Escape arrives as the engine's back key, and a key without a counterpart, such as caps lock,
  // as KEY_NONE.
  const std::pair<SDL_Keycode, brio::KeyCode> cases[] = {
      {SDLK_a, brio::KeyCode::KEY_A},          {SDLK_z, brio::KeyCode::KEY_Z},
      {SDLK_0, brio::KeyCode::KEY_0},          {SDLK_9, brio::KeyCode::KEY_9},
      {SDLK_F12, brio::KeyCode::KEY_F12},      {SDLK_ESCAPE, brio::KeyCode::KEY_BACK},
      {SDLK_RETURN, brio::KeyCode::KEY_ENTER}, {SDLK_LEFT, brio::KeyCode::KEY_LEFT_ARROW},
      {SDLK_CAPSLOCK, brio::KeyCode::KEY_NONE}};
  for (const auto& c : cases) EXPECT_EQ(keyCodeFromSdl(c.first), c.second) << SDL_GetKeyName(c.first);
}

TEST(DesktopHostTest, HeadlessRunDrawsTheDemoAndWritesScreenshots) {
  const kri_test::TempDir dir("kri-host");
  HostOptions options;
  options.headless = true;
  options.frames = 3;
  options.width = 320;
  options.height = 160;
  options.screenshotDir = dir.file("shots");
  DesktopHost host(options);
  {
    // The block ends the application before the host it ran in.
    DemoApplication app;
    EXPECT_EQ(host.run(app), 0);
  }
  // Three frames give two files, for the first and the last frame.
  ASSERT_EQ(host.screenshots().size(), 2u);
  brio::Image shot;
  ASSERT_TRUE(shot.initWithImageFile(host.screenshots().back()));
  EXPECT_EQ(shot.getWidth(), 320);
  EXPECT_EQ(shot.getHeight(), 160);
  std::uint8_t sky[4];
  shot.getPixelRGBA(5, 5, sky);  // the demo's background colour, top-left
  // A difference of 2 per channel is allowed for rounding while drawing.
  EXPECT_NEAR(sky[0], 24, 2);
  EXPECT_NEAR(sky[1], 32, 2);
  EXPECT_NEAR(sky[2], 64, 2);
  // The director outlives the test, so it is reset for the next one.
  brio::Director::resetForTests();
}

}  // namespace
}  // namespace kri

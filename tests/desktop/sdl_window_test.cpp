/*
 * Checks the plain decisions behind opening a window, with no display needed: which video drivers
 * count as a screen, which to try, and what to tell the user when no display answers.
 */
#include "desktop/sdl_window.h"

#include <gtest/gtest.h>

namespace kri {
namespace {

TEST(SdlWindowTest, OnlyDriversThatShowAWindowCount) {
  for (const char* driver : {"x11", "wayland", "KMSDRM"}) EXPECT_TRUE(isScreenDriver(driver)) << driver;
  for (const char* driver : {"offscreen", "dummy", "evdev"}) EXPECT_FALSE(isScreenDriver(driver)) << driver;
}

TEST(SdlWindowTest, WaylandIsTriedOnlyWithItsRuntimeFolder) {
  // Wayland keeps its socket in the runtime folder; an empty value counts like a missing one.
  EXPECT_EQ(videoDriversToTry("/run/user/1000"), "x11,wayland");
  EXPECT_EQ(videoDriversToTry(""), "x11");
  EXPECT_EQ(videoDriversToTry(nullptr), "x11");
}

TEST(SdlWindowTest, TheReasonNamesTheDisplayVariables) {
  struct Case {
    const char* display;
    const char* wayland;
    const char* reason;
  };
  // An empty variable counts as unset. The line names the variables that are set, so both appear
  // when both are.
  const Case cases[] = {
      {nullptr, nullptr, "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)"},
      {"", "", "no display is set (DISPLAY and WAYLAND_DISPLAY are empty)"},
      {":93", nullptr, "no X server answers at DISPLAY=:93"},
      {nullptr, "wayland-1", "no Wayland compositor answers at WAYLAND_DISPLAY=wayland-1"},
      {":0", "wayland-0", "no display answers at DISPLAY=:0 or WAYLAND_DISPLAY=wayland-0"},
  };
  for (const Case& c : cases) EXPECT_EQ(noDisplayReason(c.display, c.wayland), c.reason);
}

}  // namespace
}  // namespace kri

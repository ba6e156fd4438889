/*
 * Checks a sample of SDL key codes against the engine codes the host translates them into.
 */
#include "desktop/key_mapping.h"

#include <gtest/gtest.h>

#include <utility>

namespace kri {
namespace {

TEST(HostKeysTest, SdlKeysMapOntoEngineCodes) {
  // Holds both ends of the letters and of the digits; caps lock stands for the keys with no engine
  // code.
  const std::pair<SDL_Keycode, brio::KeyCode> cases[] = {
      {SDLK_a, brio::KeyCode::KEY_A},          {SDLK_z, brio::KeyCode::KEY_Z},
      {SDLK_0, brio::KeyCode::KEY_0},          {SDLK_9, brio::KeyCode::KEY_9},
      {SDLK_F12, brio::KeyCode::KEY_F12},      {SDLK_ESCAPE, brio::KeyCode::KEY_BACK},
      {SDLK_RETURN, brio::KeyCode::KEY_ENTER}, {SDLK_LEFT, brio::KeyCode::KEY_LEFT_ARROW},
      {SDLK_CAPSLOCK, brio::KeyCode::KEY_NONE}};
  for (const auto& c : cases) EXPECT_EQ(keyCodeFromSdl(c.first), c.second) << SDL_GetKeyName(c.first);
}

}  // namespace
}  // namespace kri

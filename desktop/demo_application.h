// The host's stand-in application until the game's own start-up exists: a coloured layer and a few sprites from a
// sprite sheet generated at start into a temp folder (removed again at exit). A tap moves the arrow there.
#pragma once

#include <string>

#include "engine/core/application.h"

namespace kri {

class DemoApplication : public brio::Application {
 public:
  DemoApplication() = default;
  ~DemoApplication() override;

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

 private:
  bool writeSpriteSheet();

  std::string m_folder;  // temp folder of the generated sheet
};

}  // namespace kri

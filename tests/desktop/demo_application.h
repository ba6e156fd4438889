// The application the host tests run: a coloured layer and a few sprites from a sprite sheet generated at start
// into a temp folder (removed again with the application). A tap moves the arrow there.
#pragma once

#include "engine/core/application.h"
#include "support/temp_dir.h"

namespace kri {

class DemoApplication : public brio::Application {
 public:
  DemoApplication() = default;

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

 private:
  bool writeSpriteSheet();

  kri_test::TempDir m_folder{"kri-demo"};  // holds the generated sheet
};

}  // namespace kri

// The small row of status icons that floats over a fighting role while signed statuses act on it: a stretched
// background and one half-size icon per status, centred; the row pops in with its first icon and shrinks away
// with its last, whose sprite waits 0.4 s so that a new icon can take it over. Engine thread.
#pragma once

#include <string>

#include "engine/core/node.h"

namespace brio {
class Scale9Sprite;
}  // namespace brio

class SkillBuffStatus : public brio::Node {
 public:
  static constexpr const char* kBackgroundFrame = "game_bg_buff_3.png";
  static constexpr const char* kFadingName = "delayRemoveRes";
  static constexpr int kDelayedRemovalTag = 911;
  static constexpr float kIconSize = 32.f;
  static constexpr float kIconScale = 0.5f;
  static constexpr float kSpacing = 2.f;

  static SkillBuffStatus* create();
  bool init() override;

  // The icon of name + ".png"; nothing when it is shown already or the frame does not exist.
  void addBuffStatus(const std::string& name);
  // Removes the icon of that name; nothing when it is not shown.
  void removeBuffStatus(const std::string& name);
  void doAniScale(bool show);
  void refreshTelescopicBG();
  void refreshBuffStatusPosition();

  brio::Node* getIconRow() const { return m_iconRow; }
  brio::Scale9Sprite* getBackground() const { return m_background; }
  bool isPendingRemoval() const { return m_pendingRemoval; }

 private:
  void createBuffBG();
  int _iconCount() const;

  brio::Scale9Sprite* m_background = nullptr;
  brio::Node* m_iconRow = nullptr;
  bool m_pendingRemoval = false;
};

// The counter of the tap-for-gold mini game: the mini game's coins add their gold to it instead of to the player;
// when the game is over it flies to the top bar's gold icon and credits the whole sum at once, saved. Its look is
// the layout node "a_mini_game_golds" (an icon "sp_icon" and a label "lb_gold"); without that layout it counts and
// credits all the same. Engine thread only.
#pragma once

#include "engine/core/node.h"
#include "main/data/SmartBigNum.h"

class MiniGameShowGolds : public brio::Node {
 public:
  static constexpr const char* kLayoutName = "a_mini_game_golds";
  static constexpr const char* kIconName = "sp_icon";
  static constexpr const char* kLabelName = "lb_gold";
  static constexpr float kFlySeconds = 0.5f;

  // Autoreleased; null only when the node cannot be made.
  static MiniGameShowGolds* create();
  ~MiniGameShowGolds() override;

  // The layout loaded into this node (one log line when the player's layout group has none), its icon and label
  // found by name, the label showing the sum (0).
  bool init() override;
  // Adds the amount (null adds nothing); the icon pulses and the label shows the new sum in its short form.
  void gainGolds(const SmartBigNum* amount);
  // Flies in kFlySeconds to the top bar's gold icon, credits the sum there once, then leaves its parent. A second
  // call does nothing.
  void startFly();
  const SmartBigNum& getGolds() const { return golds; }
  bool isFlying() const { return m_flying; }

  brio::Node* icon = nullptr;       // "sp_icon" of the layout, or null
  brio::Node* goldLabel = nullptr;  // "lb_gold" of the layout, or null
  SmartBigNum golds;

 protected:
  // The sound, then the sum to the player's gold, saved.
  virtual void _onFlyFinished();
  void _refreshShowGolds();

 private:
  bool m_flying = false;
};

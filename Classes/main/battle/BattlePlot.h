// The tutorial plot of the battle, between the battle logic and the battle scene: the choice of plot at each
// battle start (by tutorial step, stage and phase), and the shared building blocks of the plots: button tips built
// for the tutorial overlay, follow arrows, the apple's speech bubbles, listener nodes on the player values, and the
// two weak guides (to the battle button, to several fingers).
//
// What the plots need of the HUD, the windows and the game settings comes in through BattlePlotHooks; a hook not
// set is skipped (a number hook then reads 0, a flag hook false). Engine thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "main/battle/BattleLogic.h"

namespace brio {
class Node;
}  // namespace brio

class RoleStoringInfo;
struct NoviceGuideInfo;
struct UserValueChangeEvent;

// The plots a battle start can run.
enum class PlotId {
  AppleTalkRightUI,
  AppleStronger,
  CheckPearOccur,
  BoxStart,
  CheckFiveItemUnlock,
  UnlockDoubleGold,
  CheckNineItemUnlock,
  MultiTouch,
  MixStart,
  RateUs,
  CheckBottomCD,
  SecondFairyOccur,
  WeakGuideFreeBattleCD,
};

// What a battle start's dispatch reads besides the step, the stage and the phase.
struct PlotDispatchInput {
  int step = 0;
  int stage = 1;
  bool attackPhase = false;
  int doubleGoldStage = 0;   // the game settings' "adsMana" third value
  int secondFairyStage = 0;  // the first value of "multipleFairy"
  int ownedFairies = 0;
};

struct PlotDispatch {
  int step = 0;  // the step after the dispatch (12 at stage 9 when it was lower)
  bool weakGuideToAttack = false;
  std::vector<PlotId> plots;  // in the order they run
};

// What the plots ask of parts built elsewhere.
struct BattlePlotHooks {
  std::function<void()> topBarCheckStage;
  std::function<float()> battleButtonCdPercent;  // the battle button's cool-down, above 0 while it runs
  std::function<int()> doubleGoldStage;
  std::function<int()> secondFairyStage;
  std::function<int()> ownedFairies;
  std::function<std::string(const std::string& id)> text;  // a text id's words; the id itself when not set
  std::function<void(const std::string& name)> track;      // an analytics point; the tracker when not set
  std::function<bool(const std::string& key)> loadFlag;    // a per-save bool ("IS_NO_GUIDE_CUT", ...)
  std::function<void(const std::string& key)> saveFlag;    // saves it as true
  // The battle's side of the opening plots (the frame update's spawning, the interface bridge, the windows).
  std::function<brio::Node*(int slot)> heroBySlot;                      // the battle context's hero when not set
  std::function<bool()> fairyOnField;                                   // the logic's fighting fairy when not set
  std::function<void(brio::Node* hero)> resetAppleRecord;               // level zero, attributes again, saved
  std::function<void(std::function<void()> onHidden)> showFairySelect;  // the first-fairy window (saves step 2)
  std::function<brio::Node*(int roleId)> createOneEnemy;                // null when none was made
  std::function<void(bool on, float nextEnemyIn)> setEnemySpawning;
  std::function<int()> killCount;
  std::function<void()> enableTopBar;
  std::function<void(brio::Node* enemy, std::function<void()> onDie)> startCaptureEnemy;  // capture and its death
  std::function<void(bool withRole)> endCaptureEnemy;
  std::function<void(bool on)> setCaptureInGuide;
  std::function<void()> refreshBattleButton;  // the battle button's enable flag again
  std::function<void()> endBattleButtonCd;    // cuts the running cool-down to its end
  std::function<void()> closeMainMenu;
  std::function<void()> enableRightBar;
  std::function<void(int tab)> activateRightPanel;
  std::function<float(int index)> skillCdPercent;  // the fighting fairy's skill at index, above 0 while cooling
  std::function<void(bool on)> enableSkillBar;
  std::function<void(bool on)> setBattleButtonEnabled;
  std::function<void()> refreshCaptureButton;
  std::function<brio::Node*(int roleId)> createOneCaptureEnemy;  // marked as being captured; null when none
  std::function<void(float seconds)> cutCaptureSkillCd;          // the fighting fairy's last skill
  std::function<int()> goldMainNumber;
  std::function<void(int golds)> addGolds;
  // Sets the new-role card's show-up callback; false when the card is not open.
  std::function<bool(std::function<void()> shown)> onRoleCardShown;
  // The later plots' windows: each sets the window's close (or hide) callback; false when it is not open.
  std::function<bool(std::function<void()> closed)> onTreasureBoxClosed;
  std::function<bool(std::function<void()> hidden)> onPropsUnlockHidden;
  // Scrolls the role bag's list "l_RoleView" so that the role's cell is in its middle; the cell, or null.
  std::function<brio::Node*(const std::shared_ptr<RoleStoringInfo>& role)> scrollRoleViewTo;
  std::function<brio::Node*()> createRateUsWindow;     // made hidden, removed when hidden; null when none
  std::function<void(brio::Node* window)> showWindow;  // a battle window's show; made visible when not set
  std::function<int(int index)> skillCdSeconds;        // whole seconds left of the fairy's skill at index; 0 outside it
  // The arriving fairy's display node from its role row's layout data, playing "stand"; null when none.
  std::function<brio::Node*(int roleId)> createFairyDisplay;
};

class BattlePlot : public BattleLogic {
 public:
  // Tags of the plot nodes.
  static constexpr int kTagTapHint = 100;
  static constexpr int kTagFollowArrow = 520;
  static constexpr int kTagListenCaptureNextStage = 521;
  static constexpr int kTagListenFirstSkill = 522;
  static constexpr int kTagListenFirstAttack = 523;
  static constexpr int kTagListenRoleLevelUp = 524;
  static constexpr int kTagListenCaptureResult = 525;
  static constexpr int kTagListenFusion = 526;
  static constexpr int kTagCaptureSaveArrow = 527;
  static constexpr int kTagFiveItemArrow = 528;
  static constexpr int kTagBoxSaveArrow = 529;
  static constexpr int kTagNineItemArrow = 530;
  static constexpr int kTagBattleCdArrow = 1520;
  static constexpr float kMultiTouchFrames = 360.f;
  static constexpr const char* kKeyNoGuideCut = "IS_NO_GUIDE_CUT";
  static constexpr const char* kKeyGuideCutB = "HAS_GUIDE_CUT_B";
  static constexpr const char* kMultiFingerName = "MultiFinger";

  static void setPlotHooks(const BattlePlotHooks& hooks);
  static BattlePlotHooks& plotHooks();

  // The plots of one battle start; pure.
  static PlotDispatch dispatchPlots(const PlotDispatchInput& input);
  // The battle start's plots: the top bar's stage check, the weak guide, the step of stage 9, then the plots.
  void onBattleStartPlots();

  void _bindButtonGuideArrow();
  void _unbindButtonGuideArrow();
  // A tip node for a button step: the text layout and the pointer, placed by the step's direction around target
  // (the overlay's last highlighted node when target is null; unplaced when there is none either).
  brio::Node* _createButtonGuideArrow(const NoviceGuideInfo& info, brio::Node* target);
  // A follow arrow: the tip added to layer at z, kept at the button's world position plus the first offset until
  // the button has no parent or done() holds; it then removes itself and runs gone. Null when the tip could not be
  // made (no button or layer, or the tag already on the layer).
  brio::Node* _addFollowArrow(const NoviceGuideInfo& info, brio::Node* button, brio::Node* layer, int z, int tag,
                              const std::string& key, std::function<bool()> done, std::function<void()> gone = nullptr);
  // A speech bubble on the speaker; done runs once, when the bubble's action calls "done", at once when the
  // layout cannot be built or the speaker is gone, and when the bubble leaves the scene before calling it. The
  // bubble, or null when done already ran.
  brio::Node* _showBubble(brio::Node* speaker, const std::string& layout, const std::string& textId, int fontSize,
                          std::function<void()> done);
  // A node with the tag on the scene listening to the player values; false when one with that tag is there.
  bool _addListenerNode(int tag, std::function<bool(const UserValueChangeEvent&)> handler);
  void _weakGuideToAttack();
  void _weakGuideMultiTouch(bool onlyCrowded);
  void _track(const std::string& name) const;
  std::string _text(const std::string& id) const;

  // Whether a plot's node is still on the field (a battle object also alive).
  static bool isOnField(const brio::Node* node);
  // A node in the scene that takes touches: a button must also be enabled.
  static bool isEnabledButton(const brio::Node* node);
  // Lifts a node still on the field above the overlay's mask (z 1) or puts it back (z 0).
  static void raiseOnField(brio::Node* node, float z);
  // Records the tutorial step through the battle's hooks.
  static void saveMainPlayStep(int step);
  // Points at the level-up button buttonName beside the main menu button while the button is enabled.
  void _followLevelUpButton(const std::string& buttonName, const std::string& text);
  brio::Node* _heroBySlot(int slot) const;
  // A plot that cannot go on: spawning, battle input, captures in the guide and the battle button back on, the
  // overlay closed; no step is saved, so the plot starts again at the next battle start.
  void _abandonPlot(const char* why);
  // Inserts the steps and runs the first; false (the plot abandoned) when it does not run.
  bool _runGuideSteps(const std::vector<NoviceGuideInfo>& steps);
  static NoviceGuideInfo highlightStep(int id, int next, const std::string& target);
  static NoviceGuideInfo buttonStep(int id, int next, const std::string& target, int direction,
                                    const std::string& text);

  // Takes a tip off the scene with its per-frame functions.
  static void removeTip(brio::Node* tip);
  // The tip goes when the custom event arrives; then runs after (it may be empty).
  static void removeOnEvent(brio::Node* tip, const std::string& event, std::function<void()> then);
  // The tip goes when the stage changes; then runs after.
  static void removeOnStageChange(brio::Node* tip, std::function<void()> then);
  // The button of that name pressed as if tapped; false when there is none.
  static bool pressButton(const std::string& name);
  // The hero of a team slot held by the plot, its node named; null when the slot is empty.
  brio::Node* _takeHero(brio::RefPtr<brio::Node>& held, int slot, const char* name);

  void startPlot_MultiTouch();
  void startPlot_CheckBottomCD(int index);
  void startPlot_WeakGuideFreeBattleCD();
  void startPlot_WeakGuideCutSkillCD(int index);

  brio::RefPtr<brio::Node> appleHero;
  brio::RefPtr<brio::Node> pearHero;
  brio::RefPtr<brio::Node> plotEnemy;

 protected:
  BattlePlot() = default;
  // The overlay's steps and its tip builder call back into the battle that filled them last: when that battle
  // goes, the overlay goes with it, so no pending step or tip can reach a freed battle.
  ~BattlePlot();

 private:
  void _runPlot(PlotId plot);
  // From stage 16 a used skill button's "BottomCutSkill" (its index as the user data) checks the cut hint.
  void _listenBottomCutSkill();

  bool cutSkillListened = false;
  // The battle whose plots filled the overlay last (engine thread).
  static BattlePlot* m_guideUser;
};

/*
 * Guides the player through the treasure box, the free item unlocks and the double-gold offer. The
 * box plot is a chain: a guide ends in the shop, then window hooks and short timers lead through
 * three steps to the save button. The unlock plots and the gold offers are entered on their own
 * and hang a tip on a button found by node name. When a tip has done its work, control mostly
 * returns to the weak guide to the attack button. A missing window, button or layer ends the plot
 * concerned quietly.
 */
#include "main/battle/PlotTreasure.h"

#include "engine/core/log.h"
#include "framework/ui/NoviceGuide.h"
#include "framework/util/GameUtils.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/BattlePlot.h"
#include "main/battle/BattleScene.h"
#include "main/data/UserInfo.h"

namespace {

constexpr float kFirstBubble = 0.75f;
constexpr int kSmallFont = 15;
constexpr float kShopDelay = 1.f;
constexpr float kAfterShop = 0.1f;
constexpr float kAfterBox = 0.4f;
constexpr float kAfterCard = 1.f;
constexpr float kUnlockTipAfter = 0.3f;
constexpr float kFreeGoldAfter = 1.f;
constexpr int kGuideZ = 100;
constexpr int kBoxTab = 4;

UserValues& values() { return UserInfo::getInstance()->getUserValues(); }

void note(const char* what) { brio::log(brio::LogLevel::Info, "PlotTreasure", "%s", what); }

NoviceGuideInfo handTip(const std::string& target, const std::string& text) {
  NoviceGuideInfo info = BattlePlot::buttonStep(0, 0, target, 0, text);
  info.tipsY = 2;
  return info;
}

// A tip for a button on the guide layer; null when the button or the layer is missing.
brio::Node* guideTip(BattlePlot& plot, const NoviceGuideInfo& info, brio::Node* button, int z) {
  brio::Node* layer = plot.environment != nullptr ? plot.environment->getGuideUILayer() : nullptr;
  if (button == nullptr || layer == nullptr) return nullptr;
  brio::Node* tip = plot._createButtonGuideArrow(info, button);
  layer->addChild(tip, z);
  return tip;
}

}  // namespace

void PlotTreasure::startPlot_BoxStart(BattlePlot& plot) {
  plot._bindButtonGuideArrow();
  // Both heroes are fetched and named before the check below, since the guide highlights "G-apple"
  // and the bubble hangs on the pear hero.
  plot._takeHero(plot.appleHero, 1, "G-apple");
  plot._takeHero(plot.pearHero, 2, "G-pear");
  if (!BattlePlot::isOnField(plot.appleHero.get()) || !BattlePlot::isOnField(plot.pearHero.get())) {
    plot._abandonPlot("no apple or pear hero");
    return;
  }
  NoviceGuideInfo apple = BattlePlot::highlightStep(6010, 6020, "G-apple");
  // The highlight names the apple hero alone, so the pear hero, who speaks the bubble, is raised
  // for the same time and lowered when the step ends.
  apple.onTrigger = [&plot] { BattlePlot::raiseOnField(plot.pearHero.get(), 1.f); };
  apple.onFinish = [&plot] { BattlePlot::raiseOnField(plot.pearHero.get(), 0.f); };
  NoviceGuideInfo menu = BattlePlot::buttonStep(6020, 6030, "l_MainMenuBtn", 2, "");
  menu.hideOnFinish = true;
  NoviceGuideInfo box = BattlePlot::buttonStep(6030, 0, "l_TreasureBtn0", 0, "open_box");
  box.closeOnFinish = true;
  box.runDelay = kShopDelay;
  // The next step waits 0.1 s after the guide closes before it asks for the box window.
  box.onFinish = [&plot] {
    plot.scene->scheduleOnce([&plot](float) { startPlot_BoxRoleGetStep1(plot); }, kAfterShop, "PL:BoxOpened");
  };
  if (!plot._runGuideSteps({apple, menu, box})) return;
  // Scheduled only once the guide runs, because the bubble's end asks that guide for its next
  // step.
  plot.scene->scheduleOnce(
      [&plot](float) {
        plot._showBubble(plot.pearHero.get(), "a_apple_bubble", "find_box", kSmallFont, [&plot] {
          plot._track("Guide6-OpenBox-Fin");
          values().setShopButtonEnabled(1);
          values().setShopButtonEnabled(2);
          if (BattlePlot::plotHooks().activateRightPanel) BattlePlot::plotHooks().activateRightPanel(kBoxTab);
          // The progress is saved as soon as the bubble ends, before the guide moves to the menu
          // button, so breaking off later in the guide does not lose step 10.
          BattlePlot::saveMainPlayStep(kMainPlayBoxReached);
          NoviceGuide::dispatchNextStepRequest(nullptr);
        });
      },
      kFirstBubble, "PL:BoxBubble");
}

void PlotTreasure::startPlot_BoxRoleGetStep1(BattlePlot& plot) {
  const BattlePlotHooks& h = BattlePlot::plotHooks();
  // The hook's result tells whether there was a window to wait for; on false, or with no hook, the
  // callback is not counted on and the chain stops with a note.
  const bool open = h.onTreasureBoxClosed && h.onTreasureBoxClosed([&plot] {
    plot.scene->scheduleOnce([&plot](float) { startPlot_BoxRoleGetStep2(plot); }, kAfterBox, "PL:BoxClosed");
  });
  if (!open) note("no treasure box window; the box guide ends here");
}

void PlotTreasure::startPlot_BoxRoleGetStep2(BattlePlot& plot) {
  const BattlePlotHooks& h = BattlePlot::plotHooks();
  const bool open = h.onRoleCardShown && h.onRoleCardShown([&plot] {
    plot.scene->scheduleOnce([&plot](float) { startPlot_BoxRoleGetStep3(plot); }, kAfterCard, "PL:BoxCard");
  });
  if (!open) note("no new-role card; the box guide ends here");
}

void PlotTreasure::startPlot_BoxRoleGetStep3(BattlePlot& plot) {
  brio::Node* save = GameUtils::findNodeByName("l_SaveBtn");
  brio::Node* layer = plot.environment != nullptr ? plot.environment->getGuideUILayer() : nullptr;
  brio::Node* tip = plot._addFollowArrow(handTip("l_SaveBtn", "Box_Save_Role"), save, layer, kGuideZ,
                                         BattlePlot::kTagBoxSaveArrow, "BoxRoleSave", nullptr,
                                         [&plot] { plot._weakGuideToAttack(); });
  // The save button's tip goes when the role window hides, and the weak guide to the attack takes
  // over.
  if (tip != nullptr)
    BattlePlot::removeOnEvent(tip, "CaptureRoleInfoUIHideDown", [&plot] { plot._weakGuideToAttack(); });
}

void PlotTreasure::_pointAtFreeUnlock(BattlePlot& plot, int tag, const std::string& text, const std::string& key) {
  plot.scene->scheduleOnce(
      [&plot, tag, text, key](float) {
        brio::Node* button = GameUtils::findNodeByName("l_PropsUnlockFreeBtn");
        brio::Node* holder = button != nullptr ? button->getParent() : nullptr;
        // A holder that already carries this tag has its tip, so calling the plot twice does not
        // stack a second one.
        if (holder == nullptr || holder->getChildByTag(tag) != nullptr) return;
        brio::Node* tip = plot._createButtonGuideArrow(handTip("l_PropsUnlockFreeBtn", text), button);
        // The arrow goes under the button's parent, so its position is turned from world
        // coordinates into those of that parent.
        tip->setPosition(holder->convertToNodeSpace(tip->getPosition()));
        tip->setTag(tag);
        holder->addChild(tip, button->getLocalZOrder() + 1);
        // The tip's own callback asks the holder for its parent, so the holder has to stay alive
        // after it was taken off the screen.
        brio::RefPtr<brio::Node> held(holder);
        // An interval of 0 runs the check every frame; once the holder has no parent the tip is
        // removed and the weak guide starts.
        tip->schedule(
            [&plot, tip, held](float) {
              if (held->getParent() != nullptr) return;
              BattlePlot::removeTip(tip);
              plot._weakGuideToAttack();
            },
            0.f, key);
        BattlePlot::removeOnEvent(tip, "ProposUnlockUIHideDown", nullptr);
      },
      kUnlockTipAfter, "PL:" + key);
}

void PlotTreasure::startPlot_CheckFiveItemUnlock(BattlePlot& plot) {
  plot._track("Guide5-PropsUnlock");
  const BattlePlotHooks& h = BattlePlot::plotHooks();
  // The callback is registered before the tip is placed, so closing the window moves the tutorial
  // on even when no tip could be made.
  const bool open = h.onPropsUnlockHidden && h.onPropsUnlockHidden([&plot] {
    startPlot_CheckNextTheme(plot);
    values().breakPropsUnlockGuide();
  });
  if (!open) {
    note("no item-unlocked window at stage 5");
    return;
  }
  _pointAtFreeUnlock(plot, BattlePlot::kTagFiveItemArrow, "Props_Unlock_Five", "PropsUnlockFive");
}

void PlotTreasure::startPlot_CheckNextTheme(BattlePlot& plot) {
  plot._track("Guide5-Final");
  plot._weakGuideToAttack();
  values().setRightButtonEnabled(4);
  values().setShopButtonEnabled(3);
}

// Follows the stage 5 plot, but the window's closing leads straight to the weak guide and enables
// no further buttons.
void PlotTreasure::startPlot_CheckNineItemUnlock(BattlePlot& plot) {
  plot._track("Guide9-PropsUnlock");
  const BattlePlotHooks& h = BattlePlot::plotHooks();
  const bool open = h.onPropsUnlockHidden && h.onPropsUnlockHidden([&plot] {
    plot._weakGuideToAttack();
    values().breakPropsUnlockGuide();
  });
  if (!open) {
    note("no item-unlocked window at stage 9");
    return;
  }
  _pointAtFreeUnlock(plot, BattlePlot::kTagNineItemArrow, "Props_Unlock_Nine", "PropsUnlockNine");
}

void PlotTreasure::startPlot_unlockDoubleGold(BattlePlot& plot) {
  brio::Node* unlock = GameUtils::findNodeByName("sb_unlock");
  // A nonzero stored value means the offer was already made; a missing button leaves the mark
  // untouched, so the offer can still come later.
  if (unlock == nullptr || values().getFirstPlayByName(kFirstUnlockDoubleGold) != 0) return;
  values().breakFirstPlay(kFirstUnlockDoubleGold);
  plot._track("Guide7-unlockDoubleGold");
  brio::Node* tip = guideTip(plot, BattlePlot::buttonStep(0, 0, "sb_unlock", 0, "double_gold_tips_1001"), unlock, 0);
  if (tip == nullptr) return;
  BattlePlot::removeOnStageChange(tip, nullptr);
  // Pressing the button leads to the free offer 1 s later, whereas a stage change just takes the
  // tip away.
  BattlePlot::removeOnEvent(tip, "dispatch_local_event_doubleGold_x2_btn", [&plot] {
    plot.scene->scheduleOnce([&plot](float) { startPlot_freeDoubleGold(plot); }, kFreeGoldAfter, "PL:FreeGold");
  });
}

void PlotTreasure::startPlot_freeDoubleGold(BattlePlot& plot) {
  brio::Node* free = GameUtils::findNodeByName("al_adsFree");
  brio::Node* ads = GameUtils::findNodeByName("StretchButton_ads");
  // The button node may exist while a parent hides it, so its visibility is checked up through the
  // parents before the one-time mark is spent.
  if (free == nullptr || !GameUtils::isVisibleRecursively(free) || ads == nullptr) return;
  if (values().getFirstPlayByName(kFirstFreeDoubleGold) != 0) return;
  values().breakFirstPlay(kFirstFreeDoubleGold);
  plot._track("Guide7-FreeDoubleGold");
  brio::Node* tip = guideTip(plot, handTip("StretchButton_ads", ""), ads, kGuideZ);
  if (tip == nullptr) return;
  BattlePlot::removeOnStageChange(tip, [&plot] { plot._weakGuideToAttack(); });
  BattlePlot::removeOnEvent(tip, "dispatch_local_event_doubleGold_tips_btn", [&plot] { plot._weakGuideToAttack(); });
}

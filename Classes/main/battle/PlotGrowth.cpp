/*
 * Runs the level-up and capture parts of the tutorial as a chain of guide steps, speech bubbles,
 * timers and value listeners. Each part starts by looking at the saved step, so a player who comes
 * back halfway skips the talk and goes straight to the closing wait. Bubbles play while the guide
 * stands on the hero, and the last bubble asks the guide for its next step. Progress is mostly
 * saved by listeners on stage or role changes, not by the button presses themselves.
 */
#include "main/battle/PlotGrowth.h"

#include "framework/ui/NoviceGuide.h"
#include "framework/util/GameUtils.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/BattlePlot.h"
#include "main/battle/BattleScene.h"
#include "main/data/UserInfo.h"
#include "main/data/UserValueChangeEvent.h"

namespace {

constexpr float kFirstBubble = 0.75f;
constexpr int kSmallFont = 15;
constexpr int kBubbleFont = 17;
constexpr float kStepDelay = 0.3f;
constexpr float kBagDelay = 1.f;
constexpr float kPearAfter = 4.f;
constexpr float kGuideAfterPear = 4.f;
constexpr float kCardDelay = 1.f;
constexpr float kCutAll = 9999.f;
constexpr int kGoldFloor = 9;
constexpr int kGoldGift = 10;

// Without the hook this gives 0, which matches neither resume step, so the plots play from their
// beginning.
int tutorialStep() { return BattleLogic::hooks().mainPlayStep ? BattleLogic::hooks().mainPlayStep() : 0; }

void callHook(const std::function<void()>& hook) {
  if (hook) hook();
}

// The name given here is what the highlight steps use to find the hero, so this has to run before
// any of them. With no hero in slot 1, appleHero stays null.
void takeApple(BattlePlot& plot) {
  plot._bindButtonGuideArrow();
  plot.appleHero = plot._heroBySlot(1);
  if (plot.appleHero) plot.appleHero->setName("G-apple");
}

}  // namespace

void PlotGrowth::startPlot_AppleStronger(BattlePlot& plot) {
  takeApple(plot);
  // Step 6 is saved after the second bubble, so finding it here means the talk has been seen and
  // the wait for the next stage is all that is left.
  if (tutorialStep() == 6) {
    startPlot_CheckAppleAutoAttackUntilNextState(plot);
    return;
  }
  NoviceGuideInfo apple = BattlePlot::highlightStep(3010, 3020, "G-apple");
  NoviceGuideInfo menu = BattlePlot::buttonStep(3020, 3030, "l_MainMenuBtn", 2, "");
  menu.hideOnFinish = true;
  menu.runDelay = kStepDelay;
  menu.onFinish = [] {
    const BattlePlotHooks& h = BattlePlot::plotHooks();
    // Tops up a player who may be unable to pay for the level-up ahead: a main number of 9 gets 10
    // added, a main number of 10 gets nothing.
    if (h.goldMainNumber && h.addGolds && h.goldMainNumber() <= kGoldFloor) h.addGolds(kGoldGift);
  };
  NoviceGuideInfo levelUp = BattlePlot::buttonStep(3030, 0, "l_RoleBagItemLVBtn", 0, "role_level_up");
  levelUp.closeOnFinish = true;
  levelUp.runDelay = kBagDelay;
  levelUp.onFinish = [&plot] { startPlot_CheckAppleAutoAttackUntilNextState(plot); };
  // If the guide does not start, the bubbles are not scheduled either, as their last act is to
  // move that guide on.
  if (!plot._runGuideSteps({apple, menu, levelUp})) return;
  plot.scene->scheduleOnce(
      [&plot](float) {
        plot._showBubble(plot.appleHero.get(), "a_apple_bubble2", "my_home", kSmallFont, [&plot] {
          plot._showBubble(plot.appleHero.get(), "a_apple_bubble", "i_want_strong", kBubbleFont, [] {
            // The panel is opened and the step saved before the request, which takes the guide
            // from the hero to the menu button.
            UserInfo::getInstance()->getUserValues().setRightButtonEnabled(2);
            if (BattlePlot::plotHooks().activateRightPanel) BattlePlot::plotHooks().activateRightPanel(2);
            BattlePlot::saveMainPlayStep(6);
            NoviceGuide::dispatchNextStepRequest(nullptr);
          });
        });
      },
      kFirstBubble, "PL:StrongBubble");
}

// Reached both when the level-up step finishes and on a return at step 6, so it sets up its own
// button arrow, attack hint and listener and relies on nothing from the guide.
void PlotGrowth::startPlot_CheckAppleAutoAttackUntilNextState(BattlePlot& plot) {
  plot._followLevelUpButton("l_RoleBagItemLVBtn", "role_level_up");
  plot._weakGuideToAttack();
  plot._addListenerNode(BattlePlot::kTagListenRoleLevelUp, [&plot](const UserValueChangeEvent& e) {
    if (e.type != UserValueType::Stage) return false;
    plot._track("Guide3-KillBoss-Fin");
    BattlePlot::saveMainPlayStep(7);
    return true;
  });
}

void PlotGrowth::startPlot_CheckPearOccur(BattlePlot& plot) {
  takeApple(plot);
  if (tutorialStep() == 8) {
    startPlot_CheckCaptureNextStage(plot);
    return;
  }
  // The battle button is switched off for the length of the wait, so that no attack is sent before
  // the capture has been taught.
  const BattlePlotHooks& h = BattlePlot::plotHooks();
  if (h.setBattleButtonEnabled) h.setBattleButtonEnabled(false);
  if (h.setCaptureInGuide) h.setCaptureInGuide(false);
  plot.scene->scheduleOnce(
      [&plot](float) {
        const BattlePlotHooks& hooks = BattlePlot::plotHooks();
        plot.plotEnemy = hooks.createOneCaptureEnemy ? hooks.createOneCaptureEnemy(kPearId) : nullptr;
        // Both the pear and the apple hero on the field are needed by the steps that follow; with
        // either lacking, the plot is given up here.
        if (!plot.plotEnemy || !BattlePlot::isOnField(plot.appleHero.get())) {
          plot._abandonPlot("no pear made or no apple hero");
          return;
        }
        plot.plotEnemy->setPositionY(kPearY);
        plot.scene->scheduleOnce(
            [&plot](float) {
              // Looks every frame from 4 s after the pear appears, about 8 s after the plot began,
              // and starts the guide on the first frame without an open window.
              plot.scene->schedule(
                  [&plot](float) {
                    if (plot.environment->openWindowCount > 0) return;
                    // Stopped first, so the capture guide is started once.
                    plot.scene->unschedule("CheckWindowClosed");
                    startPlot_StartCapture(plot);
                  },
                  0.f, "CheckWindowClosed");
            },
            kGuideAfterPear, "PL:PearGuide");
      },
      kPearAfter, "PL:Pear");
}

void PlotGrowth::startPlot_StartCapture(BattlePlot& plot) {
  NoviceGuideInfo apple = BattlePlot::highlightStep(4010, 4020, "G-apple");
  // The pear is raised by 1 while the guide is on and set back to 0 when the capture step
  // finishes; the two calls belong together.
  apple.onTrigger = [&plot] { BattlePlot::raiseOnField(plot.plotEnemy.get(), 1.f); };
  NoviceGuideInfo capture = BattlePlot::buttonStep(4020, 0, "l_SkillBtn3", 1, "rescue_light");
  capture.hideOnFinish = true;
  capture.closeOnFinish = true;
  capture.onFinish = [&plot] {
    BattlePlot::raiseOnField(plot.plotEnemy.get(), 0.f);
    startPlot_CheckCaptureSuccess(plot);
  };
  if (!plot._runGuideSteps({apple, capture})) return;
  plot.scene->scheduleOnce(
      [&plot](float) {
        plot._showBubble(plot.appleHero.get(), "a_apple_bubble2", "my_friends", kSmallFont, [&plot] {
          plot._showBubble(plot.appleHero.get(), "a_apple_bubble", "rescue_pear", kBubbleFont, [] {
            const BattlePlotHooks& h = BattlePlot::plotHooks();
            // The cooldown is cut and the guide flag set before the button is refreshed, so the
            // refresh works from the new state when the guide reaches it.
            if (h.cutCaptureSkillCd) h.cutCaptureSkillCd(kCutAll);
            if (h.setCaptureInGuide) h.setCaptureInGuide(true);
            callHook(h.refreshCaptureButton);
            NoviceGuide::dispatchNextStepRequest(nullptr);
          });
        });
      },
      kFirstBubble, "PL:CaptureBubble");
}

void PlotGrowth::startPlot_CheckCaptureSuccess(BattlePlot& plot) {
  plot._addListenerNode(BattlePlot::kTagListenCaptureResult, [&plot](const UserValueChangeEvent& e) {
    // Success and the new role come as separate events. The first sets up the card's arrow and
    // returns false to keep listening; the role being added is what saves step 8 and ends the
    // wait.
    if (e.type == UserValueType::CaptureSucceeded) {
      plot.scene->scheduleOnce([&plot](float) { startPlot_CheckCaptureRoleGet(plot); }, kCardDelay, "PL:RoleGet");
      return false;
    }
    if (e.type != UserValueType::Roles || e.occur != UserValueOccur::Added) return false;
    plot._track("Guide4-Capture");
    BattlePlot::saveMainPlayStep(8);
    UserInfo::getInstance()->getUserValues().breakFirstCapture();
    const BattlePlotHooks& h = BattlePlot::plotHooks();
    callHook(h.refreshBattleButton);
    callHook(h.refreshCaptureButton);
    startPlot_CheckCaptureNextStage(plot);
    return true;
  });
}

// Only adds a hint on the new-role card. When the hook is not set or the save button is not found,
// no arrow appears, and the capture is still recorded by the listener that scheduled this.
void PlotGrowth::startPlot_CheckCaptureRoleGet(BattlePlot& plot) {
  const BattlePlotHooks& h = BattlePlot::plotHooks();
  if (!h.onRoleCardShown) return;
  h.onRoleCardShown([&plot] {
    plot.scene->scheduleOnce(
        [&plot](float) {
          brio::Node* save = GameUtils::findNodeByName("l_SaveBtn");
          BattleEnvironment* env = plot.environment;
          NoviceGuideInfo info = BattlePlot::buttonStep(0, 0, "l_SaveBtn", 0, "Role_Get_Save");
          info.tipsY = 2;
          if (save == nullptr) return;
          brio::Node* arrow = plot._addFollowArrow(info, save, env->getGuideUILayer(), save->getLocalZOrder() + 1,
                                                   BattlePlot::kTagCaptureSaveArrow, "CaptureRoleSave", nullptr);
          // The arrow gets no end test of its own above, so this event is what takes it away when
          // the card hides.
          if (arrow != nullptr) BattlePlot::removeOnEvent(arrow, "CaptureRoleInfoUIHideDown", nullptr);
        },
        kCardDelay, "PL:SaveArrow");
  });
}

// Comes after a capture or on a return at step 8; the next stage change saves step 9.
void PlotGrowth::startPlot_CheckCaptureNextStage(BattlePlot& plot) {
  plot._weakGuideToAttack();
  UserInfo::getInstance()->getUserValues().resumePropsUnlockGuide();
  plot._addListenerNode(BattlePlot::kTagListenCaptureNextStage, [&plot](const UserValueChangeEvent& e) {
    if (e.type != UserValueType::Stage) return false;
    plot._track("Guide4-KillBoss-Fin");
    BattlePlot::saveMainPlayStep(9);
    return true;
  });
}

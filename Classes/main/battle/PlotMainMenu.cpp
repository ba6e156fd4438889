/*
 * Takes the player from the main menu through the first attack to the first skill. The four plots
 * follow one another: the talk ends in a wait for the battle button, the wait starts the attack
 * step, and pressing that button schedules the skill hint. Per-frame checks and delays join them,
 * all on the battle scene, and the plot object carries the hero and environment between them. A
 * saved step of 4 enters the chain at the wait.
 */
#include "main/battle/PlotMainMenu.h"

#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener_custom.h"
#include "framework/ui/NoviceGuide.h"
#include "framework/util/GameUtils.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/BattlePlot.h"
#include "main/battle/BattleScene.h"
#include "main/data/UserInfo.h"
#include "main/data/UserValueChangeEvent.h"

namespace {

constexpr float kFirstBubble = 0.75f;
constexpr int kBubbleFont = 17;
constexpr float kMenuDelay = 0.3f;
constexpr float kAfterMenu = 0.5f;
constexpr int kMainPlayMenuDone = 4;
constexpr int kMainPlaySkillBoss = 5;

// Without the hook the result is 0, which the callers read as a skill that is ready.
float skillCd(int index) {
  const BattlePlotHooks& h = BattlePlot::plotHooks();
  return h.skillCdPercent ? h.skillCdPercent(index) : 0.f;
}

}  // namespace

void PlotMainMenu::startPlot_AppleTalkRightUI(BattlePlot& plot) {
  plot._bindButtonGuideArrow();
  plot.appleHero = plot._heroBySlot(1);
  if (plot.appleHero) plot.appleHero->setName("G-apple");
  // Falls back to 3, the step at which the talk is played in full.
  const int step = BattleLogic::hooks().mainPlayStep ? BattleLogic::hooks().mainPlayStep() : 3;
  // Tested before the hero, since the wait needs no hero while the highlight and the bubbles below
  // do.
  if (step == kMainPlayMenuDone) {
    startPlot_CheckAttackPhase(plot);
    return;
  }
  if (!plot.appleHero) {
    plot._abandonPlot("no apple hero");
    return;
  }
  NoviceGuideInfo apple = BattlePlot::highlightStep(2010, 2020, "G-apple");
  NoviceGuideInfo menu = BattlePlot::buttonStep(2020, 0, "l_MainMenuBtn", 2, "");
  menu.hideOnFinish = true;
  menu.closeOnFinish = true;
  menu.runDelay = kMenuDelay;
  menu.onFinish = [&plot] {
    plot.scene->scheduleOnce(
        [&plot](float) {
          // Saved half a second after the menu step finishes, not at the press; leaving before
          // then plays the talk again.
          BattlePlot::saveMainPlayStep(kMainPlayMenuDone);
          startPlot_CheckAttackPhase(plot);
        },
        kAfterMenu, "PL:AfterMenu");
  };
  if (!plot._runGuideSteps({apple, menu})) return;
  plot.scene->scheduleOnce(
      [&plot](float) {
        plot._showBubble(plot.appleHero.get(), "a_apple_bubble", "perfect_atk", kBubbleFont, [&plot] {
          plot._showBubble(plot.appleHero.get(), "a_apple_bubble2", "fairy_strong", kBubbleFont, [] {
            const BattlePlotHooks& h = BattlePlot::plotHooks();
            // The right bar and its first panel are brought up before the guide is asked to go on
            // to the menu button.
            if (h.enableRightBar) h.enableRightBar();
            if (h.activateRightPanel) h.activateRightPanel(1);
            NoviceGuide::dispatchNextStepRequest(nullptr);
          });
        });
      },
      kFirstBubble, "PL:MenuBubble");
}

void PlotMainMenu::startPlot_CheckAttackPhase(BattlePlot& plot) {
  plot._followLevelUpButton("l_ElementLvUpBtn", "fairy_level_up");
  BattleEnvironment* env = plot.environment;
  plot.scene->schedule(
      [&plot, env](float) {
        const BattlePlotHooks& h = BattlePlot::plotHooks();
        const float cd = h.battleButtonCdPercent ? h.battleButtonCdPercent() : 0.f;
        // All three must clear in the same frame: no open window, no attack phase running, and a
        // cooldown of 0. A cooldown of 0.2 with everything else clear still waits.
        if (env->openWindowCount > 0 || env->attackPhase || cd > 0.f) return;
        // Stopped before the next plot starts, or the following frame would start it again.
        plot.scene->unschedule("CheckAttackPhase");
        startPlot_StartAttackAndCheckBoss(plot);
      },
      0.f, "CheckAttackPhase");
}

void PlotMainMenu::startPlot_StartAttackAndCheckBoss(BattlePlot& plot) {
  NoviceGuideInfo fight = BattlePlot::buttonStep(2040, 0, "l_OffenseBtn", 1, "fight_back");
  fight.hideOnFinish = true;
  fight.runWhenClosed = true;
  fight.closeOnFinish = true;
  fight.onFinish = [&plot] {
    plot._track("Guide2-StartBattle");
    plot.scene->scheduleOnce([&plot](float) { startPlot_UseFirstSkill(plot); }, kFirstSkillAfter, "PL:FirstSkill");
  };
  plot._bindButtonGuideArrow();
  plot._runGuideSteps({fight});
}

void PlotMainMenu::startPlot_UseFirstSkill(BattlePlot& plot) {
  // Added ahead of the early returns below, so the stage change saves step 5 even when no arrow is
  // shown.
  plot._addListenerNode(BattlePlot::kTagListenFirstSkill, [&plot](const UserValueChangeEvent& e) {
    if (e.type != UserValueType::Stage) return false;
    plot._track("Guide2-KillBoss-Fin");
    BattlePlot::saveMainPlayStep(kMainPlaySkillBoss);
    return true;
  });
  UserValues& values = UserInfo::getInstance()->getUserValues();
  // Opens the three positions 0 to 2, though the hint points at the first one.
  for (int pos = 0; pos < 3; ++pos) values.setSkillButtonEnabled(pos);
  const BattlePlotHooks& h = BattlePlot::plotHooks();
  if (h.enableSkillBar) h.enableSkillBar(true);
  // A skill still cooling down cannot be used now, so there is nothing to point at.
  if (skillCd(0) > 0.f) return;
  brio::Node* skill = GameUtils::findNodeByName("l_SkillBtn0");
  NoviceGuideInfo info = BattlePlot::buttonStep(0, 0, "l_SkillBtn0", 1, "use_skill");
  BattleEnvironment* env = plot.environment;
  // The arrow's end test covers the skill going on cooldown and the battle stopping; the listener
  // below covers the use of a skill.
  brio::Node* arrow = plot._addFollowArrow(info, skill, plot.objectUILayer, 0, BattlePlot::kTagFollowArrow,
                                           "CheckSkillGuide",
                                           [env] { return skillCd(0) > 0.f || !env->battleRunning; });
  if (arrow == nullptr) return;
  auto* used = brio::EventListenerCustom::create("BottomUserSkill", [arrow](brio::EventCustom*) {
    // The arrow's callbacks are stopped before it leaves its parent, so its follow check does not
    // run on a removed node.
    arrow->unscheduleAllCallbacks();
    arrow->removeFromParent();
  });
  env->eventDispatcher->addEventListenerWithSceneGraphPriority(used, arrow);
}

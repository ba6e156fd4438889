/*
 * Runs the opening tutorial as a chain of static steps, where one step starts the next through a
 * scene timer, the end of a guide step or an event callback. The state sits in the BattlePlot
 * passed by reference, mainly appleHero and plotEnemy, so the plot has to outlive the timers and
 * callbacks that capture it. The chain leads from the fairy choice over the first enemy to free
 * spawning and the attack button. Game actions go through hooks that are tested before use;
 * without the enemy-making hook the plot is abandoned.
 */
#include "main/battle/PlotOpening.h"

#include <memory>

#include "editor/layout/EditorJsonMapGroup.h"
#include "framework/ui/NoviceGuide.h"
#include "framework/util/GameUtils.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/BattlePlot.h"
#include "main/battle/BattleScene.h"
#include "main/data/UserInfo.h"
#include "main/data/UserValueChangeEvent.h"

namespace {

constexpr float kWallToEnemy = 1.f;
constexpr float kEnemyToGuide = 2.f;
constexpr float kBubbleAfterStart = 0.5f;
constexpr float kFirstBubble = 0.75f;
constexpr float kProtectTime = 2.5f;
constexpr float kNextEnemyIn = 2.f;
constexpr float kKillCheck = 0.1f;
constexpr float kButtonDelay = 0.5f;
constexpr int kMainPlayChosen = 2;
constexpr int kMainPlayFirstBoss = 3;

}  // namespace

void PlotOpening::startPlot_ChooseFairy(BattlePlot& plot) {
  GameUtils::getInstance()->setGlobalTouchAndKeyEnabled(true);
  const BattlePlotHooks& h = BattlePlot::plotHooks();
  if (h.setEnemySpawning) h.setEnemySpawning(false, 0.f);
  plot.appleHero = plot._heroBySlot(1);
  if (plot.appleHero) {
    // The guide steps find the hero by this name, so it has to match the "G-apple" handed to
    // highlightStep.
    plot.appleHero->setName("G-apple");
    if (h.resetAppleRecord) h.resetAppleRecord(plot.appleHero.get());
  }
  // Without the hook the step counts as 1, which opens the fairy choice; another step, such as 2,
  // goes straight to the wall.
  const int step = BattleLogic::hooks().mainPlayStep ? BattleLogic::hooks().mainPlayStep() : 1;
  if (step == 1) {
    onUIShow_ChooseFairy(plot);
    return;
  }
  startPlot_CreateWall(plot);
}

void PlotOpening::onUIShow_ChooseFairy(BattlePlot& plot) {
  plot._track("ChooseFairyStart");
  const BattlePlotHooks& h = BattlePlot::plotHooks();
  if (!h.showFairySelect) {
    // With no selection window to wait for, the choice counts as closed at once, so the chain does
    // not stall here.
    onUIHide_ChooseFairy(plot);
    return;
  }
  h.showFairySelect([&plot] { onUIHide_ChooseFairy(plot); });
}

void PlotOpening::onUIHide_ChooseFairy(BattlePlot& plot) {
  plot._track("ChooseFairyFin");
  startPlot_CreateWall(plot);
}

void PlotOpening::startPlot_CreateWall(BattlePlot& plot) {
  plot.goNextLogicStep();
  plot.scene->scheduleOnce([&plot](float) { startPlot_CreateFirstEnemy(plot); }, kWallToEnemy, "PL:FirstEnemy");
}

void PlotOpening::startPlot_CreateFirstEnemy(BattlePlot& plot) {
  const BattlePlotHooks& h = BattlePlot::plotHooks();
  const bool fairy = h.fairyOnField ? h.fairyOnField() : plot.getFightingFairy() != nullptr;
  if (!BattlePlot::isOnField(plot.appleHero.get()) || !fairy) {
    plot._abandonPlot("no apple hero or no fighting fairy");
    return;
  }
  plot.plotEnemy = h.createOneEnemy ? h.createOneEnemy(kFirstEnemyId) : nullptr;
  if (!plot.plotEnemy) {
    plot._abandonPlot("the first enemy was not made");
    return;
  }
  plot.scene->scheduleOnce([&plot](float) { startPlot_ProtectApple(plot); }, kEnemyToGuide, "PL:ProtectApple");
}

void PlotOpening::startPlot_ProtectApple(BattlePlot& plot) {
  NoviceGuideInfo step = BattlePlot::highlightStep(1010, 0, "G-apple");
  step.hideOnFinish = true;
  // The step moves on by itself after 2.5 s; the bubble scheduled below comes at 0.5 s, inside
  // that time.
  step.autoNextDelay = kProtectTime;
  step.closeOnFinish = true;
  step.onTrigger = [&plot] { BattlePlot::raiseOnField(plot.plotEnemy.get(), 1.f); };
  step.onFinish = [&plot] {
    BattlePlot::raiseOnField(plot.plotEnemy.get(), 0.f);
    startPlot_TapEnemy(plot);
  };
  // The tapping step is reached through onFinish, so when the guide does not start there is no
  // bubble to show either.
  if (!plot._runGuideSteps({step})) return;
  plot.scene->scheduleOnce(
      [&plot](float) { plot._showBubble(plot.appleHero.get(), "a_apple_bubble", "protect_apple", 0, nullptr); },
      kBubbleAfterStart, "PL:ProtectBubble");
}

void PlotOpening::startPlot_TapEnemy(BattlePlot& plot) {
  const BattlePlotHooks& h = BattlePlot::plotHooks();
  if (h.enableTopBar) h.enableTopBar();
  plot.battleInputEnabled = true;
  brio::Node* enemy = plot.plotEnemy.get();
  if (!BattlePlot::isOnField(enemy)) {
    _onFirstEnemyDie(plot);  // killed before its guide ended
    return;
  }
  // The tag keeps a second hint from being added to the same enemy.
  if (enemy->getChildByTag(BattlePlot::kTagTapHint) == nullptr) {
    if (brio::Node* hint = UserInfo::getInstance()->getEditorJsonMapGroup().createNode("a_tap_here", true, true)) {
      hint->setOpacity(0);
      const brio::Size size = enemy->getContentSize();
      hint->setPosition(size.width / 2.f, size.height / 2.f);
      enemy->addChild(hint, 100, BattlePlot::kTagTapHint);
    }
  }
  if (!h.startCaptureEnemy) return;
  // The flag is shared because a std::function may be copied, and the copies must see the same
  // value. It lets the enemy's death advance the plot once, however often the callback comes.
  auto once = std::make_shared<bool>(false);
  h.startCaptureEnemy(enemy, [&plot, once] {
    if (*once) return;
    *once = true;
    _onFirstEnemyDie(plot);
  });
}

// Reached by two ways: from the capture callback, or directly from startPlot_TapEnemy when the
// enemy is already gone.
void PlotOpening::_onFirstEnemyDie(BattlePlot& plot) {
  plot._track("Guide1-TapEnemyDie");
  if (plot.plotEnemy) plot.plotEnemy->removeChildByTag(BattlePlot::kTagTapHint);
  plot._showBubble(plot.appleHero.get(), "a_apple_bubble", "you_great", 0, nullptr);
  startPlot_ManyEnemies(plot);
  if (BattlePlot::plotHooks().endCaptureEnemy) BattlePlot::plotHooks().endCaptureEnemy(false);
}

void PlotOpening::startPlot_ManyEnemies(BattlePlot& plot) {
  const BattlePlotHooks& h = BattlePlot::plotHooks();
  if (h.setEnemySpawning) h.setEnemySpawning(true, kNextEnemyIn);
  plot.scene->schedule(
      [&plot](float) {
        const BattlePlotHooks& hooks = BattlePlot::plotHooks();
        // The count has to exceed kKillsToGoOn: with 3 kills the check keeps waiting, with 4 it
        // goes on.
        if ((hooks.killCount ? hooks.killCount() : 0) <= kKillsToGoOn) return;
        // The check repeats every 0.1 s, so it has to be taken off before the next plot starts, or
        // that plot would start again.
        plot.scene->unschedule("CheckKillEnemy");
        plot._track("Guide1-TapSomeDie");
        startPlot_SwitchAttackPhase(plot);
      },
      kKillCheck, "CheckKillEnemy");
}

void PlotOpening::startPlot_SwitchAttackPhase(BattlePlot& plot) {
  NoviceGuideInfo apple = BattlePlot::highlightStep(1020, 1030, "G-apple");
  NoviceGuideInfo fight = BattlePlot::buttonStep(1030, 0, "l_OffenseBtn", 1, "tap_war");
  fight.hideOnFinish = true;
  fight.closeOnFinish = true;
  fight.runDelay = kButtonDelay;
  fight.onTrigger = [] {
    if (BattlePlot::plotHooks().closeMainMenu) BattlePlot::plotHooks().closeMainMenu();
  };
  plot._bindButtonGuideArrow();
  // Returning false leaves other value changes unanswered; a Stage change records the progress as
  // step 3 and returns true.
  plot._addListenerNode(BattlePlot::kTagListenFirstAttack, [&plot](const UserValueChangeEvent& e) {
    if (e.type != UserValueType::Stage) return false;
    plot._track("Guide1-KillBoss-Fin");
    BattlePlot::saveMainPlayStep(kMainPlayFirstBoss);
    return true;
  });
  if (!plot._runGuideSteps({apple, fight})) return;
  plot.scene->scheduleOnce(
      [&plot](float) {
        plot._showBubble(plot.appleHero.get(), "a_apple_bubble", "success_def", 0, [&plot] {
          plot._showBubble(plot.appleHero.get(), "a_apple_bubble", "fight_back", 0, [] {
            const BattlePlotHooks& h = BattlePlot::plotHooks();
            if (h.endBattleButtonCd) h.endBattleButtonCd();
            if (h.refreshBattleButton) h.refreshBattleButton();
            // The apple step has no autoNextDelay, so this request, sent after both bubbles, is
            // what leads on to the battle button.
            NoviceGuide::dispatchNextStepRequest(nullptr);
          });
        });
      },
      kFirstBubble, "PL:SwitchBubble");
}

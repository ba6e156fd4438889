/*
 * Brings the second fairy into the battle and then points the player to it. A display node flies
 * in, speaks and flies off, driven by timers on the scene, while the actual gain is a separate
 * change to the role package made when the bubble's callback runs. Both ways, with or without a
 * display, end in the menu tip as long as there is a scene. Which fairy arrives and which bag
 * button is pressed both follow from the fighting fairy's id.
 */
#include "main/battle/PlotSecondFairy.h"

#include <string>

#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "framework/ui/NoviceGuide.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/BattlePlot.h"
#include "main/battle/BattleScene.h"
#include "main/data/RoleStaticInfo.h"
#include "main/data/UserInfo.h"

namespace {

constexpr float kFlyIn = 2.f;
constexpr float kFlyOut = 1.f;
constexpr float kAboveScreen = 100.f;
constexpr float kBubbleShift = 70.f;
constexpr int kFairyBagTab = 1;
constexpr int kMenuTipZ = -2;

RolePackage& package() { return UserInfo::getInstance()->getUserValues().getRolePackage(); }

// Gives 0 when no fairy is fighting; arrivingFairy then picks 1001.
int fightingFairyId() {
  const RoleStoringInfo::Shared& fighting = package().getFightingFairy();
  return fighting != nullptr ? fighting->getStaticID() : 0;
}

// A point 100 above the top edge at mid-width, used both as the start of the flight in and the end
// of the flight out.
brio::Vec2 offScreen() {
  const brio::Size win = brio::Director::getInstance().getWinSize();
  return brio::Vec2(win.width / 2.f, win.height + kAboveScreen);
}

// A role without a static row falls back to a zero base, so its bubble sits at (70, 70).
brio::Vec2 bubblePoint(int roleId) {
  const auto row = RoleStaticInfo::m_infos.find(roleId);
  const brio::Vec2 base = row != RoleStaticInfo::m_infos.end() ? row->second.hpBarPos : brio::Vec2();
  return base + brio::Vec2(kBubbleShift, kBubbleShift);
}

void arrive(int roleId) {
  if (!PlotSecondFairy::addArrivingFairy(roleId))
    brio::log(brio::LogLevel::Warn, "PlotSecondFairy", "fairy %d could not be added", roleId);
}

}  // namespace

int PlotSecondFairy::arrivingFairy() { return fightingFairyId() == kFirstFairy ? kSecondFairy : kFirstFairy; }

bool PlotSecondFairy::addArrivingFairy(int roleId) {
  const RoleStoringInfo::Shared& fighting = package().getFightingFairy();
  // A missing fighting fairy counts as level 0, so the new one starts at 5; with a fighting fairy
  // at level 12 it starts at 17.
  const int level = (fighting != nullptr ? fighting->nowLv.get() : 0) + kLevelsAbove;
  if (!package().addFairy(roleId)) return false;
  const RoleStoringInfo::Shared fairy = package().isFairyOwned(roleId);
  if (fairy == nullptr) return false;
  fairy->setLevel(level);
  package().saveFairy(fairy);
  return true;
}

void PlotSecondFairy::startPlot_SecondFairyOccur(BattlePlot& plot) {
  const int roleId = arrivingFairy();
  const BattlePlotHooks& h = BattlePlot::plotHooks();
  brio::Node* fairy = h.createFairyDisplay ? h.createFairyDisplay(roleId) : nullptr;
  if (fairy == nullptr || plot.objectUILayer == nullptr || plot.scene == nullptr) {
    brio::log(brio::LogLevel::Warn, "PlotSecondFairy", "no display for fairy %d; it joins without its arrival", roleId);
    // The gain must not depend on the picture, so the fairy is added here before the arrival is
    // given up.
    arrive(roleId);
    if (plot.scene != nullptr) startPlot_MeetNewFairy(plot);
    return;
  }
  fairy->setName("G-sfairy");
  fairy->setPosition(offScreen());
  fairy->setScale(1.f);
  plot.objectUILayer->addChild(fairy);
  NoviceGuideInfo step = BattlePlot::highlightStep(kGuideStep, 0, "G-sfairy");
  step.hideOnFinish = true;
  step.closeOnFinish = true;
  plot._runGuideSteps({step});  // without the highlight the fairy still comes
  const brio::Size win = brio::Director::getInstance().getWinSize();
  fairy->runAction(brio::MoveTo::create(kFlyIn, brio::Vec2(win.width / 2.f, win.height / 2.f)));
  // The reference keeps the node usable in the delayed callbacks even if it has been removed from
  // its layer meanwhile.
  brio::RefPtr<brio::Node> held(fairy);
  // The timing lives on the scene, so a display taken off early does not stall the arrival.
  plot.scene->scheduleOnce(
      [&plot, held, roleId](float) {
        brio::Node* bubble = plot._showBubble(held.get(), "a_apple_bubble", "i_come", 0, [&plot, held, roleId] {
          // The fairy is added before it flies off, so the menu tip that follows finds it already
          // among the owned ones.
          arrive(roleId);
          // Ends a flight in that is still running, so that two moves do not set the position at
          // once.
          held->stopAllActions();
          held->runAction(brio::MoveTo::create(kFlyOut, offScreen()));
          plot.scene->scheduleOnce(
              [&plot, held](float) {
                held->removeFromParent();
                NoviceGuide::dispatchNextStepRequest(nullptr);
                startPlot_MeetNewFairy(plot);
              },
              kFlyOut, "PL:FairyGone");
        });
        if (bubble != nullptr) bubble->setPosition(bubblePoint(roleId));
      },
      kFlyIn, "PL:FairyCame");
}

void PlotSecondFairy::startPlot_MeetNewFairy(BattlePlot& plot) {
  const BattlePlotHooks& h = BattlePlot::plotHooks();
  if (h.activateRightPanel) h.activateRightPanel(kFairyBagTab);
  brio::Node* menu = plot.scene->findChildByNameRecursive("l_MainMenuBtn");
  brio::Node* layer = plot.environment != nullptr ? plot.environment->getWindowLayer() : nullptr;
  BattleEnvironment* env = plot.environment;
  brio::Node* tip = plot._addFollowArrow(BattlePlot::buttonStep(0, 0, "l_MainMenuBtn", 2, "meet_new_fairy"), menu,
                                         layer, kMenuTipZ, 0, "FollowMenu", [env] { return env->attackPhase; });
  if (tip == nullptr) return;
  BattlePlot::removeOnEvent(tip, "OpenGameMenu", [] {
    // The button index follows the new fairy: with 1001 fighting, 1002 is new and button 1 is
    // pressed; with 1002 fighting it is button 0.
    const int index = fightingFairyId() != kSecondFairy ? 1 : 0;
    BattlePlot::pressButton("l_ElementItemBtn" + std::to_string(index));
  });
}

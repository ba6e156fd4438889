/*
 * Leads the player through a first fusion, points at the fused role's info button, and later
 * brings up the rating window. The guide steps and the role listener run side by side: the steps
 * lead to the mix button, while the listener saves the progress and starts the result plot when a
 * role is added. The rating plot is started separately and saves its progress before its window
 * exists. Optional work goes through the plot hooks, which are tested before use.
 */
#include "main/battle/PlotFusion.h"

#include <memory>

#include "framework/ui/NoviceGuide.h"
#include "framework/util/GameUtils.h"
#include "main/battle/BattleEnvironment.h"
#include "main/battle/BattlePlot.h"
#include "main/battle/BattleScene.h"
#include "main/data/UserInfo.h"
#include "main/data/UserValueChangeEvent.h"

namespace {

constexpr int kMixTab = 3;
constexpr float kRandomDelay = 1.f;
constexpr float kMixDelay = 0.5f;
constexpr int kLightMask = 100;
constexpr float kRateAfter = 2.f;
constexpr int kRateZ = -10;

UserValues& values() { return UserInfo::getInstance()->getUserValues(); }

void setMaskOpacity(int opacity) {
  if (NoviceGuide* guide = NoviceGuide::peekInstance()) guide->setLayoutOpacity(opacity);
}

// A full role bag grows by one, so the fused role has a place.
void makeRoomForTheFusedRole() {
  RolePackage& bag = values().getRolePackage();
  // Runs as the mix step finishes: a bag of 20 out of 20 becomes 20 out of 21, while 19 out of 20
  // is left alone.
  if (bag.getMaxRolesCount() == bag.getRolesCount()) bag.setMaxRolesCount(bag.getMaxRolesCount() + 1);
}

// Takes the first match in the reversed team-slot order. Null when no such role is held, in which
// case the result plot sets no arrow.
RoleStoringInfo::Shared firstFusedRole() {
  RoleSortMethod method;
  method.type = RoleSortMaterial::TeamSlot;
  method.reversed = 1;
  for (const RoleStoringInfo::Shared& role : values().getRolePackage().getAllRolesBySort(method)) {
    if (role != nullptr && role->getStaticID() == PlotFusion::kFusedRoleId) return role;
  }
  return nullptr;
}

}  // namespace

void PlotFusion::startPlot_MixStart(BattlePlot& plot) {
  plot._bindButtonGuideArrow();
  values().setRightButtonEnabled(kMixTab);
  if (BattlePlot::plotHooks().activateRightPanel) BattlePlot::plotHooks().activateRightPanel(kMixTab);
  // Waits for the fused role whatever becomes of the guide steps, so a fusion always moves the step on.
  plot._addListenerNode(BattlePlot::kTagListenFusion, [&plot](const UserValueChangeEvent& e) {
    // Other changes return false and leave the wait open; true is returned once the step has been
    // saved and the result plot started.
    if (e.type != UserValueType::Roles || e.occur != UserValueOccur::Added) return false;
    plot._track("Guide11-MixFin");
    BattlePlot::saveMainPlayStep(kMainPlayFused);
    values().breakFirstMix();
    startPlot_CheckMixResult(plot);
    return true;
  });
  // The first two numbers chain the steps: 11010 leads to 11020, that to 11030, and the 0 there
  // ends the guide.
  NoviceGuideInfo menu = BattlePlot::buttonStep(11010, 11020, "l_MainMenuBtn", 2, "");
  menu.hideOnFinish = true;
  menu.runWhenClosed = true;
  // The mask opacity changed here stays in force through the next two steps, until the mix step
  // puts back the guide's normal value.
  menu.onFinish = [] { setMaskOpacity(kLightMask); };
  NoviceGuideInfo random = BattlePlot::buttonStep(11020, 11030, "l_RandomBtn", 0, "put_mix");
  random.finishStepMode = 0;
  random.runDelay = kRandomDelay;
  NoviceGuideInfo mix = BattlePlot::buttonStep(11030, 0, "l_MixBtn", 0, "get_mix");
  mix.finishStepMode = 0;
  mix.closeOnFinish = true;
  mix.runDelay = kMixDelay;
  mix.onFinish = [] {
    setMaskOpacity(NoviceGuide::kMaskOpacity);
    makeRoomForTheFusedRole();
  };
  plot._runGuideSteps({menu, random, mix});
}

void PlotFusion::startPlot_CheckMixResult(BattlePlot& plot) {
  brio::Node* menu = GameUtils::findNodeByName("l_MainMenuBtn");
  if (menu == nullptr || menu->getParent() == nullptr) return;
  // The role view is opened before the scroll below, which needs a cell in that view to point at.
  // Any lookup that fails from here on ends the plot without an arrow; the tutorial step is
  // already saved by then.
  BattlePlot::pressButton("l_MenuRoleBtn");
  const RoleStoringInfo::Shared fused = firstFusedRole();
  const BattlePlotHooks& h = BattlePlot::plotHooks();
  brio::Node* cell = fused != nullptr && h.scrollRoleViewTo ? h.scrollRoleViewTo(fused) : nullptr;
  brio::Node* info = cell != nullptr ? cell->findChildByNameRecursive("l_RoleBagItemInfoBtn") : nullptr;
  if (info == nullptr) return;
  const NoviceGuideInfo tip = BattlePlot::buttonStep(0, 0, "l_RoleBagItemInfoBtn", 2, "new_fruit");
  BattleEnvironment* env = plot.environment;
  // The reference keeps the button alive for as long as the arrow's end test may ask whether it is
  // visible.
  brio::RefPtr<brio::Node> held(info);
  // Counts down through the windows: 2 waits until fewer than two are open, 1 waits until there
  // are two again, 0 ends the arrow. With open counts of 2, 1, 2 the state goes 2, 1, 0, so the
  // windows already open at the start do not end it.
  auto state = std::make_shared<int>(2);
  plot._addFollowArrow(
      tip, info, menu->getParent(), menu->getLocalZOrder() + 1, BattlePlot::kTagFollowArrow, "FollowHead",
      [env, held, state] {
        if (*state == 2 && env->openWindowCount < 2) *state = 1;
        if (*state == 1 && env->openWindowCount > 1) *state = 0;
        return *state == 0 || !GameUtils::isVisibleRecursively(held.get());
      },
      [&plot] { plot._weakGuideToAttack(); });
}

void PlotFusion::startPlot_RateUs(BattlePlot& plot) {
  plot._track("Guide13-RateFin");
  BattlePlot::saveMainPlayStep(kMainPlayRated);
  plot.scene->scheduleOnce(
      [&plot](float) {
        const BattlePlotHooks& h = BattlePlot::plotHooks();
        brio::Node* window = h.createRateUsWindow ? h.createRateUsWindow() : nullptr;
        brio::Node* layer = plot.environment != nullptr ? plot.environment->getGuideUILayer() : nullptr;
        if (window == nullptr || layer == nullptr) return;
        layer->addChild(window, kRateZ);
        window->schedule(
            [window](float) {
              if (!GameUtils::getInstance()->isGlobalTouchEnabled()) return;
              // Stopped before the window is shown, so that the per-frame check shows it once.
              // Until input is on, the check returns above and tries again on the next frame.
              window->unschedule("CheckControl");
              const BattlePlotHooks& hooks = BattlePlot::plotHooks();
              if (hooks.showWindow) {
                hooks.showWindow(window);
              } else {
                window->setVisible(true);
              }
            },
            0.f, "CheckControl");
      },
      kRateAfter, "PL:RateUs");
}

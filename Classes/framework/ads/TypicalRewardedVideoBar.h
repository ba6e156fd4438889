// What the rewarded-video load needs of its progress bar: the node that carries the load's schedule and its delayed
// success call, and the bar's percent operations. The toolkit's VerinLoadingBar is made above this library, so the
// load takes its operations as installed functions; of(bar) installs them from any bar that has them.
//
// Engine thread. The functions hold the bar's plain pointer: they are called only by the schedule and the action
// that run on that bar, which end with it.
#pragma once

#include <functional>

namespace brio {
class Node;
}

struct TypicalRewardedVideoBar {
  brio::Node* node = nullptr;
  std::function<void(float percent)> setPercent;                             // target and shown percent at once
  std::function<void(float percent, float ratePerSecond)> setPercentInRate;  // the shown percent follows
  std::function<float()> getPercent;                                         // the target
  std::function<float()> getPercentShown;                                    // the percent on screen
  std::function<bool()> isInChangeRate;                                      // the shown percent is still moving

  // The operations of a loading bar node (VerinLoadingBar or a bar with the same members); null gives no node.
  template <typename Bar>
  static TypicalRewardedVideoBar of(Bar* bar) {
    TypicalRewardedVideoBar hooks;
    if (bar == nullptr) return hooks;
    hooks.node = bar;
    hooks.setPercent = [bar](float percent) { bar->setPercent(percent); };
    hooks.setPercentInRate = [bar](float percent, float rate) { bar->setPercentInRate(percent, rate); };
    hooks.getPercent = [bar] { return bar->getPercent(); };
    hooks.getPercentShown = [bar] { return bar->getPercentShown(); };
    hooks.isInChangeRate = [bar] { return bar->isInChangeRate(); };
    return hooks;
  }
};

// An active battle-wide status (double gold and the like) as the interface shows it: seconds left, the state
// icon and the status id (the granting row's group). Shared; announced through "-IB-GSO". Engine thread.
#pragma once

#include <string>

struct GlobalSkillStatus {
  float remaining = 0.f;  // 0 once the status ended
  std::string stateRes;
  int skillId = 0;
};

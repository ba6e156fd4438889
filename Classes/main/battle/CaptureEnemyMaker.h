// The capture enemies: made from a role row at the stage's level and multipliers, placed like a spawned enemy,
// with an escape skill of group 999 at a level of the game settings' "escapeLv" groups, and the capturable mark
// that every newly made enemy gets (never for a phyle-5 role; tank slimes are counted instead). Engine thread.
#pragma once

class BattleLogic;
class CollideEnemy;
class CollideRole;

class CaptureEnemyMaker {
 public:
  static constexpr int kEscapeSkillGroup = 999;
  static constexpr int kNeverCapturedPhyle = 5;
  static constexpr int kFirstTankSlime = 6005;
  static constexpr int kLastTankSlime = 6008;

  // The new enemy on the logic's object layer and in its enemy set, or null when the role row is missing.
  static CollideEnemy* createOneCaptureEnemy(BattleLogic& logic, int roleId, bool withEscapeSkill);
  // Marks the role capturable (the capture count and the bridge's capture flag follow), or counts a tank slime.
  static void checkToSendCapture(CollideRole* role);
  // Tank slimes among the phyle-5 enemies marked since the count was last cleared.
  static int& tankSlimeCount();
};

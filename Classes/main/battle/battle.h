// The battle library's map (kri_main_battle): include this for the battle.
//
// - BattleEnvironment.h: the battle context (time scale, phase and pause switches, window and capture counters,
//   stage rows, the layers through the scene) and its event bus "_Be" (synchronous dispatch of a BattleEvent
//   record that lives only during the dispatch).
// - BattleMath.h: the uniform draws, unit vectors and turns the battle objects share.
// - BattleLogicStep.h: the numbered steps of the battle's start with their history.
// - BattleLogic.h: the battle flow controller (steps, battle events, the field's objects, the capture thread; the
//   frame update, phases and tornado, timed enemies, boss and chests, taps and tap-for-gold, blocks and summons,
//   deaths and stage results, the team on the field) and BattleLogicHooks, through which later parts of the game
//   join the battle's start, and BattleFlowHooks, through which the running battle reaches the interface bridge,
//   the capture queue, the HUD and the stage windows.
// - BattlePlot.h: the tutorial plot between the logic and the scene: the choice of plot at each battle start, tips,
//   bubbles, listener nodes, weak guides and BattlePlotHooks. PlotOpening.h: the opening plots (first fairy, apple,
//   first attack); PlotMainMenu.h: the main menu, the first attack phase once the button is ready, the first skill;
//   PlotGrowth.h: the apple's level-up and the pear's capture; PlotTreasure.h: the treasure box, the item unlocks
//   and double gold; PlotFusion.h: the fusion and the rating window; PlotSecondFairy.h: the second fairy.
// - CaptureQueue.h: the capture rows' timers, the capture thread's passes and the candidates' queue;
//   CaptureTimerFile.h: the timers' file "capturet"; CaptureConditions.h: the conditions the engine thread tests
//   and the copy of the player's progress handed to the capture thread. CaptureEnemyMaker.h: the capture
//   enemies with their escape skill, and the capturable mark of every new enemy.
// - InterfaceBridge.h: the hub between the battle and its interface ("-IB-" events, enable flags, cool-down
//   timers, the capture game's start and end, level-ups), with InterfaceBridgeHooks for what lies above.
// - OfflineRewardCheck.h: the offline reward check at the battle's start, in the foreground and each minute.
// - BattleScene.h: the battle scene: eight layers, the stage background and night tint, the per-frame update.
// - CollideShape.h: the collision shapes of battle objects (points, segments, boxes, circles) loaded from layout
//   node maps, moved, turned, scaled, mirrored and tested against each other.
// - CollideArea.h: an object's collision area: type, side, bits, hit records, nearest target; its own lock.
// - CollidePool.h: the collision thread that pairs the areas and keeps their nearest targets, and the per-frame
//   hand-over of the found collisions (CollideInfo, CollideSide).
// - CollideObject.h: the base of every battle object (movement, facing, the one death and its three endings);
//   CollideObjectDieEvent.h: the death and hurt records.
// - CollideRole.h: the fighting role (its skeleton, the ghost skeleton of the row's image, and the textures of the
//   skeletons made; attributes from its record, row and skill stores, attack readiness from the skeleton's idle
//   loops, wind-up and bullet fans, hits, damage numbers, status signs, revival, explosion, splitting);
//   CollideRoleRecord, its owned-role values. CollideBullet.h, CollideBulletInstant.h (flying and instant bullets),
//   BulletDynamicInfo.h: the bullets and the shared attack record of one attack.
// - RoleHpBar.h: the small hit-point bar every fighting role carries. MiniGameShowGolds.h: the tap-for-gold mini
//   game's counter, which collects its coins' gold and credits it once at the top bar's gold icon.
// - CollideHero.h, CollideEnemy.h, CollideFairy.h, CollideGod.h: the four kinds of fighting role (the enemy's coins
//   and boss bar through its hooks). CollideBlock.h: the ice-wall block. CollideWall.h, CollideTornado.h: the wall and
//   the tornado.
// - SkillManager.h: one role's skills and statuses (SkillUnitKey.h), their triggers and time walk, its modifiers
//   (SkillRoleAttributeStore.h) and immunities. SkillBase.h, SkillDynamicInfo.h, SkillEvent.h: one skill or
//   status, its row's masks in skill or status form, one trigger. SkillGlobalManager.h: the battle-wide skill
//   service (side stores, alive counts, damage, statuses, special items, capture start; GlobalSkillStatus.h).
// - SkillBuffStatus.h: the row of status icons over a role.
// - ObjectCreator.h: the factory of battle objects: roles, bullets, blocks, wall, tornado, god, skills, collision
//   shapes (which the loading step installs as the tables' shape maker, StaticInfoManager::setCollideShapeMaker)
//   and collision areas.
//
// May use: data (and what it may use).
// The game calls upwards in places (the battle opens windows, the player data tells the interface bridge): such
// calls go through the event buses ("_Be", "_Uc", "-IB-") or a hook the upper library installs, never an include
// against the order data -> battle -> hud -> menus -> scenes.
// Threads: engine thread, except the collision thread (CollidePool) and the capture thread (BattleLogic); each
// header says what they share and under which lock.
#pragma once

#include "main/battle/BattleEnvironment.h"
#include "main/battle/BattleLogic.h"
#include "main/battle/BattleLogicStep.h"
#include "main/battle/BattleMath.h"
#include "main/battle/BattlePlot.h"
#include "main/battle/BattleScene.h"
#include "main/battle/BulletDynamicInfo.h"
#include "main/battle/CaptureConditions.h"
#include "main/battle/CaptureEnemyMaker.h"
#include "main/battle/CaptureQueue.h"
#include "main/battle/CaptureTimerFile.h"
#include "main/battle/CollideArea.h"
#include "main/battle/CollideBlock.h"
#include "main/battle/CollideBullet.h"
#include "main/battle/CollideBulletInstant.h"
#include "main/battle/CollideEnemy.h"
#include "main/battle/CollideFairy.h"
#include "main/battle/CollideGod.h"
#include "main/battle/CollideHero.h"
#include "main/battle/CollideObject.h"
#include "main/battle/CollideObjectDieEvent.h"
#include "main/battle/CollidePool.h"
#include "main/battle/CollideRole.h"
#include "main/battle/CollideShape.h"
#include "main/battle/CollideTornado.h"
#include "main/battle/CollideWall.h"
#include "main/battle/GlobalSkillStatus.h"
#include "main/battle/InterfaceBridge.h"
#include "main/battle/MiniGameShowGolds.h"
#include "main/battle/ObjectCreator.h"
#include "main/battle/OfflineRewardCheck.h"
#include "main/battle/PlotFusion.h"
#include "main/battle/PlotGrowth.h"
#include "main/battle/PlotMainMenu.h"
#include "main/battle/PlotOpening.h"
#include "main/battle/PlotSecondFairy.h"
#include "main/battle/PlotTreasure.h"
#include "main/battle/RoleHpBar.h"
#include "main/battle/SkillBase.h"
#include "main/battle/SkillBuffStatus.h"
#include "main/battle/SkillDynamicInfo.h"
#include "main/battle/SkillEvent.h"
#include "main/battle/SkillGlobalManager.h"
#include "main/battle/SkillManager.h"
#include "main/battle/SkillRoleAttributeStore.h"
#include "main/battle/SkillUnitKey.h"

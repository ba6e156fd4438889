// The battle library's map (kri_main_battle): include this for the battle.
//
// - BattleEnvironment.h: the battle context and its event bus "_Be" (synchronous dispatch of a BattleEvent record
//   that lives only during the dispatch).
// - CollideShape.h: the collision shapes of battle objects (points, segments, boxes, circles) loaded from layout
//   node maps; for now their local geometry.
// - ObjectCreator.h: the factory of battle objects; for now collision shapes, which the loading step installs as
//   the tables' shape maker (StaticInfoManager::setCollideShapeMaker).
//
// May use: data (and what it may use).
// The game calls upwards in places (the battle opens windows, the player data tells the interface bridge): such
// calls go through the event buses ("_Be", "_Uc", "-IB-") or a hook the upper library installs, never an include
// against the order data -> battle -> hud -> menus -> scenes.
// Engine thread only.
#pragma once

#include "main/battle/BattleEnvironment.h"
#include "main/battle/CollideShape.h"
#include "main/battle/ObjectCreator.h"

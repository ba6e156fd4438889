// The scenes library's map (kri_main_scenes): include this for the game's scenes and its entry points.
//
// - LoadingScene.h: the first scene (a stand-in loading screen with a filling bar that loads the game and goes to
//   the battle).
// - BattleServices.h: the battle scene made with the interface bridge, the capture queue, the offline check and the
//   player's data joined to it through the battle's hooks.
// - GameEntryPoints.h: what the application object calls in the game (resolution, first scene, battle events).
//
// May use: menus (and what it may use).
// The game calls upwards in places (the battle opens windows, the player data tells the interface bridge): such
// calls go through the event buses ("_Be", "_Uc", "-IB-") or a hook the upper library installs, never an include
// against the order data -> battle -> hud -> menus -> scenes.
// Engine thread only.
#pragma once

#include "main/scenes/BattleServices.h"
#include "main/scenes/GameEntryPoints.h"
#include "main/scenes/LoadingScene.h"

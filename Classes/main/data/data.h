// The data library's map (kri_main_data): include this for the game's settings and, later, its tables and player
// data.
//
// - GlobalSettings.h: the design and screen sizes, the design resolution set at launch, and the purchase-result
//   handler. Static.
//
// May use: the layout runtime (kri_editor) and the framework (kri_framework).
// The game calls upwards in places (the battle opens windows, the player data tells the interface bridge): such
// calls go through the event buses ("_Be", "_Uc", "-IB-") or a hook the upper library installs, never an include
// against the order data -> battle -> hud -> menus -> scenes.
// Engine thread only.
#pragma once

#include "main/data/GlobalSettings.h"

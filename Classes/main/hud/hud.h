// The hud library's map (kri_main_hud): the battle interface lands here. Empty for now.
//
// May use: battle (and what it may use).
// The game calls upwards in places (the battle opens windows, the player data tells the interface bridge): such
// calls go through the event buses ("_Be", "_Uc", "-IB-") or a hook the upper library installs, never an include
// against the order data -> battle -> hud -> menus -> scenes.
#pragma once

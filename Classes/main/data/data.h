// The data library's map (kri_main_data): include this for the game's settings, its big number and its tables.
//
// - GlobalSettings.h: the design and screen sizes, the design resolution set at launch, the reward targets of the
//   top bar, the global sound listener, the first-version flag and the purchase-result handler. Static.
// - SmartBigNum.h: the number of every quantity that grows without bound; six leading digits and a power of ten,
//   its short text with a unit (123K, 1.23M) and its text and byte records. A plain value.
// - StaticInfoManager.h: loads the fourteen game tables in their fixed order; holds the collision-shape maker the
//   battle installs for the role and bullet templates.
// - The tables, one row class each (a static map from row id to row, GameStaticInfo.h): GameSettingStaticInfo.h
//   (global constants), EffectStaticInfo.h, SkillStaticInfo.h (with the trigger and effect bits and the skill
//   group map), BulletStaticInfo.h, RoleStaticInfo.h (with RoleSkillLibs.h), StageStaticInfo.h (endless stage
//   lookup), TreasureStaticInfo.h, RechargeStaticInfo.h, ItemStaticInfo.h, CaptureStaticInfo.h,
//   MixFormulaStaticInfo.h (ordered pairs of roles to a result), MixResultStaticInfo.h, GiftBoxStaticInfo.h,
//   OpenFuntionStaticInfo.h.
// - UserInfo.h: the player's data singleton: the values, the layout layer group, the watched-story flag.
// - UserValues.h: the persisted player values with the change event "_Uc" (UserValueChangeEvent.h).
// - RolePackage.h: the owned roles and fairies, the fighting team, the capacity and the sort choice;
//   RoleStoringInfo.h: one owned role or fairy and its saved record.
// - CalcFormulaRelated.h: the economy and growth formulas. Static.
// - RedPointManager.h: the notification badges and their rules.
//
// Behind the tables, for this library's own use:
// - GameTableReader.h: reading one coded table and its rows. GameCells.h: the cells' groups, texts and units.
// - TableTemplates.h: the parts of a layout template the role and bullet rows keep. WeightedDraw.h: the weighted
//   pick of the libraries, over the engine's shared generator.
//
// May use: the layout runtime (kri_editor) and the framework (kri_framework).
// The game calls upwards in places (the battle opens windows, the player data tells the interface bridge, the
// tables keep the battle's collision shapes): such calls go through the event buses ("_Be", "_Uc", "-IB-") or a
// hook the upper library installs, never an include against the order data -> battle -> hud -> menus -> scenes.
// The hooks of this library: UserValues::setButtonUnlockHook (button unlocks, for the bridge),
// UserInfo::setValuesHandOff (the values, for the reward pieces), GlobalSettings::setPurchaseFlight (the flight of
// purchased diamonds) and RedPointManager::setBridgeQueries (shop timers and the level-up factor).
// Engine thread only.
#pragma once

#include "main/data/BulletStaticInfo.h"
#include "main/data/CalcFormulaRelated.h"
#include "main/data/CaptureStaticInfo.h"
#include "main/data/EffectStaticInfo.h"
#include "main/data/GameSettingStaticInfo.h"
#include "main/data/GiftBoxStaticInfo.h"
#include "main/data/GlobalSettings.h"
#include "main/data/ItemStaticInfo.h"
#include "main/data/MixFormulaStaticInfo.h"
#include "main/data/MixResultStaticInfo.h"
#include "main/data/OpenFuntionStaticInfo.h"
#include "main/data/RechargeStaticInfo.h"
#include "main/data/RedPointManager.h"
#include "main/data/RolePackage.h"
#include "main/data/RoleStaticInfo.h"
#include "main/data/RoleStoringInfo.h"
#include "main/data/SkillStaticInfo.h"
#include "main/data/SmartBigNum.h"
#include "main/data/StageStaticInfo.h"
#include "main/data/StaticInfoManager.h"
#include "main/data/TreasureStaticInfo.h"
#include "main/data/UserInfo.h"
#include "main/data/UserValueChangeEvent.h"
#include "main/data/UserValues.h"

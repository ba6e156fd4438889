// The app library's map (kri_framework_app): include this for the application object and the framework's start.
//
// - AppDelegate.h: the application object: GL attributes, the launch sequence, the background and foreground
//   switches; it takes the game's entry points as functions (main/scenes/GameEntryPoints makes them).
// - VerinGlobalSetting.h: the framework's one-time initialisation and the resource and language search paths.
// - GameSettings.h: the per-app settings table (name, store ids, server URL, key-value lists).
//
// May use: every framework library above it except ui: save, geometry, net, tables, util, time, platform, lang,
// resources, ads, audio (and what they may use).
// Engine thread only.
#pragma once

#include "framework/app/AppDelegate.h"
#include "framework/app/GameSettings.h"
#include "framework/app/VerinGlobalSetting.h"

// The platform library's map (kri_framework_platform): include this for the native side of the app's Java services.
//
// - PlatformBridge.h: the named int, bool, text and void callbacks the Java layer calls into; any thread, one
//   shared lock over the registries.
// - SDKManager.h: device and app queries and actions answered by the Java SDK manager (calling thread).
// - EventTracker.h: analytics events to the Java tracker, and the day and ads counters it keeps in the save store.
// - TrackMediaPlayer.h: sound effects on the Java layer's numbered tracks; any thread.
// - PurchaseManager.h: the store: the goods of the purchase table, payments and their results, the goods bought
//   and not consumed and the two restores. PurchaseInfo.h: its records (good, result, outcome codes).
// - GameService.h: leaderboards and achievements with best scores, unlocks and failed uploads kept in the save
//   store, and the upload of every failed one. GameServiceInfo.h: its rows.
// - TableSearchPath.h: the resource search-path check these services run before reading their tables, installed
//   by the app library.
// Behind them, for this library's own use: PurchaseTable.h and NotConsumedList.h (the purchase table and the
// store's not-consumed list), GameServiceTables.h (the leaderboards and achievements tables). Stateless readers.
// Cloud-save sync and sign-in come here as they are written.
//
// May use: util, tables, save, brio_jni (and what they may use).
// Unless a header says otherwise, everything runs on the engine thread.
#pragma once

#include "framework/platform/EventTracker.h"
#include "framework/platform/GameService.h"
#include "framework/platform/GameServiceInfo.h"
#include "framework/platform/PlatformBridge.h"
#include "framework/platform/PurchaseInfo.h"
#include "framework/platform/PurchaseManager.h"
#include "framework/platform/SDKManager.h"
#include "framework/platform/TableSearchPath.h"
#include "framework/platform/TrackMediaPlayer.h"

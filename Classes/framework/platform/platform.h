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
// - DataSync.h: the cloud save: the save blob by version, other players' blobs and request records, requests with
//   time-outs, and the data-sync id to platform id map (looked up from Java threads under its own lock).
//   DataSyncRequestUnit.h: one request record.
// - LoginManager.h: social sign-in, the signed-in user and token kept across runs (the token in the protected
//   storage), the Graph API's friends and e-mail requests, sharing a screenshot. UserGraph.h: one user's profile
//   file and profile pictures with their downloads (HeadSize).
// - TableSearchPath.h: the resource search-path check these services run before reading their tables, installed
//   by the app library.
// Behind them, for this library's own use: PurchaseTable.h and NotConsumedList.h (the purchase table and the
// store's not-consumed list), GameServiceTables.h (the leaderboards and achievements tables), DataSyncRequestList.h
// (the cloud's request-list answers), GraphReplies.h (the Graph API's replies and the user-id rule). Stateless
// readers of outside bytes.
//
// May use: util, net, tables, save, brio_jni, brio_net, brio_render (and what they may use).
// Unless a header says otherwise, everything runs on the engine thread.
#pragma once

#include "framework/platform/DataSync.h"
#include "framework/platform/DataSyncRequestUnit.h"
#include "framework/platform/EventTracker.h"
#include "framework/platform/GameService.h"
#include "framework/platform/GameServiceInfo.h"
#include "framework/platform/LoginManager.h"
#include "framework/platform/PlatformBridge.h"
#include "framework/platform/PurchaseInfo.h"
#include "framework/platform/PurchaseManager.h"
#include "framework/platform/SDKManager.h"
#include "framework/platform/TableSearchPath.h"
#include "framework/platform/TrackMediaPlayer.h"
#include "framework/platform/UserGraph.h"

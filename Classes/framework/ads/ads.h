// The ads library's map (kri_framework_ads): include this for the ads mediation (rewarded videos, interstitials).
//
// - AdsGroupController.h: the ads service singleton: the tables and their reload, the ads-server order and its
//   saved copies, showing by scene and the scene queries, the close and click reports, the request and show events,
//   the switched-off ad types and the mute flag, the placement-wide state changes, and the typical rewarded video.
//   Says which thread may call what and which lock guards the tables.
// - AdsQueue.h: an ordered group of units with its loading policy, the ready search, the queue's loading
//   thread (one detached thread per loading queue; its state is atomic), and its show with the pending callback.
// - AdsUnit.h: one placement of one network in one queue, with its atomic ready, loading, no-fill and destroyed
//   state.
// - AdsGroupPlatformTool.h: the Java ads layer: its static calls, the named callbacks it reports through, the page
//   mode (also switched by the sign-in), the background page, and the start (the export of the Java native method
//   initNative).
// - TypicalRewardedVideoDynamicInfo.h: the rewarded-video request and its two results.
// - TypicalRewardedVideoBar.h: what the rewarded-video load needs of its progress bar, installed from the toolkit's
//   loading bar by the caller.
// - AdsSetting.h, AdsTypes.h: the settings record and the small value types (ad type, scene, network-and-type key,
//   the close callback).
//
// Behind the controller, for this library's own use:
// - AdsTables.h: the queue, unit and scene maps and the placement index, and their readers (the cloning of units).
// - AdsServerOrder.h: the order request and the conversion of a reply into table rows. Pure.
// - AdsServerCopies.h: the five saved copies of an accepted order.
//
// May use: platform, tables, net, util, save (and what they may use).
// Unless a header says otherwise, everything runs on the engine thread.
#pragma once

#include "framework/ads/AdsGroupController.h"
#include "framework/ads/AdsGroupPlatformTool.h"
#include "framework/ads/AdsQueue.h"
#include "framework/ads/AdsSetting.h"
#include "framework/ads/AdsTypes.h"
#include "framework/ads/AdsUnit.h"
#include "framework/ads/TypicalRewardedVideoBar.h"
#include "framework/ads/TypicalRewardedVideoDynamicInfo.h"

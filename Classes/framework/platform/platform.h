// The platform library's map (kri_framework_platform): include this for the native side of the app's Java services.
//
// - PlatformBridge.h: the named int, bool, text and void callbacks the Java layer calls into; any thread, one
//   shared lock over the registries.
// - SDKManager.h: device and app queries and actions answered by the Java SDK manager (calling thread).
// - EventTracker.h: analytics events to the Java tracker, and the day and ads counters it keeps in the save store.
// - TrackMediaPlayer.h: sound effects on the Java layer's numbered tracks; any thread.
// Purchases, the game service, cloud-save sync and sign-in come here as they are written.
//
// May use: util, save, brio_jni (and what they may use).
// Unless a header says otherwise, everything runs on the engine thread.
#pragma once

#include "framework/platform/EventTracker.h"
#include "framework/platform/PlatformBridge.h"
#include "framework/platform/SDKManager.h"
#include "framework/platform/TrackMediaPlayer.h"

// The resources library's map (kri_framework_resources): include this for loading and updating resources.
//
// - AnimLoaderInfo.h: one row of the frame-animation tables.
// - AnimLoader.h: frame animations from the animation tables in the engine's cache, and per-owner private
//   animations and actions (retained by the store, autoreleased when handed out).
// - ResourcesConfig.h: one item of a loader's queue (a sprite sheet or an audio entry, not owned).
// - ResourcesLoader.h: a scene node loading its queue one item per frame; audio items go to the preloader the
//   audio library installs (this library includes no audio header).
// - ResourcesLoaderGroup.h: several loaders run one after another (retained while listed).
// - ResourcesUpdater.h: the manifest-based asset updater with its coded manifest and retries.
//
// May use: util, tables, save, brio_net, brio_render (and what they may use).
// Engine thread only.
#pragma once

#include "framework/resources/AnimLoader.h"
#include "framework/resources/AnimLoaderInfo.h"
#include "framework/resources/ResourcesConfig.h"
#include "framework/resources/ResourcesLoader.h"
#include "framework/resources/ResourcesLoaderGroup.h"
#include "framework/resources/ResourcesUpdater.h"

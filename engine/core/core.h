// The core module's map: include this for the engine's runtime without drawing.
//
// - log.h: the platform log (tag + level, a sink for tests) and BRIO_CHECK, which logs a failed check and goes on.
// - types.h, mat4.h: Vec2, Vec3, Size, Rect, colours; the column-major 4x4 transform.
// - ref.h, autorelease_pool.h: intrusive reference counts, RefPtr, createAutoreleased<T>() for the create/init idiom;
//   pools drained by the director once per frame.
// - node.h, scene.h, transition_fade.h: the scene graph (tree, z orders, transforms, conversions, life hooks,
//   per-node actions, schedules and listeners), the scene, the fade between scenes.
// - director.h: the running scene, notification node, frame loop (mainLoop(dt) steps one frame; headless by
//   default), design resolution, input entry points, the scheduler, action manager, event dispatcher and renderer.
// - scheduler.h: per-target updates by priority, keyed timers, pause, time scale, nested schedulers, and
//   postToEngineThread, the one call other threads may make.
// - action.h, action_manager.h, action_interval.h, action_instant.h, action_composite.h, action_ease.h,
//   ease_math.h: actions stepped once per frame, their timed, instant and composite kinds, eases and their curves.
// - event.h, event_dispatcher.h, event_listener*.h, touch.h, event_mouse.h, key_code.h: synchronous, re-entrant
//   dispatch of touch, keyboard, mouse and custom events by fixed and scene-graph priority.
// - renderer.h: what the director drives to draw, and the null renderer.
// - application.h: the application delegate a host drives (GL attributes, launch, background, foreground).
// - value.h, plist.h, data.h: the variant value, XML property lists, byte buffers.
// - base64.h, zip_utils.h: base64, zlib/gzip inflate with a cap, the CCZ container.
// - file_utils.h: search paths, full-path lookup, writable path, whole-file reads and atomic writes (any thread).
// - clock.h: the steady and system clocks, replaceable by a ManualClock in tests (any thread).
// - random.h: the shared uniform random generator (MT19937) of the game's draws.
// - credential_store.h: the platform's protected storage of small secrets (access tokens), apart from the save data:
//   an owner-only folder of owner-only files on the desktop (any thread).
//
// Unless a header says otherwise, everything runs on the engine thread.
#pragma once

#include "engine/core/action.h"
#include "engine/core/action_composite.h"
#include "engine/core/action_ease.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/action_manager.h"
#include "engine/core/application.h"
#include "engine/core/autorelease_pool.h"
#include "engine/core/base64.h"
#include "engine/core/clock.h"
#include "engine/core/credential_store.h"
#include "engine/core/data.h"
#include "engine/core/director.h"
#include "engine/core/ease_math.h"
#include "engine/core/event.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/event_listener_custom.h"
#include "engine/core/event_listener_keyboard.h"
#include "engine/core/event_listener_mouse.h"
#include "engine/core/event_listener_touch.h"
#include "engine/core/event_mouse.h"
#include "engine/core/file_utils.h"
#include "engine/core/key_code.h"
#include "engine/core/log.h"
#include "engine/core/mat4.h"
#include "engine/core/node.h"
#include "engine/core/plist.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/renderer.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/core/touch.h"
#include "engine/core/transition_fade.h"
#include "engine/core/types.h"
#include "engine/core/value.h"
#include "engine/core/zip_utils.h"

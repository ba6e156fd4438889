// The desktop host's map (kri_host, and the program kri from main.cpp): plays the game on Linux in a window, or
// headless with screenshots when no window can be opened.
//
// - DesktopHost (desktop_host.h): the run: a window or headless, the frame loop at the director's interval, the
//   first and the last frame as screenshots, background and foreground, the frame kept at its start size.
// - SdlWindow (sdl_window.h): the SDL2 window with its GL ES 2 context on X11 or Wayland, and why none opened.
// - FrameFit (frame_fit.h): where the frame shows in a resized window, and window pixels back to frame pixels.
// - RunLimits (run_limits.h): frame and time limits, and which frame is the last.
// - InputForwarder, keyCodeFromSdl (key_mapping.h): SDL input as engine touches, keys and scroll events.
// - HostOptions, parseHostOptions, hostUsage (host_options.h): the command line.
// - prepareSaveFolder (save_folder.h): the save folder made and tried once at start.
//
// May use: the engine (brio_render, brio_ui) and SDL2; main.cpp also the game's entry points (kri_main_scenes) and
// the Java layer's class path. Main thread only: it is the engine thread of the run.
#pragma once

#include "desktop/desktop_host.h"
#include "desktop/frame_fit.h"
#include "desktop/host_options.h"
#include "desktop/key_mapping.h"
#include "desktop/run_limits.h"
#include "desktop/save_folder.h"
#include "desktop/sdl_window.h"

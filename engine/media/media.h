// The media module's map: include this for sound.
//
// - AudioEngine (audio_engine.h): the process-wide player of music (one track: play with loop, stop, pause, resume,
//   preload, volume) and effects (play with loop, pitch, pan and gain returning an id > 0, or -1; pause, resume and
//   stop by id or all; preload, unload, volume), with files found through the search paths.
// - AudioBackend (audio_backend.h): what AudioEngine plays through.
// - SdlMixerBackend (sdl_mixer_backend.h): SDL_mixer; without a sound device it falls back to SDL's dummy driver and
//   then to silence, logging once.
// - RecordingBackend (recording_backend.h): records every call for tests and can end effects or fail plays.
//
// Everything here runs on the engine thread.
#pragma once

#include "engine/media/audio_backend.h"
#include "engine/media/audio_engine.h"
#include "engine/media/recording_backend.h"
#include "engine/media/sdl_mixer_backend.h"

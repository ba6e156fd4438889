// The audio library's map (kri_framework_audio): include this for the program's sounds.
//
// - VerinAudioInfo.h: one entry of the audio table: what a sound name plays and where.
// - VerinAudio.h: the sound service singleton: the audio table, music and effects on the engine's player or the
//   Java tracks (played from short threads of its own, which hold copies of what they need), volumes, mutes and
//   music fades. From program start it is the resource loader's audio preloader.
//
// May use: resources, platform, tables, save, brio_media (and what they may use).
// Unless a header says otherwise, everything runs on the engine thread.
#pragma once

#include "framework/audio/VerinAudio.h"
#include "framework/audio/VerinAudioInfo.h"

// The ui library's map (kri_framework_ui): include this for the UI toolkit's widgets.
//
// - ParticleNode.h: the particle effect: the engine's quad particle system set up from a particle value map, a
//   particle file, one of nineteen presets or empty, and written back out as a value map; the presets' built-in
//   textures in the texture cache.
// - SpineNode.h: the skeleton node: the runtime's skeleton node from a base name, with its skin and animation
//   names, a forced draw and optional removal of its texture.
// - GhostSpine.h: a box holding one skeleton, which in ghost mode is drawn into a render texture every frame and
//   shown as one flat image.
//
// Behind them: ParticleValueMap.h (the value map's keys, read and written), ParticlePresets.h (the presets' set-ups),
// ParticleTextureData.h (the built-in images, written by tools/particletex).
//
// May use: audio, lang, time, util, tables, resources, brio_ui, brio_render, brio_skeleton (and what they may use).
// Everything here runs on the engine thread.
#pragma once

#include "framework/ui/GhostSpine.h"
#include "framework/ui/ParticleNode.h"
#include "framework/ui/SpineNode.h"

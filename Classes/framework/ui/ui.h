// The ui library's map (kri_framework_ui): include this for the UI toolkit's widgets.
//
// - VerinLabelSetting.h: the look of a text label as one record (font, size, colours, shadow, outline, box,
//   alignment), a plain value.
// - VerinLabel.h: the text label: a TTF label set up from a settings record, texts by text id and by the
//   mini-format, integers that count towards a target frame by frame, a "k" unit and a fixed width.
// - NumberAtlas.h: a number drawn with one sprite frame per character from a frame-name pattern, with spacing,
//   colour, fixed width, 's' for the minus sign and counting.
// - VerinLoadingBar.h: the engine's loading bar with a target that the shown percentage follows at a rate.
// - SpriteLoading.h: a progress bar of back, front and light sprites growing from one of four sides.
// - NativeToast.h: self-fading toast lines over the running scene, with their class-wide settings;
//   NativeToastMap.h, the stack of lines in the scene; NativeToastUnit.h, one line.
// - LayerLayoutInWindow.h: a layout panel covering the part of a layer inside the visible window.
// - ParticleNode.h: the particle effect: the engine's quad particle system set up from a particle value map, a
//   particle file, one of nineteen presets or empty, and written back out as a value map; the presets' built-in
//   textures in the texture cache.
// - SpineNode.h: the skeleton node: the runtime's skeleton node from a base name, with its skin and animation
//   names, a forced draw and optional removal of its texture.
// - GhostSpine.h: a box holding one skeleton, which in ghost mode is drawn into a render texture every frame and
//   shown as one flat image.
//
// Behind them, shared by the widgets: CountingStep.h (one step of a counting number, pure), CountingTimer.h (its
// per-frame timer), FixedWidthFit.h (the fixed width of the labels), PercentStep.h (one step of a bar's move, pure).
// Behind the particle node: ParticleValueMap.h (the value map's keys, read and written), ParticlePresets.h (the
// presets' set-ups), ParticleTextureData.h (the built-in images, written by tools/particletex).
//
// May use: audio, lang, time, util, tables, resources, brio_ui, brio_render, brio_skeleton (and what they may use).
// Everything here runs on the engine thread.
#pragma once

#include "framework/ui/GhostSpine.h"
#include "framework/ui/LayerLayoutInWindow.h"
#include "framework/ui/NativeToast.h"
#include "framework/ui/NativeToastMap.h"
#include "framework/ui/NativeToastUnit.h"
#include "framework/ui/NumberAtlas.h"
#include "framework/ui/ParticleNode.h"
#include "framework/ui/SpineNode.h"
#include "framework/ui/SpriteLoading.h"
#include "framework/ui/VerinLabel.h"
#include "framework/ui/VerinLabelSetting.h"
#include "framework/ui/VerinLoadingBar.h"

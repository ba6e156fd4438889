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
// - SpriteButton.h: the game's button: three looks, one touch at a time under a process-wide press lock, press
//   sound, title label, click at the next action step, scroll-view drag cancel, key activation, the tutorial hook;
//   SpriteButtonCallback.h, one of its callbacks in its two forms.
// - SpriteButtonRedPoint.h: a button with a badge shown, hidden and refreshed by name through the "SPRP" event.
// - SpriteButtonZooming.h: a button that pulses while idle.
// - StretchButton.h: the nine-slice forms of the three buttons (one frame for any size).
// - NoviceGuideDelegate.h: the tutorial hook of every button (sends "NextGuide" once a step targeted it).
// - NoviceGuide.h: the tutorial overlay: steps stored by id (NoviceGuideInfo.h) that mask the screen with holes,
//   raise a named control above the mask, show a tip, filter touches and keys, and go on by touch, time-out, the
//   raised button or "NextGuide"; NoviceGuideTipsTypes.h, its default tip builders.
// - VerinEditBox.h: the typed edit box: the engine's text field with input modes (EditBoxInputRules.h), a
//   blinking caret (VerinEditBoxCursor.h), the committed text, enter, escape and shortcut keys and a shared
//   clipboard; VerinEditBoxSuit.h, the box in a nine-slice background with typed values and a check-box mode.
// - KeyTargetsPackage.h: key-focus packages: a window's navigable buttons, nested, with the arrow, enter and back
//   keys and the stack that decides which package takes the keys; KeyTargetsPackageDelegate.h, the navigable
//   button's interface; KeyTargetsSearch.h, how an arrow key picks the next button.
// - CustomKeyEvent.h, CustomKeyEventDispatcher.h: the "CustomKeyboard" event made from the engine's keyboard.
// - ParticleNode.h: the particle effect: the engine's quad particle system set up from a particle value map, a
//   particle file, one of nineteen presets or empty, and written back out as a value map; the presets' built-in
//   textures in the texture cache.
// - SpineNode.h: the skeleton node: the runtime's skeleton node from a base name, with its skin and animation
//   names, a forced draw and optional removal of its texture.
// - GhostSpine.h: a box holding one skeleton, which in ghost mode is drawn into a render texture every frame and
//   shown as one flat image.
// - ShieldLayer.h: the modal shield behind a window: a dark, blurred-screenshot or image background that takes every
//   touch below it while shown (and the keys when asked); ShieldLayerWaiting.h, the shield with a spinning
//   indicator that stays up while one server request runs.
// - BaseWindow.h: the base of every window: shield, centred UI holder, panel with title and close button, focus
//   package, and the show / hide state machine with its eight switch effects and optional self-removal.
// - ScrollContainer.h: the scroll view: drag, inertia, bounce, pinch and wheel zoom, scrolling and zooming from
//   code, over a content holder seen through a clipping rectangle; ScrollContainerConfig.h, its margin, zoom and
//   movement records; ScrollContainerCell.h, one cell of a holder.
// - ScrollInnerContainer.h: the content holder's base with the selection area (the nearest cell is selected and
//   snapped to, with page turning); ScrollInnerContainerNormal.h, the grid holder of explicit cells;
//   ScrollInnerContainerRecycled.h, the recycling list that makes only the visible cells (its visibility pass may
//   use three short-lived worker threads, joined before it returns).
//
// Behind them, shared by the widgets: CountingStep.h (one step of a counting number, pure), CountingTimer.h (its
// per-frame timer), FixedWidthFit.h (the fixed width of the labels), PercentStep.h (one step of a bar's move, pure).
// Behind the particle node: ParticleValueMap.h (the value map's keys, read and written), ParticlePresets.h (the
// presets' set-ups), ParticleTextureData.h (the built-in images, written by tools/particletex).
//
// May use: audio, lang, time, util, tables, resources, brio_ui, brio_render, brio_skeleton (and what they may use).
// Everything here runs on the engine thread, except the recycling list's visibility workers.
#pragma once

#include "framework/ui/BaseWindow.h"
#include "framework/ui/CustomKeyEvent.h"
#include "framework/ui/CustomKeyEventDispatcher.h"
#include "framework/ui/EditBoxInputRules.h"
#include "framework/ui/GhostSpine.h"
#include "framework/ui/KeyTargetsPackage.h"
#include "framework/ui/KeyTargetsPackageDelegate.h"
#include "framework/ui/KeyTargetsSearch.h"
#include "framework/ui/LayerLayoutInWindow.h"
#include "framework/ui/NativeToast.h"
#include "framework/ui/NativeToastMap.h"
#include "framework/ui/NativeToastUnit.h"
#include "framework/ui/NoviceGuide.h"
#include "framework/ui/NoviceGuideDelegate.h"
#include "framework/ui/NoviceGuideInfo.h"
#include "framework/ui/NoviceGuideTipsTypes.h"
#include "framework/ui/NumberAtlas.h"
#include "framework/ui/ParticleNode.h"
#include "framework/ui/ScrollContainer.h"
#include "framework/ui/ScrollContainerCell.h"
#include "framework/ui/ScrollContainerConfig.h"
#include "framework/ui/ScrollInnerContainer.h"
#include "framework/ui/ScrollInnerContainerNormal.h"
#include "framework/ui/ScrollInnerContainerRecycled.h"
#include "framework/ui/ShieldLayer.h"
#include "framework/ui/ShieldLayerWaiting.h"
#include "framework/ui/SpineNode.h"
#include "framework/ui/SpriteButton.h"
#include "framework/ui/SpriteButtonCallback.h"
#include "framework/ui/SpriteButtonRedPoint.h"
#include "framework/ui/SpriteButtonZooming.h"
#include "framework/ui/SpriteLoading.h"
#include "framework/ui/StretchButton.h"
#include "framework/ui/VerinEditBox.h"
#include "framework/ui/VerinEditBoxCursor.h"
#include "framework/ui/VerinEditBoxSuit.h"
#include "framework/ui/VerinLabel.h"
#include "framework/ui/VerinLabelSetting.h"
#include "framework/ui/VerinLoadingBar.h"

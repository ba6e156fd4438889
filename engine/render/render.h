// The render module's map: include this for everything the engine draws with OpenGL ES 2.
//
// - GLRenderer (gl_renderer.h): the core Renderer's GL backend. Nodes add RenderCommands while the director visits
//   the scene; endFrame() sorts them by global z (stable, so visit order breaks ties), uploads all quads into one
//   buffer and batches runs that share texture, blend function and program state. drawCallCount() and quadCount()
//   for tests and benchmarks; flush() draws at once; runAfterFrame() for read-backs; setFrameRect() shows the frame
//   scaled into part of the frame buffer (a resized window).
// - RenderCommand (render_command.h): QuadCommand, CustomCommand (GL work of its own: stencil, scissor, render
//   targets) and GroupBegin/GroupEndCommand (a nested, separately sorted queue). Copied when added.
// - EglContext (egl_context.h): headless pbuffer context on Mesa's surfaceless EGL (tests, headless host).
// - Image (image.h): PNG and TIFF decoding, PVR v2/v3 bare or in CCZ/gzip, PNG saving; PNG and TIFF load with
//   premultiplied alpha, PVR per the process-wide flag (or its v3 header); a file marked premultiplied already (an
//   atlas page's "pma") is taken as it is.
// - Texture2D and TextureCache (texture2d.h, texture_cache.h): GL textures and the process-wide cache by key.
// - GLProgram and GLProgramState (gl_program.h, gl_program_state.h): the standard shaders, custom fragment shaders
//   and named float/vec2/vec3/vec4 uniforms. Without a GL context both are placeholders that keep their values.
// - SpriteFrame, SpriteFrameCache (sprite_frame.h, sprite_frame_cache.h): atlas rects and sprite-sheet plists,
//   read by readSpriteSheet (sprite_sheet.h), which reports a malformed sheet.
// - Animation, AnimationFrame, AnimationCache, Animate (animation.h, animation_cache.h, animate.h): frame
//   animations and the action that plays them; FlipX and FlipY (action_flip.h).
// - Layer, LayerColor, Sprite (layer.h, layer_color.h, sprite.h): the drawing node types.
// - Scale9Sprite (scale9_sprite.h): nine-slice sprite with cap insets and a settable size.
// - SpriteBatchNode (sprite_batch_node.h): child sprites of one texture drawn as one command.
// - ClippingNode (clipping_node.h): stencil clipping with inversion and an alpha threshold, nested up to 8 levels;
//   ClippingRectangleNode (clipping_rectangle_node.h): scissor clipping to a node-space rectangle, over the shared
//   ScissorClip stack (scissor_clip.h) that the ui Layout uses too.
// - ProgressTimer (progress_timer.h): radial and bar progress over a sprite.
// - MotionStreak (motion_streak.h): a fading ribbon behind a moving node.
// - RenderTexture (render_texture.h): an offscreen RGBA8888/RGBA4444 target with a sprite and PNG saving.
// - Label (label.h) over FontFace, FontAtlas and FontAtlasCache (font_face.h, font_atlas.h, font_atlas_cache.h): TTF
//   text through FreeType with outline, shadow, wrapping, alignment and the process-wide right-to-left flag.
// - ParticleSystem, ParticleSystemQuad (particle_system.h, particle_system_quad.h): gravity and radius emitters
//   configured from the property-list particle format (capped at kMaxParticles; words where numbers belong are
//   refused), drawn in one batch.
// - readFramebufferPixels, captureScreen (screen_capture.h): pixels back for tests, screenshots to PNG.
//
// Everything here runs on the engine (GL) thread.
#pragma once

#include "engine/render/action_flip.h"
#include "engine/render/animate.h"
#include "engine/render/animation.h"
#include "engine/render/animation_cache.h"
#include "engine/render/clipping_node.h"
#include "engine/render/clipping_rectangle_node.h"
#include "engine/render/egl_context.h"
#include "engine/render/font_atlas.h"
#include "engine/render/font_atlas_cache.h"
#include "engine/render/font_face.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_program_state.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/image.h"
#include "engine/render/label.h"
#include "engine/render/layer.h"
#include "engine/render/layer_color.h"
#include "engine/render/motion_streak.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_quad.h"
#include "engine/render/progress_timer.h"
#include "engine/render/render_command.h"
#include "engine/render/render_texture.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/scissor_clip.h"
#include "engine/render/screen_capture.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_batch_node.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/sprite_sheet.h"
#include "engine/render/texture2d.h"
#include "engine/render/texture_cache.h"

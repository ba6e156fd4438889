// The skeletal-animation module (brio_skeleton) at a glance; including this header brings in all of it.
//
//   atlas.h            Atlas: text texture atlas (pages and named regions).
//   skeleton_json.h    SkeletonJson::read: skeleton JSON text (3.x) + atlas -> shared, immutable SkeletonData. Its
//                      passes live in skeleton_json_parts.h and skeleton_json_fields.h, internal to the reader.
//   skeleton_data.h    SkeletonData: bones, slots, skins (with their skin-only bones and constraints), IK,
//                      transform and path constraints, events and animations as loaded.
//   attachment.h       Region, mesh, bounding-box, clipping and path attachments a slot can show.
//   skeleton_animation.h  SkeletonAnimation and its timelines; Curve (linear, stepped, bezier).
//   skeleton.h         Skeleton: one posable instance (bones with world transforms, slots, draw order, skin).
//   ik_solver.h        The one- and two-bone IK solutions the skeleton applies.
//   path_constraint.h  PathConstraint: a path constraint's pose and the laying of its bones along a path.
//   clipper.h          Clipper: cuts drawn triangles to a clipping attachment's polygon.
//   animation_state.h  AnimationState: tracks, queueing, crossfades, start/complete/end/event callbacks.
//   skeleton_node.h    SkeletonNode: scene-graph node loading "<name>.json" + "<name>.atlas", updated by the
//                      scheduler and drawn as textured quads.
//   two_color_tint.h   TwoColorTint: the shader state that draws a slot's dark colour.
//
// Everything runs on the engine thread. Loaded data is shared through std::shared_ptr and never changes after
// loading; each displayed skeleton owns its Skeleton and AnimationState.
#pragma once

#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/atlas.h"
#include "engine/skeleton/attachment.h"
#include "engine/skeleton/clipper.h"
#include "engine/skeleton/ik_solver.h"
#include "engine/skeleton/path_constraint.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/skeleton_json.h"
#include "engine/skeleton/skeleton_node.h"
#include "engine/skeleton/two_color_tint.h"

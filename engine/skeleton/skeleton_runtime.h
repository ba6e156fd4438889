// The skeletal-animation module (brio_skeleton) at a glance; including this header brings in all of it.
//
//   atlas.h            Atlas: text texture atlas (pages and named regions).
//   skeleton_json.h    SkeletonJson::read: skeleton JSON text + atlas -> shared, immutable SkeletonData.
//   skeleton_data.h    SkeletonData: bones, slots, skins, IK constraints, events and animations as loaded.
//   attachment.h       Region, mesh and bounding-box attachments a slot can show.
//   skeleton_animation.h  SkeletonAnimation and its timelines; Curve (linear, stepped, bezier).
//   skeleton.h         Skeleton: one posable instance (bones with world transforms, slots, draw order, skin).
//   ik_solver.h        The one- and two-bone IK solutions the skeleton applies.
//   clipper.h          Clipper: cuts drawn triangles to a clipping attachment's polygon.
//   animation_state.h  AnimationState: tracks, queueing, crossfades, start/complete/end/event callbacks.
//   skeleton_node.h    SkeletonNode: scene-graph node loading "<name>.json" + "<name>.atlas", updated by the
//                      scheduler and drawn as textured quads.
//
// Everything runs on the engine thread. Loaded data is shared through std::shared_ptr and never changes after
// loading; each displayed skeleton owns its Skeleton and AnimationState.
#pragma once

#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/atlas.h"
#include "engine/skeleton/attachment.h"
#include "engine/skeleton/clipper.h"
#include "engine/skeleton/ik_solver.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/skeleton_json.h"
#include "engine/skeleton/skeleton_node.h"

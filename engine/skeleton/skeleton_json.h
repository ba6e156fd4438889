// Reader of skeleton files in the JSON export format (version 3.x): "skeleton", "bones", "slots", "skins" (the
// object form and the list form), "events" and "animations" with bone (rotate, translate, scale, shear), slot
// (attachment, color, twoColor's light colour), deform ("deform" or the older "ffd"), IK, transform, event and
// draw-order timelines, "ik" constraints of one bone or a bone and its child, and "transform" constraints (in world
// mode; the local and relative modes are read as world mode). Curves are "stepped", a list [cx1, cy1, cx2, cy2], or the
// number form with "c2", "c3", "c4". Attachments of type region, mesh, linkedmesh, boundingbox and clipping are read;
// other attachment types and path constraints are skipped with a debug log.
#pragma once

#include <memory>
#include <string>

#include "engine/skeleton/atlas.h"
#include "engine/skeleton/skeleton_data.h"

namespace brio {

class SkeletonJson {
 public:
  // Parses `json`. Attachments take their images from `atlas` (may be null: attachments are read but show nothing);
  // an image missing from the atlas is logged and its attachment shows nothing. `scale` multiplies every length
  // (1 = natural size). Returns null and sets *error (when given) on malformed text or inconsistent data.
  static std::shared_ptr<const SkeletonData> read(const std::string& json, std::shared_ptr<const Atlas> atlas,
                                                  float scale = 1.f, std::string* error = nullptr);
};

}  // namespace brio

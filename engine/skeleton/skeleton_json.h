// Reader of skeleton files in the JSON export format, version 3.x: "skeleton" (a stated version whose major is not
// 3 is refused; a file without one is read), "bones" (with skin-only bones), "slots" (with the dark colour of
// two-colour tint), "ik" constraints of one bone or a bone and its child, "transform" constraints (in world mode;
// the local and relative modes are read as world mode), "path" constraints, "skins" (the object form and the list
// form, whose lists name the skin-only bones and constraints), "events" and "animations" with bone (rotate,
// translate, scale, shear), slot (attachment, color, twoColor), deform ("deform" or the older "ffd"), IK,
// transform, path (position, spacing, mix), event and draw-order timelines. Curves are "stepped", a list
// [cx1, cy1, cx2, cy2], or the number form with "c2", "c3", "c4". Attachments of type region, mesh, linkedmesh,
// boundingbox, clipping and path are read; other attachment types are skipped with a debug log, and deform keys of
// such an attachment with an info log.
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

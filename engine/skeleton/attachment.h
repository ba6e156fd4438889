// Attachments: the images and shapes a slot can show, and the paths constraints follow. Read-only after loading; shared
// by every skeleton instance made from the same data.
//
// Coordinates are points in the space of the slot's bone (x right, y up), already multiplied by the load scale.
// Texture coordinates are normalised to the page: u to the right, v downwards from the page's top edge (row 0 of
// the image is v = 0).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/skeleton/atlas.h"

namespace brio {

class Skeleton;
class Slot;
class Bone;

enum class AttachmentType { Region, Mesh, BoundingBox, Clipping, Path };

class Attachment {
 public:
  virtual ~Attachment() = default;
  AttachmentType type() const { return m_type; }
  const std::string& name() const { return m_name; }

 protected:
  Attachment(AttachmentType type, std::string name) : m_type(type), m_name(std::move(name)) {}

 private:
  AttachmentType m_type;
  std::string m_name;
};

// A textured quad placed on the bone.
class RegionAttachment : public Attachment {
 public:
  explicit RegionAttachment(std::string name) : Attachment(AttachmentType::Region, std::move(name)) {}

  std::string path;  // atlas region name
  float x = 0.f, y = 0.f;
  float rotation = 0.f;  // degrees, counter-clockwise
  float scaleX = 1.f, scaleY = 1.f;
  float width = 0.f, height = 0.f;  // size of the original image in points
  Color4F color;
  const AtlasRegion* region = nullptr;  // null when the atlas lacks the image: nothing is drawn
  int page = -1;                        // atlas page of the region, -1 without one

  // Corners bottom-left, bottom-right, top-right, top-left as x, y pairs in bone space, and their texture
  // coordinates. Filled by placeRegion().
  std::array<float, 8> offsets{};
  std::array<float, 8> uvs{};

  // Computes offsets and uvs from the fields above, the region and its page; call after changing a field.
  void placeRegion(const AtlasPage* page);
  // Writes the four corners (x, y pairs, same order as offsets) in skeleton space.
  void computeWorldVertices(const Bone& bone, float* out8) const;
};

// Vertices bound to one bone (unweighted) or spread over several bones with weights.
class VertexAttachment : public Attachment {
 public:
  // Unweighted: x, y per vertex in bone space. Weighted: per vertex, for each of its bones, x, y in that bone's
  // space and the weight; `bones` then holds per vertex the count followed by that many bone indices.
  std::vector<float> vertices;
  std::vector<int> bones;
  int vertexCount = 0;
  // The attachment whose deform keys move this one: itself (null), or the mesh a linked mesh copies.
  const VertexAttachment* deformSource = nullptr;

  bool isWeighted() const { return !bones.empty(); }
  // Number of deform offsets the attachment takes: x, y per vertex, or per bone influence when weighted.
  int deformLength() const;
  // Writes vertexCount x, y pairs in skeleton space, with the slot's deform offsets when they fit this attachment.
  // Bone indices out of range are skipped.
  void computeWorldVertices(const Skeleton& skeleton, const Slot& slot, float* out) const;

 protected:
  VertexAttachment(AttachmentType type, std::string name) : Attachment(type, std::move(name)) {}
};

// A textured triangle mesh.
class MeshAttachment : public VertexAttachment {
 public:
  explicit MeshAttachment(std::string name) : VertexAttachment(AttachmentType::Mesh, std::move(name)) {}

  std::string path;
  Color4F color;
  std::vector<float> regionUVs;     // u, v per vertex in [0, 1] over the original image (as in the file)
  std::vector<uint16_t> triangles;  // three vertex indices per triangle
  int hullLength = 0;
  float width = 0.f, height = 0.f;
  const AtlasRegion* region = nullptr;
  int page = -1;
  std::vector<float> uvs;  // page texture coordinates per vertex, filled by placeRegion()

  void placeRegion(const AtlasPage* page);
};

// An invisible polygon, for hit tests.
class BoundingBoxAttachment : public VertexAttachment {
 public:
  explicit BoundingBoxAttachment(std::string name) : VertexAttachment(AttachmentType::BoundingBox, std::move(name)) {}
};

// A polygon that clips what is drawn from its slot up to and including its end slot (in draw order).
class ClippingAttachment : public VertexAttachment {
 public:
  explicit ClippingAttachment(std::string name) : VertexAttachment(AttachmentType::Clipping, std::move(name)) {}
  int endSlot = -1;  // -1: clips to the end of the draw order
};

// An invisible chain of cubic bezier curves that path constraints place bones along. Its vertices come in threes,
// one three per anchor point: the handle before the anchor, the anchor, the handle after it. An open path runs
// from the first anchor to the last; a closed one also joins the last back to the first.
class PathAttachment : public VertexAttachment {
 public:
  explicit PathAttachment(std::string name) : VertexAttachment(AttachmentType::Path, std::move(name)) {}
  bool closed = false;
  // Whether bones spread by distance along the curves (true) or by the curves' own parameter.
  bool constantSpeed = true;
  // Length of the path in the setup pose up to the end of each curve, in points.
  std::vector<float> lengths;
  // Number of curves: anchors - 1 when open, anchors when closed.
  int curveCount() const { return vertexCount / 3 - (closed ? 0 : 1); }
};

}  // namespace brio

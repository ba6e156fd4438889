/*
 * Places images on bones and turns attachment geometry into skeleton space. The work is split in
 * two: placeRegion() bakes corners and texture coordinates from the atlas data ahead of time,
 * while computeWorldVertices() reads the bones' current transforms and writes to the caller's
 * buffer without changing the attachment. Quads and meshes share one page rectangle calculation,
 * so both treat rotated regions alike.
 */
#include "engine/skeleton/attachment.h"

#include <cmath>

#include "engine/skeleton/skeleton.h"

namespace brio {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.f;

// Page texture coordinates of a region's packed rectangle, before any rotation is undone.
struct PageRect {
  float u = 0.f, v = 0.f, u2 = 0.f, v2 = 0.f;
};

// A missing page or unknown page size divides by 1, which leaves the coordinates in pixels. A
// rotated 30 x 10 region covers 10 across and 30 down in the page.
PageRect pageRect(const AtlasRegion& region, const AtlasPage* page) {
  const float pw = page && page->width > 0 ? static_cast<float>(page->width) : 1.f;
  const float ph = page && page->height > 0 ? static_cast<float>(page->height) : 1.f;
  const int w = region.rotated ? region.height : region.width;  // extent in the page
  const int h = region.rotated ? region.width : region.height;
  return {region.x / pw, region.y / ph, (region.x + w) / pw, (region.y + h) / ph};
}

}  // namespace

void RegionAttachment::placeRegion(const AtlasPage* atlasPage) {
  float left = -width * 0.5f, bottom = -height * 0.5f, right = width * 0.5f, top = height * 0.5f;
  // Shrinks the quad to the packed part of the image. With width 100, original width 50, offsetX 5
  // and packed width 30, sx is 2, left becomes -50 + 10 = -40 and right -40 + 60 = 20. The test
  // also keeps the divisions away from 0.
  if (region && region->originalWidth > 0 && region->originalHeight > 0) {
    const float sx = width / region->originalWidth;
    const float sy = height / region->originalHeight;
    left += region->offsetX * sx;
    bottom += region->offsetY * sy;
    right = left + region->width * sx;
    top = bottom + region->height * sy;
  }
  left *= scaleX;
  right *= scaleX;
  bottom *= scaleY;
  top *= scaleY;
  // Scale comes before rotation and the x, y shift after it, so the shift is neither scaled nor
  // turned.
  const float cosR = std::cos(rotation * kDegToRad);
  const float sinR = std::sin(rotation * kDegToRad);
  const float corners[8] = {left, bottom, right, bottom, right, top, left, top};
  for (int i = 0; i < 8; i += 2) {
    offsets[i] = corners[i] * cosR - corners[i + 1] * sinR + x;
    offsets[i + 1] = corners[i] * sinR + corners[i + 1] * cosR + y;
  }
  if (!region) {
    uvs.fill(0.f);
    return;
  }
  const PageRect r = pageRect(*region, atlasPage);
  if (region->rotated) {
    // Stored turned counter-clockwise: the image's top edge lies along the page rectangle's left side.
    uvs = {r.u2, r.v2, r.u2, r.v, r.u, r.v, r.u, r.v2};
  } else {
    uvs = {r.u, r.v2, r.u2, r.v2, r.u2, r.v, r.u, r.v};
  }
}

void RegionAttachment::computeWorldVertices(const Bone& bone, float* out8) const {
  for (int i = 0; i < 8; i += 2) {
    const Vec2 p = bone.localToWorld(Vec2(offsets[i], offsets[i + 1]));
    out8[i] = p.x;
    out8[i + 1] = p.y;
  }
}

// A weighted vertex stores three floats per influence but deforms only x and y: 4 influences are
// 12 floats and take 8 offsets.
int VertexAttachment::deformLength() const {
  return static_cast<int>(isWeighted() ? vertices.size() / 3 * 2 : vertices.size());
}

void VertexAttachment::computeWorldVertices(const Skeleton& skeleton, const Slot& slot, float* out) const {
  // Deform offsets apply only when they were made for this attachment's layout.
  const float* deform = slot.deform.size() == static_cast<size_t>(deformLength()) ? slot.deform.data() : nullptr;
  if (!isWeighted()) {
    for (int i = 0; i < vertexCount; ++i) {
      Vec2 local(vertices[2 * i], vertices[2 * i + 1]);
      if (deform) local += Vec2(deform[2 * i], deform[2 * i + 1]);
      const Vec2 p = slot.bone().localToWorld(local);
      out[2 * i] = p.x;
      out[2 * i + 1] = p.y;
    }
    return;
  }
  const std::vector<Bone>& allBones = skeleton.bones();
  size_t b = 0, v = 0;
  // `b` walks the bone list and `v` the x, y, weight triples in step. A vertex whose bones entry
  // reads 2, 0, 3 is bound to bones 0 and 3 and uses up six floats.
  for (int i = 0; i < vertexCount && b < bones.size(); ++i) {
    const int influences = bones[b++];
    float wx = 0.f, wy = 0.f;
    for (int k = 0; k < influences && b < bones.size() && v + 2 < vertices.size(); ++k, v += 3) {
      const int boneIndex = bones[b++];
      // `continue` still runs the loop's v += 3, so the next influence reads its own triple.
      if (boneIndex < 0 || boneIndex >= static_cast<int>(allBones.size())) continue;
      Vec2 local(vertices[v], vertices[v + 1]);
      if (deform) local += Vec2(deform[v / 3 * 2], deform[v / 3 * 2 + 1]);
      const Vec2 p = allBones[boneIndex].localToWorld(local);
      // Weights are used as stored, not normalised: x values 10 and 20 with weights 0.25 and 0.75
      // give 17.5.
      wx += p.x * vertices[v + 2];
      wy += p.y * vertices[v + 2];
    }
    out[2 * i] = wx;
    out[2 * i + 1] = wy;
  }
}

void MeshAttachment::placeRegion(const AtlasPage* atlasPage) {
  // Sized before the region check, so uvs matches regionUVs even without an image. regionUVs
  // itself stays untouched, which lets placeRegion() run again for another region.
  uvs.assign(regionUVs.size(), 0.f);
  if (!region) return;
  const PageRect r = pageRect(*region, atlasPage);
  const float du = r.u2 - r.u, dv = r.v2 - r.v;
  for (size_t i = 0; i + 1 < regionUVs.size(); i += 2) {
    const float ru = regionUVs[i], rv = regionUVs[i + 1];
    if (region->rotated) {
      // The image's x axis runs up the page rectangle, its y axis to the right.
      uvs[i] = r.u + rv * du;
      uvs[i + 1] = r.v + (1.f - ru) * dv;
    } else {
      uvs[i] = r.u + ru * du;
      uvs[i + 1] = r.v + rv * dv;
    }
  }
}

}  // namespace brio

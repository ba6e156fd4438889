// The collision shape of a battle object, in the object's local frame (points, y up, angles in degrees turning
// clockwise): kind 0 a point, a segment or a rotated box given by its vertices; kind 1 a circle (CollideShapeCircle).
// It is loaded from a node map of a layout template. This first form loads and holds the local geometry; moving,
// testing, scaling and mirroring come with the collision engine. Shared through shared pointers.
// Threads: made and loaded on the engine thread.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/types.h"
#include "framework/geometry/CollisionTheory.h"
#include "framework/tables/VerinValueMap.h"

class CollideShape {
 public:
  // A new shape after init().
  static std::shared_ptr<CollideShape> create();
  CollideShape() = default;  // create() is the way in: it runs init()
  virtual ~CollideShape() = default;

  // Radius 0, kind 0, geometry to be refreshed.
  virtual void init();
  // Builds the local geometry from the node map's "FN" (first character 'p' a point, anything else a box or a
  // segment), "X", "Y" (origin), "SW", "SH" (width, height) and "AG" (turn about the origin). An empty or broken
  // map logs a failed check and leaves no vertices.
  virtual void loadFromDataMap(const VerinValueMap& map);

  int getKind() const { return m_kind; }
  // Reach of the shape from its centre: half the width of a box or segment, 0 for a point.
  float getRadius() const { return m_radius; }
  const std::vector<brio::Vec2>& getLocalVertices() const { return m_localVertices; }
  const std::vector<brio::Vec2>& getWorldVertices() const { return m_worldVertices; }
  // Mean of the local vertices (a circle's centre).
  const brio::Vec2& getLocalCentre() const { return m_localCentre; }
  const brio::Vec2& getCentreOffset() const { return m_centreOffset; }
  bool isDirty() const { return m_dirty; }

 protected:
  std::vector<brio::Vec2> m_worldVertices;  // after moving and turning
  std::vector<brio::Vec2> m_localVertices;  // as loaded
  brio::Vec2 m_position;                    // the owner's position in the battle layer
  float m_angle = 0.f;                      // the owner's rotation, degrees
  brio::Vec2 m_centreOffset;                // m_localCentre turned by m_angle
  brio::Vec2 m_localCentre;
  bool m_dirty = true;
  int m_kind = 0;
  float m_radius = 0.f;
  float m_pendingScale = 0.f;  // requested and not applied yet; 0 for none
};

class CollideShapeCircle : public CollideShape {
 public:
  static std::shared_ptr<CollideShapeCircle> create();
  CollideShapeCircle() = default;

  void init() override;
  // Centre ("X", "Y") and radius ("SW" / 2); an empty or broken map logs a failed check and changes nothing.
  void loadFromDataMap(const VerinValueMap& map) override;

  // Centre and radius in the battle layer.
  const CollisionTheory::Circle& getCircle() const { return m_circle; }

 private:
  CollisionTheory::Circle m_circle{0.f, 0.f, 0.f};
};

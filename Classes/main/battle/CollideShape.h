// The collision shape of a battle object, in the object's local frame (points, y up, angles in degrees turning
// clockwise): kind 0 a point, a segment or a rotated box given by its vertices; kind 1 a circle (CollideShapeCircle).
// It is loaded from a node map of a layout template, placed on its owner's position and rotation, scaled and
// mirrored. Shared through shared pointers.
// Threads: a shape has no lock. The shape of a collision area is written and read under that area's lock (see
// CollideArea); a shape of a table row is made and cloned on the engine thread.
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
  // Stores the owner's position and rotation; the geometry is refreshed before the next test when either changed.
  virtual void setTransform(const brio::Vec2& position, float angle);
  // Recomputes the world geometry when it is out of date.
  virtual void checkToRefreshShape();
  // True when the two shapes overlap (touching counts); both refresh first. A polygon without vertices overlaps
  // nothing.
  virtual bool checkCollide(CollideShape& other);
  // Mirrors the local geometry in x; the next test uses the mirrored shape.
  virtual void flipInX();
  // position + centre offset.
  virtual brio::Vec2 getCenterPos() const;
  // Reach of the shape from its centre: half the width of a box or segment, 0 for a point.
  virtual float getRadius() const { return m_radius; }
  // The smallest axis-aligned box around the world geometry (refresh first): left, bottom, right, top.
  virtual CollisionTheory::Rectangle getBounds() const;
  // An independent copy with every field.
  virtual std::shared_ptr<CollideShape> clone() const;
  // Builds the local geometry from the node map's "FN" (first character 'p' a point, anything else a box or a
  // segment), "X", "Y" (origin), "SW", "SH" (width, height) and "AG" (turn about the origin). An empty or broken
  // map logs a failed check and leaves no vertices.
  virtual void loadFromDataMap(const VerinValueMap& map);
  // Multiplies the local geometry and the radius by factor and refreshes at once.
  virtual void setScaleBy(float factor);
  // Copies every field of other, which is of the same kind (the collision thread's snapshot of a shape).
  virtual void assign(const CollideShape& other);

  int getKind() const { return m_kind; }
  // False for a polygon without vertices (a broken map): such a shape never collides.
  bool hasGeometry() const { return m_kind == 1 || !m_localVertices.empty(); }
  const std::vector<brio::Vec2>& getLocalVertices() const { return m_localVertices; }
  const std::vector<brio::Vec2>& getWorldVertices() const { return m_worldVertices; }
  // Mean of the local vertices (a circle's centre).
  const brio::Vec2& getLocalCentre() const { return m_localCentre; }
  const brio::Vec2& getCentreOffset() const { return m_centreOffset; }
  const brio::Vec2& getPosition() const { return m_position; }
  float getAngle() const { return m_angle; }
  bool isDirty() const { return m_dirty; }
  // A scale requested by the owner and not applied yet; 0 for none. Requests multiply into each other.
  float getPendingScale() const { return m_pendingScale; }
  void requestScale(float factor) { m_pendingScale = m_pendingScale == 0.f ? factor : m_pendingScale * factor; }
  // The pending scale, now cleared.
  float takePendingScale();

 protected:
  std::vector<brio::Vec2> m_worldVertices;  // after moving and turning
  std::vector<brio::Vec2> m_localVertices;  // as loaded and scaled
  brio::Vec2 m_position;                    // the owner's position in the battle layer
  float m_angle = 0.f;                      // the owner's rotation, degrees
  brio::Vec2 m_centreOffset;                // m_localCentre turned by m_angle
  brio::Vec2 m_localCentre;
  bool m_dirty = true;
  int m_kind = 0;
  float m_radius = 0.f;
  float m_pendingScale = 0.f;
};

class CollideShapeCircle : public CollideShape {
 public:
  static std::shared_ptr<CollideShapeCircle> create();
  CollideShapeCircle() = default;

  void init() override;
  void checkToRefreshShape() override;
  bool checkCollide(CollideShape& other) override;
  std::shared_ptr<CollideShape> clone() const override;
  CollisionTheory::Rectangle getBounds() const override;
  // Centre ("X", "Y") and radius ("SW" / 2); an empty or broken map logs a failed check and changes nothing.
  void loadFromDataMap(const VerinValueMap& map) override;
  void setScaleBy(float factor) override;
  void assign(const CollideShape& other) override;

  // Centre and radius in the battle layer.
  const CollisionTheory::Circle& getCircle() const { return m_circle; }

 private:
  CollisionTheory::Circle m_circle{0.f, 0.f, 0.f};
};

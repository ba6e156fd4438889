// The collision area of a battle object: what it is for the collision rules (type, side, category and mask bits),
// what it offers to and looks for in nearest-target searches (body and seek bits), the areas it has hit (records,
// keyed by each area's unique id), and the opposing area currently nearest (a weak link). It holds one shape.
//
// Threads: the engine thread binds the owner, moves, scales and flips the shape, renews the search and reads the
// nearest target and the centre, all under the area's own lock (setShapeTransform, requestShapeScale, flipInX,
// renewSight, getNearestTarget, getCenterPos, getCollideObject). The collision thread takes the same lock once at
// the start of a pass (_snapshot: pending scale applied, geometry refreshed and copied) and once at its end
// (_publish: the nearest target); between the two it works on its own copy. The record map has the lock too. No
// code holds two areas' locks at once. active, deleteRequested and collided are atomic. Type, side, category, mask
// and body bits are set before the area joins a pool and never change after.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "engine/core/types.h"
#include "main/battle/CollideShape.h"

class CollideObject;

// Battle object kinds for the collision bits.
enum CollideObjectType : std::int8_t {
  CollideObjectType_Role = 1,
  CollideObjectType_Fairy = 2,
  CollideObjectType_Bullet = 3,
  CollideObjectType_Wall = 4,
  CollideObjectType_Block = 5,
  CollideObjectType_God = 6,
};

// Sides.
enum CollideForce : std::int16_t {
  CollideForce_Player = 1,
  CollideForce_Enemy = 2,
};

class CollideArea {
 public:
  using Id = std::uint64_t;
  // Seconds left of a record that never expires.
  static constexpr float kRecordForever = -8425.f;
  // Passes in which a tracking area may still change its target after a (re)start of its search.
  static constexpr std::int8_t kSeekPasses = 2;

  // The opposing area nearest to this one when the collision thread last published it.
  struct NearestTarget {
    std::shared_ptr<CollideArea> area;  // none when there is no target, or it is gone
    float distance = 0.f;               // between the two centres
    brio::Vec2 centre;                  // the target's centre
    brio::Vec2 direction;               // unit vector towards the target; zero at distance 0
  };

  // Type 3 (bullet), side 0, all bits 0, no shape, no owner, no records, search countdown 2.
  static std::shared_ptr<CollideArea> create();
  CollideArea();
  virtual ~CollideArea() = default;
  CollideArea(const CollideArea&) = delete;
  CollideArea& operator=(const CollideArea&) = delete;

  virtual void init() {}
  // The owner leaves the scene: owner cleared, inactive, and the pool drops the area at the end of its pass.
  virtual void requireThreadDeleteSelf();
  // Binds the owner and makes the area active; only the first owner is kept.
  virtual void setCollideObject(CollideObject* owner);
  // Collision thread: one nearest-target step of this area against candidate (inside a pass, after _snapshot of
  // both); true when candidate became the target. screen: the screen size in points.
  virtual bool checkToSetNearestBodyArea(const std::shared_ptr<CollideArea>& candidate, const brio::Size& screen);
  // Engine thread: the shape's centre in the battle layer (its position when there is no shape).
  virtual brio::Vec2 getCenterPos();
  // Engine thread: the shape's centre offset from its origin (zero when there is no shape).
  brio::Vec2 getCentreOffset();
  // Records of hit areas that live lifetime seconds (0: for good).
  virtual void enableCollideRecord(float lifetime);
  virtual void disableCollideRecord();
  // Engine thread: mirrors the shape in x.
  virtual void flipInX();

  // Records other as hit unless a record of it exists already (a repeated hit does not renew it); nothing
  // without a record map.
  void addCollideRecord(const CollideArea& other);
  bool hasCollideRecord(const CollideArea& other) const;
  // Collision thread, inside a pass: the full pair test (activity, sides, bits both ways, the widened screen,
  // records both ways, the shapes); on a hit both areas are marked collided and record each other.
  bool checkCollideWithBothRecord(CollideArea& other, const brio::Size& screen);

  // --- Set-up, before the area joins a pool ------------------------------------------------------------------
  void setObjectType(std::int8_t type) { m_objectType = type; }
  void setForce(std::int16_t force) { m_force = force; }
  void setBits(std::uint16_t category, std::uint16_t mask, std::uint16_t bodyBits, std::uint16_t seekBits);
  void setShape(std::shared_ptr<CollideShape> shape);
  void setTracking(bool tracking);

  // --- Engine thread -----------------------------------------------------------------------------------------
  void setShapeTransform(const brio::Vec2& position, float angle);
  // Scales the shape by factor at the collision thread's next pass; requests multiply into each other.
  void requestShapeScale(float factor);
  // Restarts the nearest-target search: countdown 2, tracking on.
  void renewSight();
  void setSeekBits(std::uint16_t seekBits);
  NearestTarget getNearestTarget() const;
  CollideObject* getCollideObject() const;
  // A copy of the shape as the owner last set it (tests, drawing).
  std::shared_ptr<CollideShape> copyShape() const;
  std::int8_t getSeekCountdown() const;
  bool isTracking() const;

  // --- Any thread ----------------------------------------------------------------------------------------------
  Id getId() const { return m_id; }
  std::int8_t getObjectType() const { return m_objectType; }
  std::int16_t getForce() const { return m_force; }
  std::uint16_t getCategory() const { return m_category; }
  std::uint16_t getMask() const { return m_mask; }
  std::uint16_t getBodyBits() const { return m_bodyBits; }
  bool isActive() const { return m_active.load(); }
  void setActive(bool active) { m_active.store(active); }
  bool isDeleteRequested() const { return m_deleteRequested.load(); }
  bool isCollided() const { return m_collided.load(); }
  void setCollided(bool collided) { m_collided.store(collided); }
  float getRecordLifetime() const;

  // --- Collision thread, the steps of a pass -------------------------------------------------------------------
  // Applies a pending scale, refreshes the shape and copies it with the values the pass reads. False when the
  // area has no shape or a polygon without vertices: it then takes no part in the pass.
  bool _snapshot();
  // Drops a target that is no longer valid (inactive, gone, off the seek range, same side, bits no longer
  // matching) and restarts the countdown.
  void _dropInvalidNearest(const brio::Size& screen);
  // Ages the records by t seconds; those no longer above 0 are erased.
  void _ageRecords(float t);
  // A tracking area with a target uses up one pass of its countdown.
  void _countDownSeek();
  // Publishes the pass's nearest target and countdown (a renewal since the snapshot wins over the countdown).
  void _publish();
  bool _takesPart() const { return m_passShape != nullptr; }
  // The shape's origin and centre as the pass saw them.
  const brio::Vec2& _passPosition() const { return m_passPosition; }
  const brio::Vec2& _passCentre() const { return m_passCentre; }
  // The shape's bounds as the pass saw them.
  const CollisionTheory::Rectangle& _passBounds() const { return m_passBounds; }
  float _passRadius() const { return m_passShape ? m_passShape->getRadius() : 0.f; }
  std::uint16_t _passSeekBits() const { return m_passSeekBits; }
  // The search may still change the target in this pass.
  bool _passSeeking() const { return m_passSeekCountdown != 0 && m_passSeekBits != 0; }
  // Brings the current target's distance, centre and direction up to date.
  void _refreshNearest();

 private:
  bool _isSeekCandidate(const CollideArea& candidate, const brio::Size& screen) const;
  void _takeTarget(const std::shared_ptr<CollideArea>& target);
  void _refreshTarget(const CollideArea& target);

  const Id m_id;
  std::int8_t m_objectType = CollideObjectType_Bullet;
  std::int16_t m_force = 0;
  std::uint16_t m_category = 0;
  std::uint16_t m_mask = 0;
  std::uint16_t m_bodyBits = 0;
  std::atomic<bool> m_collided{false};
  std::atomic<bool> m_active{false};
  std::atomic<bool> m_deleteRequested{false};

  mutable std::mutex m_lock;
  // Guarded by m_lock: the owner's view.
  std::shared_ptr<CollideShape> m_shape;
  CollideObject* m_owner = nullptr;
  std::uint16_t m_seekBits = 0;
  std::int8_t m_seekCountdown = kSeekPasses;
  bool m_tracking = false;
  bool m_renewed = false;  // renewSight since the last snapshot
  std::weak_ptr<CollideArea> m_publishedNearest;
  float m_publishedDistance = 0.f;
  brio::Vec2 m_publishedCentre;
  brio::Vec2 m_publishedDirection;
  std::unique_ptr<std::map<Id, float>> m_records;  // none unless records are enabled
  float m_recordLifetime = 0.f;

  // Collision thread only: the pass's copy and its working nearest target.
  std::shared_ptr<CollideShape> m_passShape;
  brio::Vec2 m_passPosition;
  brio::Vec2 m_passCentre;
  CollisionTheory::Rectangle m_passBounds{0.f, 0.f, 0.f, 0.f};
  std::uint16_t m_passSeekBits = 0;
  std::int8_t m_passSeekCountdown = kSeekPasses;
  bool m_passTracking = false;
  std::weak_ptr<CollideArea> m_nearest;
  CollideArea* m_nearestRaw = nullptr;  // the same, valid inside a pass once _dropInvalidNearest kept it
  bool m_hasNearest = false;
  float m_nearestDistance = 0.f;
  brio::Vec2 m_nearestCentre;
  brio::Vec2 m_nearestDirection;
};

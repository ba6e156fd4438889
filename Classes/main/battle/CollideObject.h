// The base of every battle object: a node on the battle-object layer that owns one collision area, hands it to
// the collision pool when it enters the scene, moves along a unit direction at a speed scaled by the battle's time
// scale, keeps its shape on its node's position and rotation, faces left or right, and dies exactly once, for one
// of three causes, each with its own ending.
//
// Threads: engine thread. The shape's transform, scale requests and flips reach the collision thread through the
// area's lock.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/node.h"
#include "engine/core/types.h"
#include "main/battle/CollideArea.h"
#include "main/battle/CollideObjectDieEvent.h"

class BattleEnvironment;
class CollidePool;
struct CollideSide;
class EditorJsonMapGroup;
class UserInfo;

class CollideObject : public brio::Node {
 public:
  // Refreshes the class-wide pointers; asking for the pool makes it and starts its thread. The battle's first
  // step calls it.
  static void initBattleEnvironment();
  // The class-wide pointers of every battle object (null before initBattleEnvironment).
  static BattleEnvironment* m_battleEnvironment;
  static UserInfo* m_userInfo;
  static CollidePool* m_collidePool;
  static EditorJsonMapGroup* m_editorJsonMapGroup;

  // A bare object (type 3, side 2, no area): the subclasses and tests build on it.
  static CollideObject* create();

  // The node's own initialisation, death cause 0, the per-frame update scheduled.
  bool init() override;
  // When pushToPoolOnEnter: the shape takes the node's position and rotation and the area joins the pool.
  void onEnterTransitionDidFinish() override;
  // The area asks the pool to drop it.
  void onExit() override;
  // The time scale copied, z order by y, and while alive updateOnAlive(dt x time scale).
  void update(float dt) override;

  // Lives dt seconds: moves and puts the shape on the node. False when the object died during the step.
  virtual bool updateOnAlive(float dt);
  virtual brio::Node* getImage() const { return m_image; }
  // The node's position + the shape's centre offset.
  virtual brio::Vec2 getCenterPos();
  virtual brio::Vec2 getLocalCenterPos() const;
  // Moves towards p (a zero direction when p is the position itself).
  virtual void setMoveUnitAngleByDestination(const brio::Vec2& p);
  virtual void setMoveUnitAngle(const brio::Vec2& unit);
  virtual brio::Vec2 getMoveUnitAngle() const { return m_moveUnit; }
  // A collision handed over by the pool, with the other side.
  virtual void onCollide(CollideSide* other) { (void)other; }
  // scaleFactor x= f; the image and the effect at once, the shape at the collision thread's next pass.
  virtual void scaleObject(float f);
  // Faces the other way: image and effect turned about y, the effect's x mirrored, the shape flipped.
  virtual void flipInX();
  virtual void onIndirectNowTimeScaleChanged() {}
  virtual void updatePosition(float dt);
  virtual void updateIndirectNowTimeScale();
  virtual void updateZOrderByY();
  virtual void refreshAngleByMoveUnitAngleChanged();
  // The one death: false (nothing done) when already dead.
  virtual bool goDie(const std::shared_ptr<CollideObjectDieEvent>& event);
  // The three endings: removal at once; image hidden, effect stopped and removal after 0.5 s.
  virtual void onDieBySystem(const std::shared_ptr<CollideObjectDieEvent>& event);
  virtual void onDieByNaturl(const std::shared_ptr<CollideObjectDieEvent>& event);
  virtual void onDieByFoe(const std::shared_ptr<CollideObjectDieEvent>& event);

  // What a hurt event needs of its foe: the bullet or role it is, and a bullet's critical flag. The bullet and
  // role classes answer for themselves.
  virtual CollideBullet* asBullet() { return nullptr; }
  virtual CollideRole* asRole() { return nullptr; }
  virtual bool isCriticalBullet() const { return false; }

  // Binds area to this object (its first owner) and keeps it.
  void setCollideArea(const std::shared_ptr<CollideArea>& area);
  const std::shared_ptr<CollideArea>& getCollideArea() const { return m_collideArea; }
  void setImage(brio::Node* image) { m_image = image; }
  void setEffect(brio::Node* effect) { m_effect = effect; }
  brio::Node* getEffect() const { return m_effect; }

  std::int8_t objectType = CollideObjectType_Bullet;
  std::int8_t force = CollideForce_Enemy;
  bool pushToPoolOnEnter = true;
  bool alive = true;
  bool moving = true;
  bool stopsBullets = false;
  int deathCause = CollideDieType_System;
  float scaleFactor = 1.f;
  float moveSpeed = 0.f;        // points per second
  float speedBonus = 0.f;       // extra points per second, decaying towards 0
  float speedBonusDecay = 0.f;  // points per second per second
  float aliveTime = 0.f;        // scaled seconds lived
  float indirectTimeScale = 1.f;
  bool flipped = false;
  bool rotateWithMove = false;

 protected:
  std::shared_ptr<CollideArea> m_collideArea;
  brio::Node* m_image = nullptr;   // in the node tree, not owned
  brio::Node* m_effect = nullptr;  // in the node tree, not owned
  brio::Vec2 m_moveUnit;
  brio::Vec2 m_centre;  // of the last getCenterPos()
};

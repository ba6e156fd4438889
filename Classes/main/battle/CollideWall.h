// The player's defence wall: shoves back every enemy role that touches it (a random turn, a yellow flash and a hit
// animation; again every 0.5 s of battle time while the role stays against it) and absorbs every enemy bullet that
// reaches it. Its bottom line lies far below everything on the battle layer and follows its opacity. Engine thread.
#pragma once

#include "framework/tables/VerinValueMap.h"
#include "main/battle/CollideObject.h"

class CollideWall : public CollideObject {
 public:
  static constexpr float kPushSpread = 0.2618f;
  static constexpr int kBottomLineZ = -100000;
  static constexpr int kHitZ = 10;
  static constexpr const char* kLayout = "a_collide_wall";

  static CollideWall* create();

  bool init() override;
  void onExit() override;
  void setOpacity(std::uint8_t opacity) override;
  void onCollide(CollideSide* other) override;
  bool goDie(const std::shared_ptr<CollideObjectDieEvent>& event) override;
  void updatePosition(float dt) override { (void)dt; }
  void updateZOrderByY() override {}

  virtual void onCollideWithRole(CollideRole* role);
  virtual void onCollideWithBullet(CollideBullet* bullet);
  virtual void doAnimRoleHitBack(CollideRole* role);
  virtual void _checkToCreateBottomLine(float dt);

  float pushSpread = kPushSpread;
  brio::Node* bottomLine = nullptr;  // retained
  VerinValueMap layoutMap;

 protected:
  // The layout's "g" as the image and "a" as the shape of a side-1 wall area; false without the layout.
  bool _loadLayout(const char* name);

 private:
  void _releaseBottomLine();
};

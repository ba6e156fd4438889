// The one place where the battle makes its objects: roles, bullets, blocks, the wall, the tornado, the god, skill
// instances, collision shapes (which the role and bullet tables also keep from their layout templates) and collision
// areas. No state; static functions only; each returns a new object, or null when it cannot be made. Engine thread.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/tables/VerinValueMap.h"
#include "main/battle/CollideArea.h"
#include "main/battle/CollideShape.h"

class BulletDynamicInfo;
class CollideBlock;
class CollideBullet;
class CollideEnemy;
class CollideFairy;
class CollideGod;
class CollideObject;
class CollideHero;
class CollideTornado;
class CollideWall;
class RoleStoringInfo;
class SkillBase;
class SkillDynamicInfo;
struct CollideRoleRecord;

class ObjectCreator {
 public:
  static CollideWall* createWall();
  static CollideTornado* createTornado();
  static CollideGod* createGod();
  static CollideHero* createHero(const std::shared_ptr<CollideRoleRecord>& record);
  static CollideEnemy* createEnemy(const std::shared_ptr<CollideRoleRecord>& record);
  static CollideFairy* createFairy(const std::shared_ptr<CollideRoleRecord>& record);
  static CollideBlock* createBlock(const std::shared_ptr<SkillDynamicInfo>& skillInfo);
  static std::shared_ptr<SkillBase> createSkill(const std::shared_ptr<SkillDynamicInfo>& skillInfo);
  // By the row's moveMode: 0 a flying bullet, 1 an instant one, 2 an instant chain bullet; none otherwise.
  static CollideBullet* createBullet(const std::shared_ptr<BulletDynamicInfo>& info);
  // The layout's child "g" built and added as the object's image, and an area of the side and type bound to it,
  // shaped by the layout's child "a" (without a shape when the layout has none).
  static void dressFromLayout(CollideObject* object, const VerinValueMap& layout, std::int16_t force, std::int8_t type);
  // The fight's values of an owned role: its row, the hit points and attack power of its level, its skills.
  static std::shared_ptr<CollideRoleRecord> createRoleRecord(const RoleStoringInfo& role);

  // A circle when the first character of the map's "FN" text is 'c' (a capital C is not), else a polygon shape;
  // then loaded from the map.
  static std::shared_ptr<CollideShape> createCollideShape(const VerinValueMap& map);

  // An area of the given side (1, 2 or 3; any other leaves side 0) and object type, with the type's collision
  // bits and hit records (bullets for good, walls for 0.5 s) and its own clone of shape (none for a null shape).
  // An enemy role's area is tracking. The caller binds it to its object.
  static std::shared_ptr<CollideArea> createCollideArea(std::int16_t force, std::int8_t type,
                                                        const CollideShape* shape);

  ObjectCreator() = delete;
};

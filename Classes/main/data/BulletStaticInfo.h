// Bullet rows ("table/table_kri_bullet.json"): every projectile, with the parts of its layout template (images,
// collision shapes, turning and the critical bullet's scale) when its "res" names one in the layout layer group.
// Engine thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "main/data/GameStaticInfo.h"

class CollideShape;

class BulletStaticInfo : public GameStaticInfo<BulletStaticInfo> {
 public:
  static constexpr const char* m_infoFilePath = "table/table_kri_bullet.json";

  void _setByItemDataWithoutSetID(const VerinValueMap& row) override;

  std::string res;  // the bullet's layout template
  std::int8_t moveMode = 0;
  float speed = 0.f;          // points per second
  float aliveDuration = 0.f;  // seconds
  int naturalDieAnim = 0;     // effect rows: ending by itself, ending on a hit, on the target
  int damageDieAnim = 0;
  int hitEffect = 0;
  std::string shootSfx;
  std::string hitSfx;
  std::string dieSfx;
  int boomID = 0;  // row of the explosion it causes

  // From the layout template; empty, false or zero without one. The views point into the layout layer group.
  VerinValueMap resMap;
  VerinValueMap imageMap;                             // child "g"
  VerinValueMap tailMap;                              // child "t": a second image the bullet keeps in place
  std::shared_ptr<CollideShape> collideShape;         // child "a"
  std::shared_ptr<CollideShape> changedCollideShape;  // child "c": the critical bullet's
  bool rotateWithMove = false;  // the image turns to the direction of travel (child "gz" without an N)
  bool rotateHitAnim = false;   // the hit or end animation turns too (child "tz" with a Y)
  float changedScale = 0.f;     // child "cz": the critical bullet's image scale, 1 without a scale text
  float changedHitScale = 0.f;  // changedScale over the image's "ZX" (a missing or zero ZX counts as 1)

 private:
  void _readTemplate();
};

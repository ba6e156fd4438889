/*
 * Fills a bullet record from its table row, then derives the image, shape, turning and scale
 * fields from the layout template. The template step comes last because it looks the layout up by
 * the res just read.
 */
#include "main/data/BulletStaticInfo.h"

#include "main/data/GameCells.h"
#include "main/data/TableTemplates.h"

void BulletStaticInfo::_setByItemDataWithoutSetID(const VerinValueMap& row) {
  res = GameCells::text(row["res"]);
  moveMode = std::int8_t(row["moveMode"].asInt());
  speed = row["speed"].asFloat();
  aliveDuration = GameCells::seconds(row["aliveDuration"]);
  naturalDieAnim = row["naturalDieAnim"].asInt();
  damageDieAnim = row["damageDieAnim"].asInt();
  hitEffect = row["hitEffect"].asInt();
  shootSfx = GameCells::text(row["shootSfx"]);
  hitSfx = GameCells::text(row["hitSfx"]);
  dieSfx = GameCells::text(row["dieSfx"]);
  boomID = row["boomID"].asInt();
  _readTemplate();
}

void BulletStaticInfo::_readTemplate() {
  resMap = TableTemplates::find(res);
  imageMap = TableTemplates::child(resMap, "g");
  tailMap = TableTemplates::child(resMap, "t");
  // Sets each derived field outright, so a record filled a second time keeps no shape, flag or
  // scale from its earlier row.
  if (resMap.hasError()) {
    collideShape = changedCollideShape = nullptr;
    rotateWithMove = rotateHitAnim = false;
    changedScale = changedHitScale = 0.f;
    return;
  }
  collideShape = TableTemplates::shape(TableTemplates::child(resMap, "a"));
  changedCollideShape = TableTemplates::shape(TableTemplates::child(resMap, "c"));
  const auto textOf = [this](const char* child) {
    return TableTemplates::extensionText(TableTemplates::child(resMap, child));
  };
  rotateWithMove = textOf("gz").find('N') == std::string::npos;
  rotateHitAnim = textOf("tz").find('Y') != std::string::npos;
  changedScale = TableTemplates::scaleFromText(textOf("cz"));
  const float imageScale = imageMap["ZX"].asFloat();
  // Dividing by the image's own scale makes the result relative to it: 1.5 over a ZX of 0.5 gives
  // 3.
  changedHitScale = imageScale != 0.f ? changedScale / imageScale : changedScale;
}

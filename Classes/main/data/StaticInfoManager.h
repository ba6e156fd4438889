// Loads the fourteen game tables in their fixed order: game settings, effects, skills (then the skill group map),
// bullets, roles, stages, treasures, recharges, items, captures, fusion formulas, fusion results, gift boxes and
// functions. The role and bullet tables read their layout templates, so the layout layer group (UserInfo) is
// loaded first, and they keep collision shapes, which the battle makes: it installs the shape maker before the
// tables load. Engine thread.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "framework/tables/VerinValueMap.h"

class CollideShape;

class StaticInfoManager {
 public:
  using CollideShapeMaker = std::function<std::shared_ptr<CollideShape>(const VerinValueMap& shapeMap)>;

  // The singleton, made on first use.
  static StaticInfoManager* getInstance();

  // Reloads every table in the order above. A table that does not parse is logged and left empty; the others
  // load all the same.
  void reloadAllStaticInfos();

  // The function that makes a collision shape from a template's node map (the battle's object factory).
  void setCollideShapeMaker(CollideShapeMaker maker) { m_collideShapeMaker = std::move(maker); }
  // A shape from the installed maker; none (logged as a failed check) while no maker is installed.
  std::shared_ptr<CollideShape> makeCollideShape(const VerinValueMap& shapeMap) const;

  StaticInfoManager(const StaticInfoManager&) = delete;
  StaticInfoManager& operator=(const StaticInfoManager&) = delete;

 private:
  StaticInfoManager() = default;
  void _init() {}

  CollideShapeMaker m_collideShapeMaker;
};

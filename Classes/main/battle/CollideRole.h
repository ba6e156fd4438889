// Every fighting character on the battlefield (heroes, enemies, the fairy, the invisible god): its attributes from
// its owned-role values, its table row and the skill modifiers of its side and of itself; attack readiness from
// its idle animations, the wind-up and the fan of bullets; hits with dodge, hit rate, critical hits, instant kill,
// healing, invincibility, the last-hero lock and splitting; damage numbers, status signs and auras, revival, the
// self-explosion, and its death reported through a class-wide callback. The kinds of role build on it.
//
// The owned-role values (hit points and attack power from the growth formulas, the skill list) come in a
// CollideRoleRecord; the hit-point bar (RoleHpBar) shows the rate kept in shownHpRate; bullets are made by the
// installed bullet maker. Engine thread.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "main/battle/CollideBullet.h"
#include "main/battle/CollideObject.h"
#include "main/battle/RoleHpBar.h"
#include "main/data/SmartBigNum.h"

class GhostSpine;
class RoleStaticInfo;
class SkillBuffStatus;
namespace brio {
class SkeletonNode;
}
class SkillManager;
struct SkillRoleAttributeStore;

// The values of one owned role or fairy that a fight needs.
struct CollideRoleRecord {
  const RoleStaticInfo* row = nullptr;
  SmartBigNum hitPoints;    // the growth formula's hit points
  SmartBigNum attackPower;  // the growth formula's damage points
  std::vector<int> skills;  // skill row ids
  bool splitPiece = false;  // a piece of a split role: it never splits again
  int level = 1;            // a hero of level 0 never attacks
  int fightingPos = 0;      // team slot 1 to 4, 0 when not in the team
};

class CollideRole : public CollideObject {
 public:
  static constexpr float kNoWindUp = -3194.f;
  static constexpr float kMaxDodge = 0.5f;
  static constexpr float kMinActionSpeed = 0.000001f;
  static constexpr float kSpreadStep = 0.1309f;  // radians between the bullets of a fan
  static constexpr int kExplosionBullet = 10;
  static constexpr int kHurtTintTag = 325432;
  static constexpr int kAuraFadeTag = 98;
  static constexpr int kAuraLoopTag = 99;
  static constexpr const char* kHurtNextFrameKey = "DHNF";

  using DieCallback = std::function<void(const std::shared_ptr<CollideObjectDieEvent>&)>;
  using BulletMaker = std::function<CollideBullet*(const std::shared_ptr<BulletDynamicInfo>&)>;
  static void setOnCollideRoleDieCallback(const DieCallback& callback) { m_onCollideRoleDieCallback = callback; }
  // Makes the bullets of attacks and explosions; CollideBullet::create by default.
  static void setBulletMaker(const BulletMaker& maker) { m_bulletMaker = maker; }
  static DieCallback m_onCollideRoleDieCallback;
  static BulletMaker m_bulletMaker;
  // The texture names (skeleton file + ".png") of the role skeletons made so far.
  static std::set<std::string> m_nowUsedSpineFile;
  // Drops from the texture cache every such texture that only the cache still holds.
  static void removeAllNoUsedSpineFile();

  // The instant-kill result of calculateBulletDamage: compared by address, never read.
  static SmartBigNum* instantKillMarker();

  static CollideRole* create();
  ~CollideRole() override;

  bool init() override;
  virtual bool initWithStaticInfo(const RoleStaticInfo* row);
  virtual bool initWithStroingInfo(const std::shared_ptr<CollideRoleRecord>& record);
  virtual void submitSelfSkills();
  void onEnterTransitionDidFinish() override;
  void onExit() override;
  void update(float dt) override;
  bool updateOnAlive(float dt) override;
  void updatePosition(float dt) override;
  CollideRole* asRole() override { return this; }

  virtual bool fastRefreshNearestOpponentObjectDistancePos();

  // Attributes from the record, the row and the two stores; only when a store is marked when onlyIfChanged.
  virtual void updateAttribute(bool onlyIfChanged);
  virtual float getHpRate();
  virtual void refreshHpBar() { hpBarDirty = true; }
  virtual void updateHpBar();
  virtual bool isHpOneLocked() { return false; }
  void scaleObject(float f) override;
  void flipInX() override;
  void onIndirectNowTimeScaleChanged() override;

  virtual bool wantAttack(CollideObject* target);
  virtual void onWantAttackEffected();
  virtual void doAttack(const brio::Vec2& point);

  void onCollide(CollideSide* other) override;
  virtual void onCollideWithBullet(CollideBullet* bullet);
  // An amount, null (a miss) or instantKillMarker().
  virtual SmartBigNum* calculateBulletDamage(CollideBullet* bullet);
  // True when the role died of it.
  virtual bool doHurt(const std::shared_ptr<CollideObjectHurtEvent>& event);
  // doHurt on the next frame; a second request while one is pending is ignored.
  virtual void doHurtNextFrame(const std::shared_ptr<CollideObjectHurtEvent>& event);
  virtual void doBeHitBack(float distance);
  virtual void doSelfBoom();
  virtual bool doSplit() { return false; }
  virtual void setSplitOwner(int count, CollideRole* owner);
  virtual bool doRevive();
  virtual void removeDebuffStatus();
  virtual void setCanBeCaptured(bool can);
  virtual void startEscape();
  bool goDie(const std::shared_ptr<CollideObjectDieEvent>& event) override;
  void onDieBySystem(const std::shared_ptr<CollideObjectDieEvent>& event) override;
  void onDieByNaturl(const std::shared_ptr<CollideObjectDieEvent>& event) override;
  void onDieByFoe(const std::shared_ptr<CollideObjectDieEvent>& event) override;

  virtual void doActionAttackStand();
  virtual void doActionMoveLoop();
  virtual void doActionStandLoop();
  virtual void doActionDie();
  virtual void doActionRevive();
  virtual void doActionLevelUp();
  virtual void doActionSwitch();
  virtual void doActionSummon();
  virtual void doActionHurt(bool isHeal);
  // The miss sign (null), the kill sign (the marker) or the amount's digits.
  virtual void doActionPopDamage(SmartBigNum* amount, bool critical);
  virtual void statusSignAppear(const std::string& name);
  virtual void statusSignDisappear(const std::string& name);
  virtual void statusAuraAppear(int effectId);
  virtual void statusAuraDisappear(int effectId);
  // The skeleton's animation listeners, by animation name.
  virtual void _onSpineActionStarted(const std::string& animation);
  virtual void _onSpineActionFinished(const std::string& animation);

  // The skeleton holder built from the row's image, null when the row gave another kind of node.
  GhostSpine* getGhostSkeleton() const;
  // The animated skeleton inside it, null when there is none.
  brio::SkeletonNode* getSpineSkeleton() const;
  // What tints and greys colour: the animated skeleton, or the skeleton node itself without one.
  brio::Node* getSkeletonBody() const;

  const std::shared_ptr<SkillManager>& getSkillManager() const { return skillManager; }
  SkillBuffStatus* getStatusSigns() const { return statusSigns; }
  brio::Node* getStatusNode() const { return statusNode; }

  brio::Node* skeleton = nullptr;
  RoleHpBar* hpBar = nullptr;  // null when its pictures are not loaded
  brio::Node* statusNode = nullptr;
  brio::Node* auraNode = nullptr;
  const RoleStaticInfo* roleInfo = nullptr;
  std::shared_ptr<CollideRoleRecord> storingInfo;
  std::shared_ptr<SkillManager> skillManager;
  std::int8_t actionState = 4;
  float attackCooldown = 0.f;
  float attackWindUp = kNoWindUp;
  bool escaping = false;
  bool noHurtTint = false;
  bool frozen = false;
  bool canBeCaptured = false;
  bool noDamage = false;
  bool boomInsteadOfAttack = false;
  bool boomOnDeath = false;
  bool beingCaptured = false;
  bool isSplitPiece = false;
  float boomFactor = 0.f;
  int splitCount = 0;
  CollideRole* splitOwner = nullptr;
  std::set<CollideRole*> splitPieces;
  bool hpBarDirty = true;
  SmartBigNum maxHp;
  SmartBigNum hp;
  SmartBigNum attack;
  float hitRate = 0.f;
  float critRate = 0.f;
  float critMultiplier = 0.f;
  float dodge = 0.f;
  float attackInterval = 0.f;
  float actionSpeed = 1.f;
  float rewardFactor = 1.f;
  CollideObject* opponent = nullptr;
  float opponentDistance = 0.f;
  brio::Vec2 opponentCentre;
  brio::Vec2 opponentDirection;
  SmartBigNum scratchNumber;
  CollideObject* pendingTarget = nullptr;
  std::int8_t readyFrames = 2;
  bool idleStarted = true;
  float shownHpRate = 1.f;  // the rate last given to the hit-point bar
  SkillBuffStatus* statusSigns = nullptr;

 private:
  // The row's skeleton (the image map through the layout factory) with its tracks cleared; a plain node, logged
  // once per row, when there is none.
  static brio::Node* _buildSkeleton(const RoleStaticInfo& row);
  void _setPendingTarget(CollideObject* target);
  void _fireBullet(const std::shared_ptr<BulletDynamicInfo>& record, const brio::Vec2& start, const brio::Vec2& target);
  void _onDeathEnding(const std::shared_ptr<CollideObjectDieEvent>& event);
  // The public animation once on a sprite child, which then removes itself.
  void _playOnSelf(const std::string& animation, const brio::Vec2& at, int z, float scale);
  SkillRoleAttributeStore* _sideStore();
  std::shared_ptr<CollideObjectHurtEvent> m_pendingHurt;
};

/*
 * Keeps a collision area usable from the game and from a collision thread at once. Owner, shape,
 * seek bits and records change under the area's lock; _snapshot copies what a pass needs into the
 * m_pass members, and the pass then compares areas on those copies. Every area has to be
 * snapshotted before pairs or seek targets are tested, since a test reads the other area's copies
 * too. _publish ends the pass by handing the nearest target back under the lock.
 */
#include "main/battle/CollideArea.h"

#include <cmath>
#include <utility>

namespace {

// Records hold these ids and not pointers, so a new area at a dead one's address does not inherit
// its collisions. The atomic counter keeps ids distinct when several threads make areas.
std::atomic<CollideArea::Id> g_nextId{1};

// Unit vector from `from` to `to` at distance d; zero when the two points coincide.
brio::Vec2 directionOf(const brio::Vec2& from, const brio::Vec2& to, float d) {
  return d > 0.f ? (to - from) / d : brio::Vec2();
}

float distanceOf(const brio::Vec2& a, const brio::Vec2& b) {
  const brio::Vec2 d = b - a;
  return std::sqrt(d.x * d.x + d.y * d.y);
}

// Enough to tell which of two points is nearer, without the square root.
float squaredDistanceOf(const brio::Vec2& a, const brio::Vec2& b) {
  const brio::Vec2 d = b - a;
  return d.x * d.x + d.y * d.y;
}

// Strictly inside the screen widened by 300 points left and right and 100 above and below.
bool inWidenedScreen(const brio::Vec2& p, const brio::Size& screen) {
  return p.x > -300.f && p.x < screen.width + 300.f && p.y > -100.f && p.y < screen.height + 100.f;
}

}  // namespace

std::shared_ptr<CollideArea> CollideArea::create() {
  auto area = std::make_shared<CollideArea>();
  area->init();
  return area;
}

CollideArea::CollideArea() : m_id(g_nextId.fetch_add(1)) {}

void CollideArea::requireThreadDeleteSelf() {
  {
    const std::lock_guard<std::mutex> lock(m_lock);
    // Cleared before the flags change, so a thread that sees the delete request finds the owner
    // already gone.
    m_owner = nullptr;
  }
  m_deleteRequested.store(true);
  m_active.store(false);
}

void CollideArea::setCollideObject(CollideObject* owner) {
  const std::lock_guard<std::mutex> lock(m_lock);
  // The first owner stays; a second or a null one changes nothing and does not activate the area.
  if (m_owner != nullptr || owner == nullptr) return;
  m_owner = owner;
  m_active.store(true);
}

CollideObject* CollideArea::getCollideObject() const {
  const std::lock_guard<std::mutex> lock(m_lock);
  return m_owner;
}

brio::Vec2 CollideArea::getCenterPos() {
  const std::lock_guard<std::mutex> lock(m_lock);
  if (!m_shape) return brio::Vec2();
  m_shape->checkToRefreshShape();
  return m_shape->getCenterPos();
}

brio::Vec2 CollideArea::getCentreOffset() {
  const std::lock_guard<std::mutex> lock(m_lock);
  if (!m_shape) return brio::Vec2();
  m_shape->checkToRefreshShape();
  return m_shape->getCentreOffset();
}

void CollideArea::enableCollideRecord(float lifetime) {
  const std::lock_guard<std::mutex> lock(m_lock);
  // A repeated call keeps the records and their remaining times; the new lifetime goes to later
  // records. A lifetime of 0 also stops the ageing of those already there.
  if (!m_records) m_records = std::make_unique<std::map<Id, float>>();
  m_recordLifetime = lifetime;
}

void CollideArea::disableCollideRecord() {
  const std::lock_guard<std::mutex> lock(m_lock);
  m_records.reset();
  m_recordLifetime = 0.f;
}

float CollideArea::getRecordLifetime() const {
  const std::lock_guard<std::mutex> lock(m_lock);
  return m_recordLifetime;
}

void CollideArea::flipInX() {
  const std::lock_guard<std::mutex> lock(m_lock);
  if (m_shape) m_shape->flipInX();
}

void CollideArea::addCollideRecord(const CollideArea& other) {
  const std::lock_guard<std::mutex> lock(m_lock);
  if (!m_records) return;
  // A lifetime of 0 is stored as the forever mark, which _ageRecords steps over. emplace leaves an
  // existing record alone, so a repeat does not prolong it.
  m_records->emplace(other.m_id, m_recordLifetime == 0.f ? kRecordForever : m_recordLifetime);
}

bool CollideArea::hasCollideRecord(const CollideArea& other) const {
  const std::lock_guard<std::mutex> lock(m_lock);
  return m_records && m_records->count(other.m_id) != 0;
}

bool CollideArea::checkCollideWithBothRecord(CollideArea& other, const brio::Size& screen) {
  // The tests go from cheap to costly, so few pairs reach the record locks and the shape test.
  if (!isActive() || !other.isActive() || !_takesPart() || !other._takesPart()) return false;
  // Each side must accept the other: category 1 with mask 2 meets category 2 with mask 1, but not
  // category 2 with mask 4.
  if (m_force == other.m_force || (other.m_mask & m_category) == 0 || (other.m_category & m_mask) == 0) {
    return false;
  }
  if (!inWidenedScreen(m_passPosition, screen) || !inWidenedScreen(other.m_passPosition, screen)) return false;
  // A record on either side blocks the pair, so an area that keeps none still cannot hit a
  // recording one again until that record runs out.
  if (hasCollideRecord(other) || other.hasCollideRecord(*this)) return false;
  if (!m_passShape->checkCollide(*other.m_passShape)) return false;
  m_collided.store(true);
  other.m_collided.store(true);
  // Each call locks only the area it is called on and lets go before the next, so two areas are
  // never held together here and no lock order is needed.
  addCollideRecord(other);
  other.addCollideRecord(*this);
  return true;
}

void CollideArea::setBits(std::uint16_t category, std::uint16_t mask, std::uint16_t bodyBits, std::uint16_t seekBits) {
  m_category = category;
  m_mask = mask;
  m_bodyBits = bodyBits;
  setSeekBits(seekBits);
}

void CollideArea::setShape(std::shared_ptr<CollideShape> shape) {
  const std::lock_guard<std::mutex> lock(m_lock);
  m_shape = std::move(shape);
}

void CollideArea::setTracking(bool tracking) {
  const std::lock_guard<std::mutex> lock(m_lock);
  m_tracking = tracking;
}

void CollideArea::setShapeTransform(const brio::Vec2& position, float angle) {
  const std::lock_guard<std::mutex> lock(m_lock);
  if (m_shape) m_shape->setTransform(position, angle);
}

void CollideArea::requestShapeScale(float factor) {
  const std::lock_guard<std::mutex> lock(m_lock);
  // Only leaves a request; the scaling itself is done by the next _snapshot.
  if (m_shape) m_shape->requestScale(factor);
}

void CollideArea::renewSight() {
  const std::lock_guard<std::mutex> lock(m_lock);
  m_seekCountdown = kSeekPasses;
  m_tracking = true;
  m_renewed = true;
}

void CollideArea::setSeekBits(std::uint16_t seekBits) {
  const std::lock_guard<std::mutex> lock(m_lock);
  m_seekBits = seekBits;
}

CollideArea::NearestTarget CollideArea::getNearestTarget() const {
  const std::lock_guard<std::mutex> lock(m_lock);
  NearestTarget target;
  // The result holds a shared pointer, so the target stays alive while the caller uses it. If it
  // is already destroyed, the result has no area.
  target.area = m_publishedNearest.lock();
  if (!target.area) return target;
  target.distance = m_publishedDistance;
  target.centre = m_publishedCentre;
  target.direction = m_publishedDirection;
  return target;
}

std::shared_ptr<CollideShape> CollideArea::copyShape() const {
  const std::lock_guard<std::mutex> lock(m_lock);
  return m_shape ? m_shape->clone() : nullptr;
}

std::int8_t CollideArea::getSeekCountdown() const {
  const std::lock_guard<std::mutex> lock(m_lock);
  return m_seekCountdown;
}

bool CollideArea::isTracking() const {
  const std::lock_guard<std::mutex> lock(m_lock);
  return m_tracking;
}

// --- Collision thread -------------------------------------------------------------------------------------------

bool CollideArea::_snapshot() {
  const std::lock_guard<std::mutex> lock(m_lock);
  m_passSeekBits = m_seekBits;
  m_passSeekCountdown = m_seekCountdown;
  m_passTracking = m_tracking;
  // Cleared in the same locked step that copies the countdown, so a set flag later means that
  // renewSight came after this snapshot.
  m_renewed = false;
  if (!m_shape || !m_shape->hasGeometry()) {
    // Dropped so that a pass cannot go on with the geometry of an earlier one.
    m_passShape.reset();
    return false;
  }
  const float scale = m_shape->takePendingScale();
  // Applied before the refresh and the copies, so that the centre and bounds taken below belong to
  // the scaled shape. 0 means no request.
  if (scale != 0.f) m_shape->setScaleBy(scale);
  m_shape->checkToRefreshShape();
  // A shape of the same kind is assigned into the existing copy, which spares a clone each pass; a
  // change of kind needs a new one.
  if (m_passShape && m_passShape->getKind() == m_shape->getKind()) {
    m_passShape->assign(*m_shape);
  } else {
    m_passShape = m_shape->clone();
  }
  m_passPosition = m_shape->getPosition();
  m_passCentre = m_shape->getCenterPos();
  m_passBounds = m_shape->getBounds();
  return true;
}

void CollideArea::_dropInvalidNearest(const brio::Size& screen) {
  if (!m_hasNearest) return;
  const std::shared_ptr<CollideArea> target = m_nearest.lock();
  // The rules of _isSeekCandidate without the countdown, so a held target outlives a countdown of
  // 0. On a screen 800 wide the seeker must be left of 780 and the target left of 800.
  const bool valid = target && target->isActive() && target->_takesPart() && m_passPosition.x < screen.width - 20.f &&
                     target->m_passPosition.x < screen.width && target->m_force != m_force &&
                     (target->m_bodyBits & m_passSeekBits) != 0;
  if (valid) return;
  m_nearest.reset();
  m_nearestRaw = nullptr;
  m_hasNearest = false;
  m_nearestDistance = 0.f;
  m_nearestCentre = brio::Vec2();
  m_nearestDirection = brio::Vec2();
  // At 0 every candidate is refused, so without this an area that lost its target would find no
  // other until renewSight.
  m_passSeekCountdown = kSeekPasses;
}

void CollideArea::_ageRecords(float t) {
  const std::lock_guard<std::mutex> lock(m_lock);
  if (t == 0.f || m_recordLifetime == 0.f || !m_records) return;
  for (auto it = m_records->begin(); it != m_records->end();) {
    // Permanent records can stand beside timed ones when the lifetime was changed between them.
    if (it->second == kRecordForever) {
      ++it;
      continue;
    }
    it->second -= t;
    // Only time above 0 keeps a record: one with 0.5 left, aged by 0.5, goes now. erase returns
    // the next entry, so the loop never steps from a removed one.
    it = it->second > 0.f ? std::next(it) : m_records->erase(it);
  }
}

void CollideArea::_countDownSeek() {
  // Runs only while a tracking area holds a target; at 0 the area stops switching and stays with
  // the one it has.
  if (m_passTracking && m_hasNearest && m_passSeekCountdown != 0) --m_passSeekCountdown;
}

void CollideArea::_publish() {
  const std::lock_guard<std::mutex> lock(m_lock);
  // A renewSight during the pass has set a fresh countdown, which the pass's older value would
  // undo.
  if (!m_renewed) m_seekCountdown = m_passSeekCountdown;
  // The target and its measures change under one lock, so getNearestTarget cannot mix the distance
  // of one area with the direction to another.
  m_publishedNearest = m_nearest;
  m_publishedDistance = m_nearestDistance;
  m_publishedCentre = m_nearestCentre;
  m_publishedDirection = m_nearestDirection;
}

bool CollideArea::_isSeekCandidate(const CollideArea& candidate, const brio::Size& screen) const {
  return m_passSeekCountdown != 0 && candidate.isActive() && candidate._takesPart() &&
         m_passPosition.x < screen.width - 20.f && candidate.m_passPosition.x < screen.width &&
         candidate.m_force != m_force && (candidate.m_bodyBits & m_passSeekBits) != 0;
}

void CollideArea::_takeTarget(const std::shared_ptr<CollideArea>& target) {
  m_nearest = target;
  // Spares locking the weak pointer for each candidate. It owns nothing, so _dropInvalidNearest
  // must run before a pass offers candidates, to clear a target that has expired.
  m_nearestRaw = target.get();
  m_hasNearest = true;
  _refreshTarget(*target);
}

void CollideArea::_refreshNearest() {
  if (m_nearestRaw != nullptr && m_nearestRaw->_takesPart()) _refreshTarget(*m_nearestRaw);
}

void CollideArea::_refreshTarget(const CollideArea& target) {
  m_nearestCentre = target.m_passCentre;
  // Worked out before the direction, which divides by it.
  m_nearestDistance = distanceOf(m_passCentre, m_nearestCentre);
  m_nearestDirection = directionOf(m_passCentre, m_nearestCentre, m_nearestDistance);
}

// True only when the target changes. The candidates are offered one at a time, and the nearest one
// so far is kept between calls.
bool CollideArea::checkToSetNearestBodyArea(const std::shared_ptr<CollideArea>& candidate, const brio::Size& screen) {
  if (!isActive() || !_takesPart() || !candidate) return false;
  CollideArea* const current = m_nearestRaw;
  // A refused candidate still brings the held target's measures up to date, so they follow its
  // moves even when the countdown is 0.
  if (!_isSeekCandidate(*candidate, screen)) {
    _refreshNearest();
    return false;
  }
  // The first acceptable candidate is taken at any distance; later ones have to be nearer.
  if (current == nullptr) {
    _takeTarget(candidate);
    return true;
  }
  if (current == candidate.get()) {
    _refreshTarget(*current);
    return false;
  }
  bool nearer;
  // Between two blocks only height counts: for a seeker at y 200, a block at y 210 beats one at y
  // 260 however far off it is sideways.
  if (current->m_objectType == CollideObjectType_Block && candidate->m_objectType == CollideObjectType_Block) {
    nearer = std::fabs(m_passCentre.y - candidate->m_passCentre.y) <
             std::fabs(m_passCentre.y - current->m_passCentre.y);
  } else {
    nearer = squaredDistanceOf(m_passCentre, candidate->m_passCentre) <
             squaredDistanceOf(m_passCentre, current->m_passCentre);
  }
  // Both comparisons are strict, so on a tie the current target stays and the area does not switch
  // back and forth.
  if (nearer) {
    _takeTarget(candidate);
    return true;
  }
  _refreshTarget(*current);
  return false;
}

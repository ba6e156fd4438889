/*
 * Runs the collision passes on a worker thread and trades results with the engine thread in
 * handOver. A pass copies the list under the mutex, snapshots the areas, lets them seek targets
 * and test their pairs without the mutex, then takes the mutex again to deliver. Until that
 * delivery the shared list may only grow at its end, since the pass joins survivors and newcomers
 * by position.
 */
#include "main/battle/CollidePool.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "framework/util/GameUtils.h"
#include "main/battle/BattleEnvironment.h"
#include "main/data/GlobalSettings.h"

namespace {

constexpr auto kPassPause = std::chrono::milliseconds(1);
constexpr auto kCancelPoll = std::chrono::microseconds(100);

// Where the two sides touch: side b's centre when it lies within side a's radius, else the point at that radius
// from a's centre towards b's (a's centre when the two centres coincide).
brio::Vec2 hitPointOf(const brio::Vec2& a, const brio::Vec2& b, float radius) {
  const brio::Vec2 d = b - a;
  const float squared = d.x * d.x + d.y * d.y;
  if (squared < radius * radius) return b;
  // Reached with a radius of 0, where the division below would have no length to use. With a (0,
  // 0), b (30, 40) and radius 10 the distance is 50 and the point (6, 8).
  if (squared == 0.f) return a;
  return a + d * (radius / std::sqrt(squared));
}

// Overlapping (or touching) shapes have overlapping bounds.
bool boundsMeet(const CollisionTheory::Rectangle& a, const CollisionTheory::Rectangle& b) {
  return (a.left <= b.right) & (b.left <= a.right) & (a.bottom <= b.top) & (b.bottom <= a.top);
}

}  // namespace

CollidePool* CollidePool::getInstance() {
  GameUtils::getInstance();  // made first, so that it outlives the pool at exit
  static const std::unique_ptr<CollidePool> pool = std::make_unique<CollidePool>(Mode::Game);
  return pool.get();
}

CollidePool::CollidePool(Mode mode) : m_environment(BattleEnvironment::getInstance()), m_mode(mode) {
  m_pendingAreas.reserve(512);
  m_areas.reserve(1024);
  m_found.reserve(512);
  m_handedOver.reserve(256);
  openThread();
}

CollidePool::~CollidePool() { cancelThread(); }

void CollidePool::openThread() {
  if (m_mode == Mode::Manual || m_threadRunning.load()) return;
  // A thread that has left its loop is still joinable, and assigning over a joinable std::thread
  // ends the program.
  if (m_thread.joinable()) m_thread.join();
  // Left true by the last cancel, it would end the new loop before its first pass.
  m_cancelRequested.store(false);
  m_inBackground.store(m_environment->inBackground.load());
  // Set before the start: a second open starts no second thread, and a cancel right after waits for this one.
  m_threadRunning.store(true);
  m_thread = std::thread([this] { _threadLoop(); });
  if (m_mode == Mode::Game && !m_handOverRegistered) {
    GameUtils::getInstance()->runOnEngineThreadPerFrame([this] { handOver(); }, kHandOverName);
    m_handOverRegistered = true;
  }
}

void CollidePool::cancelThread() {
  m_cancelRequested.store(true);
  while (m_threadRunning.load()) {
    std::this_thread::sleep_for(kCancelPoll);
    m_cancelRequested.store(true);
  }
  if (m_thread.joinable()) m_thread.join();
  // The areas in m_areas stay, so a reopened pool goes on with them.
  m_pendingAreas.clear();
  m_handedOver.clear();
  if (m_handOverRegistered) {
    GameUtils::getInstance()->stopRunOnEngineThreadPerFrame(kHandOverName);
    m_handOverRegistered = false;
  }
}

void CollidePool::pushBackCollideArea(const std::shared_ptr<CollideArea>& area) {
  if (area) m_pendingAreas.push_back(area);
}

void CollidePool::handOver() {
  const std::lock_guard<std::mutex> lock(m_mutex);
  // Added up rather than set, as several frames may fall between two passes: 0.016 and 0.016 make
  // 0.032. Zeroing the source keeps a frame from counting twice.
  m_elapsed += m_environment->frameDelta;
  m_environment->frameDelta = 0.f;
  m_inBackground.store(m_environment->inBackground.load());
  m_screen = brio::Size(GlobalSettings::GS_SCREEN_WIDTH, GlobalSettings::GS_SCREEN_HEIGHT);
  m_areas.insert(m_areas.end(), m_pendingAreas.begin(), m_pendingAreas.end());
  m_pendingAreas.clear();
  m_handedOver.insert(m_handedOver.end(), m_found.begin(), m_found.end());
  m_found.clear();
}

std::size_t CollidePool::getAreaCount() const {
  const std::lock_guard<std::mutex> lock(m_mutex);
  return m_areas.size();
}

bool CollidePool::runOnePass() { return _runPass(false); }

bool CollidePool::_runPass(bool pauseBeforeDelivery) {
  // Leaves before m_elapsed is taken, so the time waits for the next pass.
  if (m_inBackground.load()) return false;
  // A pass cut short by a cancel returns without clearing these.
  m_survivors.clear();
  m_passFound.clear();
  float t;
  brio::Size screen;
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    t = m_elapsed;
    m_elapsed = 0.f;
    screen = m_screen;
    m_passAreas.assign(m_areas.begin(), m_areas.end());
  }
  const std::size_t count = m_passAreas.size();
  _pass(t, screen, count);
  if (pauseBeforeDelivery) {
    std::this_thread::sleep_for(kPassPause);
    // A cancel may have stopped the pass midway, with survivors missing from the list; delivering
    // it would drop live areas.
    if (m_cancelRequested.load()) return false;
  }
  {
    const std::lock_guard<std::mutex> lock(m_mutex);
    // Equal sizes mean that nothing was removed and the list can stand. Otherwise the survivors
    // are followed by the areas handed over since the copy: 10 copied, 1 dropped and 2 new give
    // 11.
    if (m_survivors.size() != count) {
      m_survivors.insert(m_survivors.end(), m_areas.begin() + std::ptrdiff_t(count), m_areas.end());
      m_areas.swap(m_survivors);
    }
    m_found.insert(m_found.end(), m_passFound.begin(), m_passFound.end());
    m_deliveredPasses.fetch_add(1);
  }
  // After a swap this holds the old list; clearing it outside the lock lets go of dropped areas
  // without holding up the engine thread.
  m_survivors.clear();
  m_passFound.clear();
  m_passAreas.clear();
  return true;
}

void CollidePool::_snapshotAll(const brio::Size& screen) {
  m_entries.resize(m_passAreas.size());
  m_collidable.clear();
  m_bodies.clear();
  for (std::size_t k = 0; k < m_passAreas.size(); ++k) {
    CollideArea& area = *m_passAreas[k];
    PassEntry& e = m_entries[k];
    e.live = !area.isDeleteRequested() && area._snapshot() && area.isActive();
    e.force = area.getForce();
    e.body = area.getBodyBits();
    e.collidable = -1;
    if (!e.live) continue;
    const brio::Vec2& p = area._passPosition();
    const bool inScreen = p.x > -300.f && p.x < screen.width + 300.f && p.y > -100.f && p.y < screen.height + 100.f;
    if (inScreen && (area.getCategory() != 0 || area.getMask() != 0)) {
      e.collidable = std::int32_t(m_collidable.size());
      m_collidable.push_back({area._passBounds(), e.force, area.getCategory(), area.getMask(), std::uint32_t(k)});
    }
    e.canSeek = p.x < screen.width - 20.f;
    if (p.x < screen.width && e.body != 0) m_bodies.push_back(std::uint32_t(k));
  }
}

void CollidePool::_pass(float t, const brio::Size& screen, std::size_t count) {
  _snapshotAll(screen);
  for (std::size_t i = 0; i < count && !m_cancelRequested.load(); ++i) {
    const std::shared_ptr<CollideArea>& a = m_passAreas[i];
    // A request made since the snapshot is caught here too; leaving the area out of the survivors
    // is what removes it.
    if (a->isDeleteRequested()) continue;
    m_survivors.push_back(a);
    a->_dropInvalidNearest(screen);
    a->_ageRecords(t);
    const PassEntry& ea = m_entries[i];
    // Asked again because the engine thread may have switched the area off since the snapshot.
    if (ea.live && a->isActive()) {
      if (ea.canSeek && a->_passSeeking()) _seek(i, screen);
      if (ea.collidable >= 0) _pairAfter(i, screen);
    }
    a->_refreshNearest();
    a->_countDownSeek();
    a->_publish();
  }
  // Stable, so collisions with equal y keep the order in which they were found.
  std::stable_sort(m_passFound.begin(), m_passFound.end(), [](const CollideInfo& x, const CollideInfo& y) {
    return x.a.area->_passPosition().y > y.a.area->_passPosition().y;
  });
}

void CollidePool::_seek(std::size_t i, const brio::Size& screen) {
  const std::shared_ptr<CollideArea>& a = m_passAreas[i];
  const std::int16_t force = m_entries[i].force;
  const std::uint16_t seekBits = a->_passSeekBits();
  for (const std::uint32_t j : m_bodies) {
    const PassEntry& eb = m_entries[j];
    if (j != i && eb.force != force && (eb.body & seekBits) != 0) a->checkToSetNearestBodyArea(m_passAreas[j], screen);
  }
}

void CollidePool::_pairAfter(std::size_t i, const brio::Size& screen) {
  const std::shared_ptr<CollideArea>& a = m_passAreas[i];
  const std::size_t first = std::size_t(m_entries[i].collidable);
  const Collidable ca = m_collidable[first];  // a copy: the calls below cannot change it
  const Collidable* const end = m_collidable.data() + m_collidable.size();
  // The tests are combined without branches: most pairs fail one of them at random.
  for (const Collidable* cb = m_collidable.data() + first + 1; cb < end; ++cb) {
    // Each side's mask has to accept the other's category. The bounds are a cheap sieve ahead of
    // the exact test and its records.
    const bool candidate = (cb->force != ca.force) & ((cb->mask & ca.category) != 0) & ((cb->category & ca.mask) != 0) &
                           boundsMeet(ca.bounds, cb->bounds);
    if (candidate && a->checkCollideWithBothRecord(*m_passAreas[cb->index], screen)) {
      _record(a, m_passAreas[cb->index]);
    }
  }
}

void CollidePool::_record(const std::shared_ptr<CollideArea>& a, const std::shared_ptr<CollideArea>& b) {
  const bool bullet = a->getObjectType() == CollideObjectType_Bullet;
  const std::shared_ptr<CollideArea>& first = bullet ? b : a;
  const std::shared_ptr<CollideArea>& second = bullet ? a : b;
  const brio::Vec2 hit = hitPointOf(first->_passCentre(), second->_passCentre(), first->_passRadius());
  m_passFound.push_back({{first, first->_passCentre(), hit}, {second, second->_passCentre(), hit}});
}

void CollidePool::_threadLoop() {
  while (!m_cancelRequested.load()) {
    if (m_inBackground.load()) {
      std::this_thread::sleep_for(kPassPause);
      continue;
    }
    if (!_runPass(true) || m_cancelRequested.load()) continue;
    std::this_thread::sleep_for(kPassPause);
  }
  // Written last: cancelThread waits for it before it joins.
  m_threadRunning.store(false);
}

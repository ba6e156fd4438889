// The collision pool: finds the collisions and nearest targets of all battle objects on a thread of its own, in
// passes about 2 ms apart, and hands the found collisions to the engine thread once a frame (the per-frame
// function "__CP_").
//
// A pass works on a copy of the area list taken under the pool's mutex; each area is snapshotted under its own
// lock (CollideArea). It ages hit records by the scaled battle time handed over, keeps each area's nearest target,
// and collects the colliding pairs ordered by side a's shape origin, greater y first (the battle logic takes them
// from the end of the handed-over list, so the lowest on screen goes first). The thread never calls into objects
// and draws no random numbers.
//
// Threads: pendingAreas and handedOver belong to the engine thread; areas, found, elapsed and the screen size are
// guarded by m_mutex; the flags are atomic.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/types.h"
#include "main/battle/CollideArea.h"

class BattleEnvironment;

// One side of a found collision.
struct CollideSide {
  std::shared_ptr<CollideArea> area;
  brio::Vec2 centre;    // the area's centre when the collision was found
  brio::Vec2 hitPoint;  // where the two touch; the same on both sides
};

// One found collision; a bullet is always side b.
struct CollideInfo {
  CollideSide a;
  CollideSide b;
};

class CollidePool {
 public:
  static constexpr const char* kHandOverName = "__CP_";

  // The game's pool, made on first use with its thread running; destroyed at process exit (the thread stopped
  // first). Engine thread.
  static CollidePool* getInstance();

  enum class Mode {
    Manual,  // no thread: a test runs passes by runOnePass() and hands over by hand
    Thread,  // the thread, with the hand-over left to the caller
    Game,    // the thread, and the hand-over as the per-frame function "__CP_" (the game's one pool)
  };
  // A pool on the battle context; its thread, if any, starts at once.
  explicit CollidePool(Mode mode);
  ~CollidePool();
  CollidePool(const CollidePool&) = delete;
  CollidePool& operator=(const CollidePool&) = delete;

  // Starts the thread unless it runs (a manual pool has none); the game's pool registers its hand-over.
  void openThread();
  // Stops the thread and waits until it has left its loop; empties the engine thread's lists and removes the
  // hand-over. Returns at once when no thread runs.
  void cancelThread();
  bool isThreadRunning() const { return m_threadRunning.load(); }

  // Engine thread: a non-null area joins the list at the next hand-over.
  void pushBackCollideArea(const std::shared_ptr<CollideArea>& area);
  // Engine thread, once a frame: takes the context's scaled frame time (setting it to 0) and its background flag,
  // moves the pushed areas in and the found collisions out to handedOver.
  void handOver();
  // Engine thread: collisions waiting for dispatch; the battle logic takes them from the end.
  std::vector<CollideInfo>& getHandedOver() { return m_handedOver; }

  // One pass as the thread runs it (without its sleeps); false when skipped in the background. For a pool without
  // a thread; with one, the two would race for the order of passes.
  bool runOnePass();

  // Areas in the thread's list (under the mutex).
  std::size_t getAreaCount() const;
  // Passes whose results have been delivered for the next hand-over, since the pool was made (any thread).
  std::uint64_t getDeliveredPasses() const { return m_deliveredPasses.load(); }

 private:
  void _threadLoop();
  // A pass; the thread pauses 1 ms between the pass and the delivery of its results.
  bool _runPass(bool pauseBeforeDelivery);
  // What a pass reads of each area of its copy, in the copy's order.
  struct PassEntry {
    bool live;     // takes part: not removed, active, with geometry
    bool canSeek;  // may pick a target (the shape's origin 20 points left of the screen's right edge)
    std::int16_t force;
    std::uint16_t body;
    std::int32_t collidable;  // its place in m_collidable, or -1
  };
  // A live area whose origin lies strictly inside the widened screen and that has collision bits, with what the
  // pair test reads first, side by side.
  struct Collidable {
    CollisionTheory::Rectangle bounds;
    std::int16_t force;
    std::uint16_t category, mask;
    std::uint32_t index;  // in the copy
  };

  // Snapshots every area of the copy and fills m_entries, m_collidable and m_bodies.
  void _snapshotAll(const brio::Size& screen);
  // The pairs of one pass over the copy, in insertion order, then ordered by side a's y.
  void _pass(float t, const brio::Size& screen, std::size_t count);
  // The nearest-target steps of area i against every live target of the other sides, in the copy's order.
  void _seek(std::size_t i, const brio::Size& screen);
  // The pair tests of area i with the collidable areas after it.
  void _pairAfter(std::size_t i, const brio::Size& screen);
  // Appends the collision of a with b (the bullet, if any, as side b) to the pass's list.
  void _record(const std::shared_ptr<CollideArea>& a, const std::shared_ptr<CollideArea>& b);

  BattleEnvironment* m_environment = nullptr;
  std::atomic<bool> m_cancelRequested{false};
  std::atomic<bool> m_threadRunning{false};
  std::atomic<bool> m_inBackground{false};
  std::atomic<std::uint64_t> m_deliveredPasses{0};
  std::thread m_thread;
  const Mode m_mode;
  bool m_handOverRegistered = false;  // engine thread

  mutable std::mutex m_mutex;
  // Guarded by m_mutex.
  float m_elapsed = 0.f;
  brio::Size m_screen;
  std::vector<std::shared_ptr<CollideArea>> m_areas;
  std::vector<CollideInfo> m_found;

  // Engine thread only.
  std::vector<std::shared_ptr<CollideArea>> m_pendingAreas;
  std::vector<CollideInfo> m_handedOver;

  // Collision thread only (or the caller of runOnePass).
  std::vector<std::shared_ptr<CollideArea>> m_passAreas;
  std::vector<std::shared_ptr<CollideArea>> m_survivors;
  std::vector<CollideInfo> m_passFound;
  std::vector<PassEntry> m_entries;
  std::vector<Collidable> m_collidable;  // in the copy's order
  std::vector<std::uint32_t> m_bodies;   // live areas with body bits that may be picked, in the copy's order
};

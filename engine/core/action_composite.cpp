/*
 * Divides one progress value among the pieces of a Sequence, Spawn or Repeat, while RepeatForever
 * passes time straight to its inner action. For the first three, startWithTarget() only clears the
 * bookkeeping; update() starts each piece when its time comes, advances it and finishes it with
 * update(1) and stop(). Sequence and Spawn track this in CompositePiece states, Repeat in a run
 * count and a flag. A finished piece ignores further progress until the composite is restarted.
 * Pieces are retained on construction and released on destruction, so a composite can outlive the
 * caller's references to them.
 */
#include "engine/core/action_composite.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/node.h"

namespace brio {
namespace {

constexpr const char* kTag = "Action";
// A RepeatForever whose runs are much shorter than a frame catches up at most this many runs per step; the rest of
// the frame's time is dropped rather than spinning.
constexpr unsigned kMaxRunsPerStep = 1000;

template <class T>
T* autoreleased(T* action) {
  action->autorelease();
  return action;
}

// Must pass before a constructor runs, since the constructors read and retain every piece without
// a null check. The logged position counts from 1.
bool checkPieces(const std::vector<FiniteTimeAction*>& pieces, const char* actionName) {
  if (pieces.empty()) {
    log(LogLevel::Error, kTag, "%s: no pieces", actionName);
    return false;
  }
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i] == nullptr) {
      log(LogLevel::Error, kTag, "%s: piece %zu of %zu is null", actionName, i + 1, pieces.size());
      return false;
    }
  }
  return true;
}

std::vector<CompositePiece> retainPieces(const std::vector<FiniteTimeAction*>& actions) {
  std::vector<CompositePiece> pieces;
  pieces.reserve(actions.size());
  for (FiniteTimeAction* action : actions) {
    // An action listed twice is retained twice, matching the one release per entry in
    // releasePieces.
    action->retain();
    pieces.push_back({action, CompositePiece::State::Waiting});
  }
  return pieces;
}

// The sum of the pieces' durations, added up in order.
float totalDuration(const std::vector<FiniteTimeAction*>& pieces) {
  // Same order of addition as the end times in Sequence's constructor, so float rounding is the
  // same in both.
  float end = 0.f;
  for (const FiniteTimeAction* piece : pieces) end += piece->getDuration();
  return end;
}

void releasePieces(const std::vector<CompositePiece>& pieces) {
  for (const CompositePiece& piece : pieces) piece.action->release();
}

// Fresh copies of the pieces' actions, owned by the caller (one reference each).
std::vector<FiniteTimeAction*> clonePieces(const std::vector<CompositePiece>& pieces) {
  std::vector<FiniteTimeAction*> copies;
  copies.reserve(pieces.size());
  for (const CompositePiece& piece : pieces) copies.push_back(piece.action->clone());
  return copies;
}

void releaseAll(const std::vector<FiniteTimeAction*>& actions) {
  for (FiniteTimeAction* action : actions) action->release();
}

// Changes the states only: a piece that was running gets no stop() when its composite is
// restarted.
void resetPieces(std::vector<CompositePiece>& pieces) {
  for (CompositePiece& piece : pieces) piece.state = CompositePiece::State::Waiting;
}

// Starts the piece on first use and applies progress. Inline: a Sequence runs it every step.
inline void advancePiece(CompositePiece& piece, Node* target, float progress) {
  if (piece.state == CompositePiece::State::Finished) return;
  if (piece.state == CompositePiece::State::Waiting) {
    // Marked before the call, so that an update coming back in from the piece's own start does not
    // start it again.
    piece.state = CompositePiece::State::Running;
    piece.action->startWithTarget(target);
  }
  piece.action->update(progress);
}

// Takes the piece to its end exactly once: started if it never was, update(1), stop().
void finishPiece(CompositePiece& piece, Node* target) {
  if (piece.state == CompositePiece::State::Finished) return;
  if (piece.state == CompositePiece::State::Waiting) piece.action->startWithTarget(target);
  // Marked before update(1) and stop(), so that code run by them cannot finish the piece a second
  // time.
  piece.state = CompositePiece::State::Finished;
  piece.action->update(1.f);
  piece.action->stop();
}

// A running piece is stopped where it stands, without update(1); waiting pieces were never started
// and need no stop().
void stopRunningPieces(std::vector<CompositePiece>& pieces) {
  for (CompositePiece& piece : pieces) {
    if (piece.state != CompositePiece::State::Running) continue;
    piece.state = CompositePiece::State::Finished;
    piece.action->stop();
  }
}

}  // namespace

// --- Sequence

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& pieces) {
  if (!checkPieces(pieces, "Sequence")) return nullptr;
  return autoreleased(new Sequence(pieces));
}

Sequence::Sequence(const std::vector<FiniteTimeAction*>& pieces)
    : ActionInterval(totalDuration(pieces)),
      m_pieces(retainPieces(pieces)),
      m_tolerance(actionTimeTolerance(getDuration())) {
  // Pieces of 1, 0 and 2 seconds get the end times 1, 1 and 3.
  float end = 0.f;
  for (CompositePiece& piece : m_pieces) {
    end += piece.action->getDuration();
    piece.endTime = end;
  }
}

Sequence::~Sequence() { releasePieces(m_pieces); }

Sequence* Sequence::clone() const {
  const std::vector<FiniteTimeAction*> copies = clonePieces(m_pieces);
  Sequence* copy = new Sequence(copies);
  // Each copy came with one reference and the new sequence added its own; dropping ours leaves the
  // sequence as the owner.
  releaseAll(copies);
  return finishClone(copy);
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  resetPieces(m_pieces);
  m_current = 0;
}

size_t Sequence::pieceAt(float time) const {
  const float reached = time + m_tolerance;
  // The pieces before m_current are finished: the scan may start there.
  size_t i = m_current;
  // The bound stops the scan at the last piece even when time has passed its end, so progress
  // above 1 still has a piece to go to. With end times 1, 1 and 3, time 1 skips the first two
  // pieces and gives index 2.
  while (i + 1 < m_pieces.size() &&
         (m_pieces[i].state == CompositePiece::State::Finished || reached >= m_pieces[i].endTime)) {
    ++i;
  }
  return i;
}

// Turns t into seconds, finishes every piece passed since the last update, then gives the piece
// reached its own share. With pieces of 1 and 3 seconds, t = 0.5 is second 2: the first is
// finished and the second gets (2 - 1) / (4 - 1), a third.
void Sequence::update(float t) {
  Node* target = getTarget();
  // Exactly 1 is the end, where pieces never reached are also started and finished in order. An
  // eased value above 1 does not come through here.
  if (t == 1.f) {
    for (CompositePiece& piece : m_pieces) finishPiece(piece, target);
    return;
  }
  const float time = t * getDuration();
  // Most steps go on with the running piece: the scan below would stop at it at once.
  CompositePiece& running = m_pieces[m_current];
  if (running.state == CompositePiece::State::Running && time + m_tolerance < running.endTime) {
    const float start = startTimeOf(m_current);
    // If an ease takes time back before this piece's start, the piece stays current and receives a
    // negative progress.
    running.action->update((time - start) / (running.endTime - start));
    return;
  }
  const size_t current = pieceAt(time);
  // Set first: a piece's code may restart this sequence, which scans from the first piece again.
  const size_t from = m_current;
  m_current = current;
  for (size_t i = from; i < current; ++i) finishPiece(m_pieces[i], target);
  CompositePiece& piece = m_pieces[current];
  const float start = startTimeOf(current);
  const float length = piece.endTime - start;
  // An instant piece has no length to divide by; reaching it finishes it.
  if (length <= 0.f) {
    finishPiece(piece, target);
  } else {
    advancePiece(piece, target, (time - start) / length);
  }
}

void Sequence::stop() {
  stopRunningPieces(m_pieces);
  ActionInterval::stop();
}

// --- Spawn

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& pieces) {
  if (!checkPieces(pieces, "Spawn")) return nullptr;
  float longest = 0.f;
  for (const FiniteTimeAction* piece : pieces) longest = std::max(longest, piece->getDuration());
  return autoreleased(new Spawn(pieces, longest));
}

Spawn::Spawn(const std::vector<FiniteTimeAction*>& pieces, float duration)
    : ActionInterval(duration), m_pieces(retainPieces(pieces)) {}

Spawn::~Spawn() { releasePieces(m_pieces); }

Spawn* Spawn::clone() const {
  const std::vector<FiniteTimeAction*> copies = clonePieces(m_pieces);
  Spawn* copy = new Spawn(copies, getDuration());
  releaseAll(copies);
  return finishClone(copy);
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  resetPieces(m_pieces);
}

void Spawn::update(float t) {
  Node* target = getTarget();
  const float duration = getDuration();
  const float time = t * duration;
  const float reached = time + actionTimeTolerance(duration);
  for (CompositePiece& piece : m_pieces) {
    const float length = piece.action->getDuration();
    // A shorter piece ends when the spawn's time reaches its length; the longest ones end with the spawn.
    const bool ended = t == 1.f || length <= 0.f || (length < duration && reached >= length);
    if (ended) {
      finishPiece(piece, target);
    } else {
      advancePiece(piece, target, time / length);
    }
  }
}

void Spawn::stop() {
  stopRunningPieces(m_pieces);
  ActionInterval::stop();
}

// --- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
  if (action == nullptr) {
    log(LogLevel::Error, kTag, "Repeat: no action to repeat");
    return nullptr;
  }
  return autoreleased(new Repeat(action, times));
}

Repeat::Repeat(FiniteTimeAction* inner, unsigned times)
    : ActionInterval(inner->getDuration() * static_cast<float>(times)), m_inner(inner), m_times(times) {
  m_inner->retain();
}

Repeat::~Repeat() { m_inner->release(); }

Repeat* Repeat::clone() const {
  FiniteTimeAction* innerCopy = m_inner->clone();
  Repeat* copy = new Repeat(innerCopy, m_times);
  innerCopy->release();
  return finishClone(copy);
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_completed = 0;
  m_innerRunning = false;
}

// Progress is measured in runs: with 3 times, t = 0.5 is 1.5 runs, so one run is finished and the
// next stands at 0.5. A jump from 0 to t = 0.9 finishes two runs in the loop and starts the third
// at 0.7.
void Repeat::update(float t) {
  Node* target = getTarget();
  // Runs done by now, counted in runs of the inner action; exact at the end.
  const float runs = t == 1.f ? static_cast<float>(m_times) : t * static_cast<float>(m_times);
  const float innerDuration = m_inner->getDuration();
  // The tolerance is in seconds and is divided by the run's length to compare with runs; an
  // instant action would divide by zero.
  const float runTolerance = innerDuration > 0.f ? actionTimeTolerance(getDuration()) / innerDuration : 0.f;
  while (m_completed < m_times && runs + runTolerance >= static_cast<float>(m_completed + 1)) {
    if (!m_innerRunning) m_inner->startWithTarget(target);
    // Cleared before the calls below, so that a stop() of this Repeat from inside the run does not
    // stop the inner action as well.
    m_innerRunning = false;
    ++m_completed;
    m_inner->update(1.f);
    m_inner->stop();
  }
  if (m_completed >= m_times) return;
  if (!m_innerRunning) {
    m_innerRunning = true;
    m_inner->startWithTarget(target);
  }
  m_inner->update(runs - static_cast<float>(m_completed));
}

void Repeat::stop() {
  if (m_innerRunning) {
    m_innerRunning = false;
    m_inner->stop();
  }
  ActionInterval::stop();
}

// --- RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
  if (action == nullptr) {
    log(LogLevel::Error, kTag, "RepeatForever: no action to repeat");
    return nullptr;
  }
  return autoreleased(new RepeatForever(action));
}

RepeatForever::RepeatForever(ActionInterval* inner) : m_inner(inner) {
  m_inner->retain();
  // Lets the ActionManager call advance() directly instead of the virtual step().
  setStepKind(StepKind::RepeatForever);
}

RepeatForever::~RepeatForever() { m_inner->release(); }

RepeatForever* RepeatForever::clone() const {
  ActionInterval* innerCopy = m_inner->clone();
  RepeatForever* copy = new RepeatForever(innerCopy);
  innerCopy->release();
  // The tag is copied by hand, as this class is no ActionInterval and does not go through
  // finishClone().
  copy->setTag(getTag());
  return copy;
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  // Unlike the other composites, the inner action starts at once and is restarted as soon as a run
  // ends, so stop() can pass on to it without a running flag.
  m_inner->startWithTarget(target);
}

void RepeatForever::step(float dt) {
  const RefPtr<Node> keepAlive(getTarget());  // the inner action moves the same node: it advances unretained
  advance(dt);
}

void RepeatForever::advance(float dt) {
  m_inner->advance(dt);
  for (unsigned runs = 1; m_inner->isDone(); ++runs) {
    const float duration = m_inner->getDuration();
    // Read before the restart, which resets the elapsed time. A run of 0.5 seconds that stands at
    // 0.7 hands 0.2 to the next.
    const float carry = m_inner->getElapsed() - duration;
    m_inner->stop();
    m_inner->startWithTarget(getTarget());
    // Leaving here keeps the freshly started run for the next step. An instant action would be
    // done again after every restart, so without the duration test it would repeat up to the cap
    // on each step.
    if (duration <= 0.f || carry <= 0.f || runs >= kMaxRunsPerStep) break;
    m_inner->advance(carry);
  }
}

bool RepeatForever::isDone() const { return false; }

void RepeatForever::stop() {
  m_inner->stop();
  Action::stop();
}

}  // namespace brio

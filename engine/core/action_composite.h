// Actions made of actions: one after another (Sequence), side by side (Spawn), a number of times (Repeat), and for
// ever (RepeatForever).
//
// A composite retains its pieces and starts each on the composite's target when its time reaches it (so a "To" piece
// reads its start value then). A piece whose time is jumped over by a long frame still runs to its end, in order; an
// instant piece does its work exactly once, at the step whose time reaches it. Under an overshooting ease, a finished
// piece is not taken back and the last piece follows the overshoot. create(...) returns an autoreleased
// action or nullptr after logging; clone() returns a fresh copy with cloned pieces, owned by the caller (as
// Action::clone says). Engine thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/action_interval.h"

namespace brio {

// One piece of a Sequence or Spawn, with how far the composite has taken it.
struct CompositePiece {
  enum class State { Waiting, Running, Finished };
  FiniteTimeAction* action;  // retained by the composite
  State state;
  float endTime = 0.f;  // Sequence only: seconds into the sequence at which the piece ends
};

// Runs its pieces one after another; its duration is the sum of theirs.
class Sequence : public ActionInterval {
 public:
  // nullptr (after logging) when the list is empty or holds a null piece.
  static Sequence* create(const std::vector<FiniteTimeAction*>& pieces);
  // Sequence::create(a, b, c): any number of finite-time actions (no end marker).
  template <class... Pieces>
  static Sequence* create(Pieces*... pieces) {
    return create(std::vector<FiniteTimeAction*>{pieces...});
  }
  ~Sequence() override;

  Sequence* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  // Stops the piece that is running; pieces not reached are left alone.
  void stop() override;

 protected:
  explicit Sequence(const std::vector<FiniteTimeAction*>& pieces);

 private:
  // Index of the first piece that is neither finished nor ended by `time` (seconds into the sequence); the last
  // piece when every other one is.
  size_t pieceAt(float time) const;
  float startTimeOf(size_t index) const { return index == 0 ? 0.f : m_pieces[index - 1].endTime; }

  std::vector<CompositePiece> m_pieces;  // with their end times: one list to read each step
  float m_tolerance;                     // actionTimeTolerance of the duration
  size_t m_current = 0;                  // the piece the last update reached; every piece before it is finished
};

// Runs its pieces together; its duration is the longest of theirs. A shorter piece ends at its own duration and waits.
class Spawn : public ActionInterval {
 public:
  // nullptr (after logging) when the list is empty or holds a null piece.
  static Spawn* create(const std::vector<FiniteTimeAction*>& pieces);
  template <class... Pieces>
  static Spawn* create(Pieces*... pieces) {
    return create(std::vector<FiniteTimeAction*>{pieces...});
  }
  ~Spawn() override;

  Spawn* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  // Stops the pieces that are still running.
  void stop() override;

 protected:
  Spawn(const std::vector<FiniteTimeAction*>& pieces, float duration);

 private:
  std::vector<CompositePiece> m_pieces;
};

// Runs one action `times` times in a row (restarting it each time); its duration is times x the action's. 0 times does
// nothing and is done at its first step. An instant action repeated runs `times` times in that step.
class Repeat : public ActionInterval {
 public:
  // nullptr (after logging) when action is null.
  static Repeat* create(FiniteTimeAction* action, unsigned times);
  ~Repeat() override;

  Repeat* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  FiniteTimeAction* getInnerAction() const { return m_inner; }
  unsigned getTimes() const { return m_times; }

 protected:
  Repeat(FiniteTimeAction* inner, unsigned times);

 private:
  FiniteTimeAction* m_inner;  // retained
  unsigned m_times;
  unsigned m_completed = 0;  // runs finished since the start
  bool m_innerRunning = false;
};

// Runs an interval action again and again, never done (stop it by tag, or with the node). Time left over when one run
// ends goes to the next, so the runs keep their rhythm whatever the frame time. It has no duration and cannot be a
// piece of a Sequence, Spawn or Repeat.
class RepeatForever : public Action {
 public:
  // nullptr (after logging) when action is null.
  static RepeatForever* create(ActionInterval* action);
  ~RepeatForever() override;

  RepeatForever* clone() const override;
  void startWithTarget(Node* target) override;
  // The target is retained during the step (see ActionInterval::step). Final, like isDone(): the ActionManager
  // advances a RepeatForever directly.
  void step(float dt) final;
  bool isDone() const final;
  void stop() override;
  ActionInterval* getInnerAction() const { return m_inner; }

 protected:
  explicit RepeatForever(ActionInterval* inner);

 private:
  friend class ActionManager;
  // step() without retaining the target, for a caller that already holds it.
  void advance(float dt);

  ActionInterval* m_inner;  // retained
};

}  // namespace brio

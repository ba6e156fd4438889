/*
 * Finds the target of one arrow-key move in a single pass over the candidates. The constructor
 * reduces the direction to an axis and a sign, so the comparisons work only with distances along
 * and across the move. Each offer updates at most one of two running bests, the nearest ahead or
 * the wrap target behind, and the result chooses between them once the offers are done.
 */
#include "framework/ui/KeyTargetsSearch.h"

#include <cstdlib>

// The rule is computed from m_horizontal, and members are initialised in declaration order, so
// m_horizontal must stay declared before m_rule.
KeyTargetsSearch::KeyTargetsSearch(KeyTargetsPackageDelegate* from, Direction direction, SearchMethod method,
                                   bool looped)
    : m_from(from),
      m_start(from->getLogicPosition()),
      m_horizontal(direction == kLeft || direction == kRight),
      m_sign(direction == kRight || direction == kUp ? 1 : -1),
      m_rule(ruleOf(method, m_horizontal)),
      m_stayInLine(method >= kStayInLine && method < 2 * kStayInLine),
      m_looped(looped) {}

KeyTargetsSearch::Rule KeyTargetsSearch::ruleOf(SearchMethod method, bool horizontal) {
  if (method >= 2 * kStayInLine) return Rule::FirstCandidate;
  // The remainder drops the stay-in-line part: method 8 gives 3, so horizontal moves go by
  // distance and vertical ones by line, while m_stayInLine holds the other half.
  switch (method % kStayInLine) {
    case kPerpendicularFirst: return Rule::PerpendicularFirst;
    case kSameLineFirst: return Rule::SameLineFirst;
    case kStraightDistance: return Rule::StraightDistance;
    case kDistanceAcrossLineDown: return horizontal ? Rule::StraightDistance : Rule::SameLineFirst;
    default: return horizontal ? Rule::SameLineFirst : Rule::StraightDistance;
  }
}

int KeyTargetsSearch::forward(const Position& p) const {
  return m_sign * (m_horizontal ? p.x - m_start.x : p.y - m_start.y);
}

int KeyTargetsSearch::sideways(const Position& p) const {
  return std::abs(m_horizontal ? p.y - m_start.y : p.x - m_start.x);
}

void KeyTargetsSearch::offer(KeyTargetsPackageDelegate* candidate) {
  if (candidate == nullptr || candidate == m_from) return;
  const Position& p = candidate->getLogicPosition();
  const int ahead = forward(p);
  if (ahead > 0) {
    // Only a strictly better candidate replaces the best, so on a tie the one offered first stays.
    if (m_nearest == nullptr || isNearer(p, m_nearest->getLogicPosition())) m_nearest = candidate;
  } else if (ahead < 0 && m_looped) {
    if (m_farthest == nullptr || isFarther(p, m_farthest->getLogicPosition())) m_farthest = candidate;
  }
}

bool KeyTargetsSearch::isNearer(const Position& candidate, const Position& best) const {
  switch (m_rule) {
    case Rule::PerpendicularFirst: {
      const int c = sideways(candidate);
      const int b = sideways(best);
      return c < b || (c == b && forward(candidate) < forward(best));
    }
    case Rule::SameLineFirst: {
      const bool cOnLine = sideways(candidate) == 0;
      const bool bOnLine = sideways(best) == 0;
      if (cOnLine != bOnLine) return cOnLine;
      if (cOnLine) return forward(candidate) < forward(best);
      return candidate.distancePow(m_start) < best.distancePow(m_start);
    }
    case Rule::StraightDistance: return candidate.distancePow(m_start) < best.distancePow(m_start);
    case Rule::FirstCandidate: return false;
  }
  return false;
}

// Wrap targets lie behind the start (forward < 0): the farthest is the one with the most negative forward distance.
bool KeyTargetsSearch::isFarther(const Position& candidate, const Position& best) const {
  // The sideways distance decides first whatever the rule: from (2, 0) moving right, (0, 0) beats
  // (-1, 1) although the latter lies farther behind.
  const int c = sideways(candidate);
  const int b = sideways(best);
  return c < b || (c == b && forward(candidate) < forward(best));
}

bool KeyTargetsSearch::staysInLine() const {
  // Both bests are needed: with no nearest the wrap target wins in result() anyway, and without
  // looping m_farthest stays null.
  if (!m_stayInLine || m_nearest == nullptr || m_farthest == nullptr || m_nearest == m_farthest) return false;
  return sideways(m_nearest->getLogicPosition()) != 0 && sideways(m_farthest->getLogicPosition()) == 0;
}

KeyTargetsPackageDelegate* KeyTargetsSearch::result() const {
  if (staysInLine()) return m_farthest;
  if (m_nearest != nullptr) return m_nearest;
  return m_farthest != nullptr ? m_farthest : m_from;
}

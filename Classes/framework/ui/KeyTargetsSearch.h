// How a key-focus package picks the button an arrow key moves the focus to: among the candidates strictly on the
// side of the move, the nearest by the package's search method; failing that, when the package loops, the farthest
// on the opposite side (the wrap target); failing both, the button the move started from.
#pragma once

#include <cstdint>

#include "framework/ui/KeyTargetsPackageDelegate.h"

// A value: offer every candidate once (in the package's order), then read result(). Engine thread only.
class KeyTargetsSearch {
 public:
  enum Direction : std::int8_t { kLeft = 0, kRight = 1, kUp = 2, kDown = 3 };
  // Methods 0 to 4 choose the nearest as below; 5 to 9 are 0 to 4 plus the stay-in-line rule (a wrap target on the
  // start's row or column beats a nearest off it); any other value keeps the first candidate.
  using SearchMethod = std::uint8_t;
  static constexpr SearchMethod kPerpendicularFirst = 0;      // the smaller sideways distance, then the closer
  static constexpr SearchMethod kSameLineFirst = 1;           // on the start's row (column) first, then the closer
  static constexpr SearchMethod kStraightDistance = 2;        // the smaller straight-line distance
  static constexpr SearchMethod kDistanceAcrossLineDown = 3;  // horizontal moves by distance, vertical by line
  static constexpr SearchMethod kLineAcrossDistanceDown = 4;  // horizontal moves by line, vertical by distance
  static constexpr SearchMethod kStayInLine = 5;              // added to one of the above

  KeyTargetsSearch(KeyTargetsPackageDelegate* from, Direction direction, SearchMethod method, bool looped);

  // Skips the start itself and candidates on the start's column (horizontal moves) or row (vertical moves).
  void offer(KeyTargetsPackageDelegate* candidate);
  KeyTargetsPackageDelegate* result() const;

 private:
  enum class Rule : std::uint8_t { PerpendicularFirst, SameLineFirst, StraightDistance, FirstCandidate };
  using Position = KeyTargetsPackageDelegate::LogicPosition;

  static Rule ruleOf(SearchMethod method, bool horizontal);
  // Signed distance along the move: positive on the side of the move.
  int forward(const Position& p) const;
  // Distance across the move (0: on the start's row for horizontal moves, column for vertical ones).
  int sideways(const Position& p) const;
  bool isNearer(const Position& candidate, const Position& best) const;
  bool isFarther(const Position& candidate, const Position& best) const;
  bool staysInLine() const;

  KeyTargetsPackageDelegate* m_from;
  Position m_start;
  bool m_horizontal;
  int m_sign;  // +1 when the move goes to growing coordinates
  Rule m_rule;
  bool m_stayInLine;
  bool m_looped;
  KeyTargetsPackageDelegate* m_nearest = nullptr;
  KeyTargetsPackageDelegate* m_farthest = nullptr;
};

// The saved timers behind GameUtils, on the web clock (ms): count-down timers (a start and a duration per name)
// and count-up timers (a start per name), written to the save store on every change. Every call that reads the
// clock takes now, the web time; an unknown name answers kNoTimer. Engine thread only.
#pragma once

#include <string>
#include <unordered_map>

class SavedTimers {
 public:
  static constexpr long long kNoTimer = -2;
  // Save-store keys.
  static constexpr const char* kKeyCountUpStarts = "_GU_SCT";
  static constexpr const char* kKeyCountDownStarts = "_GU_SAC";
  static constexpr const char* kKeyCountDownDurations = "_GU_SAD";

  // --- Count-down timers -----------------------------------------------------------------------------------
  // A new name starts now with the duration; a known one takes the new duration, and restarts now when asked.
  void startCountDown(const std::string& name, long long ms, bool restart, long long now);
  // Time left, never below 0.
  long long countDownLeft(const std::string& name, long long now) const;
  // Sets the time left to ms clamped to 0..duration; returns it.
  long long setCountDownLeft(const std::string& name, long long ms, long long now);
  // Moves the start ms earlier (never after now); returns the time left.
  long long cutCountDown(const std::string& name, long long ms, long long now);
  void removeCountDown(const std::string& name);
  void reloadCountDowns();

  // --- Count-up timers -------------------------------------------------------------------------------------
  void startCountUp(const std::string& name, bool restart, long long now);
  // Time since the start, never below 0.
  long long countUpTime(const std::string& name, long long now) const;
  // Sets the time since the start to ms (at least 0); returns it.
  long long setCountUp(const std::string& name, long long ms, long long now);
  // Moves the start ms earlier (never after now); returns the time since the start.
  long long gainCountUp(const std::string& name, long long ms, long long now);
  void removeCountUp(const std::string& name);
  void reloadCountUps();

 private:
  using Times = std::unordered_map<std::string, long long>;

  // The count-down's start and duration (to change, or as values), or false when the name lacks either.
  bool findCountDown(const std::string& name, long long*& start, long long*& duration);
  bool countDownOf(const std::string& name, long long& start, long long& duration) const;
  void saveCountDownStarts() const;
  void saveCountDownDurations() const;
  void saveCountUpStarts() const;

  Times m_countUpStarts;
  Times m_countDownStarts;
  Times m_countDownDurations;
};

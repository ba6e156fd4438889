/*
 * Decides when a run is over by comparing the frames drawn and the seconds gone by with two
 * independent limits; whichever is met first ends it, and a negative limit never does.
 */
#include "run_limits.h"

#include <cstdio>

namespace kri {

bool RunLimits::reached(long framesDone, double elapsedSeconds) const {
  return (m_frames >= 0 && framesDone >= m_frames) || (m_seconds >= 0.0 && elapsedSeconds >= m_seconds);
}

bool RunLimits::isLastFrame(long framesDone, double elapsedSeconds, double intervalSeconds) const {
  // With 120 frames allowed, framesDone 119 makes this frame the last.
  return (m_frames >= 0 && framesDone + 1 >= m_frames) ||
         (m_seconds >= 0.0 && elapsedSeconds + intervalSeconds >= m_seconds);
}

std::string RunLimits::describe() const {
  char seconds[32];
  std::snprintf(seconds, sizeof(seconds), "%g s", m_seconds);
  std::string frames = std::to_string(m_frames) + (m_frames == 1 ? " frame" : " frames");
  if (m_frames >= 0 && m_seconds >= 0.0) return frames + " or " + seconds;
  if (m_frames >= 0) return frames;
  return m_seconds >= 0.0 ? seconds : std::string();
}

}  // namespace kri

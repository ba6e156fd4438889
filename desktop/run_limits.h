// When a run of the host ends: after a number of frames, after a time, or (neither given) when the window closes.
#pragma once

#include <string>

namespace kri {

class RunLimits {
 public:
  // frames < 0 and seconds < 0 mean no such limit.
  RunLimits(long frames, double seconds) : m_frames(frames), m_seconds(seconds) {}

  bool hasLimit() const { return m_frames >= 0 || m_seconds >= 0.0; }
  bool hasFrameLimit() const { return m_frames >= 0; }
  // True when a limit is reached before any frame: with framesDone frames drawn and elapsedSeconds gone by.
  bool reached(long framesDone, double elapsedSeconds) const;
  // True when the frame about to be drawn, after framesDone frames and elapsedSeconds, is the last one: it reaches
  // the frame limit, or the time limit comes before the next frame, intervalSeconds later, would be due.
  bool isLastFrame(long framesDone, double elapsedSeconds, double intervalSeconds) const;
  // "120 frames", "5 s", "120 frames or 5 s"; "" without limits.
  std::string describe() const;

 private:
  long m_frames;
  double m_seconds;
};

}  // namespace kri

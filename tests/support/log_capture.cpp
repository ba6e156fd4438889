/*
 * Keeps engine log lines in memory through a sink that points back at the capture object, and
 * answers searches over them. The text queries work on the copy that entries() returns, so the
 * mutex is not held while they format or match.
 */
#include "support/log_capture.h"

namespace kri_test {
namespace {

std::string textOf(const LogLine& line) { return line.tag + ": " + line.message; }

}  // namespace

LogCapture::LogCapture(brio::LogLevel lowest) : m_lowest(lowest) {
  brio::setLogSink([this](brio::LogLevel level, const std::string& tag, const std::string& message) {
    if (level < m_lowest) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.push_back(LogLine{level, tag, message});
  });
}

// The sink uses this object, so it is removed before the members are destroyed.
LogCapture::~LogCapture() { brio::setLogSink(nullptr); }

std::vector<LogLine> LogCapture::entries() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_lines;
}

std::vector<std::string> LogCapture::lines() const {
  std::vector<std::string> texts;
  for (const LogLine& line : entries()) texts.push_back(textOf(line));
  return texts;
}

std::vector<std::string> LogCapture::messages() const {
  std::vector<std::string> texts;
  for (const LogLine& line : entries()) texts.push_back(line.message);
  return texts;
}

std::size_t LogCapture::size() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_lines.size();
}

void LogCapture::clear() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_lines.clear();
}

int LogCapture::count(const std::vector<std::string>& parts) const {
  int found = 0;
  // A line counts once however often a part occurs in it. An empty parts list matches every line,
  // so the result then equals the number of kept lines.
  for (const std::string& line : lines()) {
    bool all = true;
    for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
    found += all ? 1 : 0;
  }
  return found;
}

int LogCapture::indexOf(const std::string& prefix) const {
  const std::vector<std::string> texts = lines();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // Searching backwards from position 0 can match only at 0, which makes this a prefix test.
    if (texts[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace kri_test

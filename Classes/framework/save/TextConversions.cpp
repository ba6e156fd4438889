/*
 * Converts hexadecimal digits and replaces a pattern in a single pass. The replacer holds back a
 * partial match until it either completes and is replaced or breaks and is copied; inserted
 * replacement text is not scanned again.
 */
#include "framework/save/TextConversions.h"

namespace {

// The one-pass scan of replaceForward, fed a character at a time.
class ForwardReplacer {
 public:
  // Keeps references to both texts, so they must outlive the replacer.
  ForwardReplacer(const std::string& pattern, const std::string& replacement, int count)
      : m_pattern(pattern), m_replacement(replacement), m_count(count) {}

  void feed(char c) {
    // Once the limit is reached nothing is pending, because replace() has just cleared it, so
    // direct copying keeps the order. A count of 0 or less means no limit.
    if (m_count > 0 && m_replaced >= m_count) {
      m_result += c;
    } else if (m_matched > 0 && c == m_pattern[m_matched]) {
      extendMatch(c);
    } else {
      breakMatch();
      startMatch(c);
    }
  }
  // A partial match still open at the end of the text is ordinary text and must be added.
  std::string finish() const { return m_result + m_pending; }

 private:
  void extendMatch(char c) {
    if (m_matched + 1 == m_pattern.size()) {
      replace();
    } else {
      m_pending += c;
      ++m_matched;
    }
  }
  // Copies the broken partial match as it is.
  void breakMatch() {
    // The copied characters are not searched again: pattern "aab" is not found in "aaab", since
    // the third 'a' breaks the match and starts a new one, which 'b' then breaks.
    m_result += m_pending;
    m_pending.clear();
    m_matched = 0;
  }
  void startMatch(char c) {
    if (c != m_pattern[0]) {
      m_result += c;
    } else if (m_pattern.size() == 1) {
      // A one-character pattern is complete here; extendMatch would never see it finish.
      replace();
    } else {
      m_pending.assign(1, c);
      m_matched = 1;
    }
  }
  void replace() {
    m_result += m_replacement;
    m_pending.clear();
    m_matched = 0;
    ++m_replaced;
  }

  const std::string& m_pattern;
  const std::string& m_replacement;
  const int m_count;
  std::string m_result;
  std::string m_pending;  // the characters of the partial match
  std::size_t m_matched = 0;
  int m_replaced = 0;
};

}  // namespace

// An invalid character gives the same 0 as '0', so callers cannot tell them apart.
int TextConversions::hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

std::string TextConversions::replaceForward(const std::string& text, const std::string& pattern,
                                            const std::string& replacement, int count) {
  ForwardReplacer replacer(pattern, replacement, count);
  for (char c : text) replacer.feed(c);
  return replacer.finish();
}

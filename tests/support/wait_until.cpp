/*
 * Polls a condition with 1 ms sleeps; done() is asked before the deadline, so even a zero timeout
 * gives it one chance.
 */
#include "support/wait_until.h"

#include <thread>

namespace kri_test {

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace kri_test

// Waiting on the test thread for work that other threads finish on their own.
#pragma once

#include <chrono>
#include <functional>

namespace kri_test {

// Checks done() every millisecond until it holds or timeout has passed on the steady clock; true when done() held
// (checked first and after every pause). Runs no frames: for threads that need nothing from the engine thread (audio
// track threads, Java calls). Work posted to the engine thread wants pumpUntil (frames.h).
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(5));

}  // namespace kri_test

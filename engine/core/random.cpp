/*
 * A function-local static gives all callers the same engine, so a draw or reseed in one place
 * affects the draws that follow elsewhere.
 */
#include "engine/core/random.h"

namespace brio {

std::mt19937& randomEngine() {
  static std::mt19937 engine{std::random_device{}()};
  return engine;
}

}  // namespace brio

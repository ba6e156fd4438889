// The program's one shared uniform random generator, MT19937, seeded from the platform's random device on first
// use. The game's draws (weighted picks, uniform ranges) take it through the standard distributions. Engine thread
// only (it has no lock); a test reseeds it for repeatable draws.
#pragma once

#include <random>

namespace brio {

std::mt19937& randomEngine();

}  // namespace brio

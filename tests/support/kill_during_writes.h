// A writer killed in the middle of its writes: the harness of the crash-safety tests of the save store and of the
// player's data.
#pragma once

#include <cstdint>
#include <functional>

namespace kri_test {

// Forks a child that runs start() once, then writeStep() again and again, reporting each finished step to the
// parent through a pipe. The parent waits for the first finished step (a step syncs its records to disk, which can
// take seconds on a busy machine, so only a stuck writer times out), lets the child run pauseMicros longer, so the
// kill lands anywhere in the next steps (inside a record write, a rename or a register write), and kills it with
// SIGKILL. True when the child finished a step and died of the signal. The child never returns. Test thread.
bool killDuringWrites(const std::function<void()>& start, const std::function<void()>& writeStep,
                      std::uint32_t pauseMicros);

}  // namespace kri_test

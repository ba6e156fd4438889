// The Java VM of a test binary that calls into Java.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace brio::test {

// Registers a GoogleTest environment that starts the process's one Java VM on classPath before the binary's first
// test and shuts it down after its last. JNI use is checked (-Xcheck:jni), so misuse aborts the test instead of
// passing unnoticed; one GC thread per test process. Call once per binary, from a namespace-scope initialiser.
// GoogleTest owns the returned environment.
::testing::Environment* addJvmEnvironment(const std::string& classPath);

}  // namespace brio::test

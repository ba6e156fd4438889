// The test support library's map (kri_test_support, linked into every test binary by kri_gtest; namespace
// kri_test). Include this, or the one header a test needs.
//
// - temp_dir.h: TempDir, a fresh owner-only folder under $TMPDIR or /tmp, removed whole with std::filesystem when
//   it goes; a folder that cannot be made throws, so the test fails with the reason (never a fall-back folder).
// - file_bytes.h: readFile(path) and writeFile(path, bytes), whole files as bytes; a failure fails the test.
// - file_utils_scope.h: FileUtilsScope, puts FileUtils' resource root, search paths and writable folder back when
//   it goes.
// - frames.h: pumpFrames(n, dt), pumpUntil(done, timeout, dt) and runNewScene(): the test thread steps the
//   director's frame loop as the engine thread.
// - kill_during_writes.h: killDuringWrites(start, step, pause), a forked writer killed by SIGKILL in the middle of
//   its writes, for the crash-safety tests.
// - wait_until.h: waitUntil(done, timeout), waiting without frames for what other threads finish on their own.
// - manual_clock_scope.h: ManualClockScope, a brio::ManualClock that the engine's clocks read while it lives.
// - log_capture.h: LogCapture, the engine log's lines kept in memory while alive (any thread may log or read).
// - loopback_http_server.h: LoopbackHttpServer, scripted routes on 127.0.0.1 served by its own thread, and the
//   requests it received; a server that cannot bind fails the test. LoopbackStalledPort, a port whose connections
//   hang.
// - pvr_ccz.h: pvrV2(w, h, flags, pixels), the bytes of a bare PVR texture; opaqueWhitePvrCcz(w, h), those of an
//   opaque white one in a CCZ container.
//
// Included on their own, for the binaries that link what they need:
// - headless_gl.h (brio_render): headlessGl(w, h), the process's EGL pbuffer context of that size, made current;
//   readPixel(x, y), RGBA and near() for the drawn frame.
// - jvm_environment.h (kri_test_jvm): addJvmEnvironment(classPath), the binary's one Java VM for all its tests.
//   Linking kri_test_jvm_started registers it on the binary's class path without a source file of its own.
// - desktop_script.h (brio_jni, a VM on the app's jar): the desktop service stand-ins' settings, and takeCalls(),
//   the Java calls they received.
//
// Unless a header says otherwise, everything runs on the test thread.
#pragma once

#include "support/file_bytes.h"
#include "support/file_utils_scope.h"
#include "support/frames.h"
#include "support/kill_during_writes.h"
#include "support/log_capture.h"
#include "support/loopback_http_server.h"
#include "support/manual_clock_scope.h"
#include "support/pvr_ccz.h"
#include "support/temp_dir.h"
#include "support/wait_until.h"

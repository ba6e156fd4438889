// The embedded Java VM of the desktop build: on a phone the app's VM runs already, on the desktop the host (and the
// JVM tests) start one here. A process can create one VM only, once: after shutdown() it cannot start again.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace brio::jni {

struct JavaVmOptions {
  std::string classPath;                   // ':'-separated jars and folders; the build's jar is KRI_JAVA_CLASSPATH
  std::vector<std::string> extraOptions;   // further VM options, e.g. "-Xmx256m" or "-Duser.language=de"
  std::vector<std::string> nativeClasses;  // classes (slash form) whose natives are bound; empty: serviceClasses()
};

// Start, query and stop the process's one VM. start() and shutdown() are called by one thread (the host's main thread
// or the test environment); isRunning() and env() from any thread.
class JavaVmHost {
 public:
  // Creates the VM on the calling thread (with -Xrs, so the host keeps its own signal handling), makes it the VM of
  // every JNI call, then binds the natives of options.nativeClasses (natives without an exported function are logged).
  // False, logged, when a VM was created before in this process or creation fails.
  static bool start(const JavaVmOptions& options);

  static bool isRunning();

  // The calling thread's env (attached on first use, see currentEnv()), or null when no VM runs.
  static JNIEnv* env();

  // Detaches the VM from the JNI calls (which then answer zero values) and destroys it. Native threads must have
  // finished their Java calls before; Java threads still running are daemons and are dropped.
  static void shutdown();

  // The Java service layer's classes that hold native methods, bound by default.
  static const std::vector<std::string>& serviceClasses();
};

}  // namespace brio::jni

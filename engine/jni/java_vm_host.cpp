#include "engine/jni/java_vm_host.h"

#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/jni/java_env.h"
#include "engine/jni/native_binder.h"

namespace brio::jni {
namespace {

constexpr const char* kTag = "jni";

std::mutex g_hostMutex;  // guards g_createdVm and g_everStarted
JavaVM* g_createdVm = nullptr;
bool g_everStarted = false;

bool createVm(const JavaVmOptions& options) {
  std::vector<std::string> texts{"-Djava.class.path=" + options.classPath, "-Xrs"};
  texts.insert(texts.end(), options.extraOptions.begin(), options.extraOptions.end());
  std::vector<JavaVMOption> vmOptions(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) vmOptions[i].optionString = const_cast<char*>(texts[i].c_str());
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = static_cast<jint>(vmOptions.size());
  args.options = vmOptions.data();
  args.ignoreUnrecognized = JNI_FALSE;
  JNIEnv* env = nullptr;
  const jint result = JNI_CreateJavaVM(&g_createdVm, reinterpret_cast<void**>(&env), &args);
  if (result != JNI_OK) {
    log(LogLevel::Error, kTag, "creating the Java VM failed (%d)", static_cast<int>(result));
    g_createdVm = nullptr;
    return false;
  }
  return true;
}

// The class names without their package, comma separated.
std::string shortNames(const std::vector<std::string>& classNames) {
  std::string names;
  for (const std::string& name : classNames) {
    if (!names.empty()) names += ", ";
    names += name.substr(name.find_last_of('/') + 1);
  }
  return names;
}

// One line: native methods without a function belong to services whose native side is not built (yet), which is
// no fault; the debug lines name each one.
void logStarted(const NativeBinding& binding) {
  if (binding.missing.empty()) {
    log(LogLevel::Info, kTag, "Java VM started; %d native methods bound", binding.bound);
    return;
  }
  log(LogLevel::Info, kTag, "Java VM started; %d native methods bound, %zu not built yet (in %s)", binding.bound,
      binding.missing.size(), shortNames(binding.classesMissingSome).c_str());
}

}  // namespace

bool JavaVmHost::start(const JavaVmOptions& options) {
  std::lock_guard<std::mutex> lock(g_hostMutex);
  if (g_everStarted) {
    log(LogLevel::Error, kTag, "a Java VM was already created in this process");
    return false;
  }
  g_everStarted = true;
  if (!createVm(options)) return false;
  setJavaVM(g_createdVm);
  const std::vector<std::string>& classes = options.nativeClasses.empty() ? serviceClasses() : options.nativeClasses;
  const NativeBinding binding = bindNatives(currentEnv(), classes);
  logStarted(binding);
  return true;
}

bool JavaVmHost::isRunning() { return javaVM() != nullptr; }

JNIEnv* JavaVmHost::env() { return currentEnv(); }

void JavaVmHost::shutdown() {
  std::lock_guard<std::mutex> lock(g_hostMutex);
  if (g_createdVm == nullptr) return;
  setJavaVM(nullptr);
  g_createdVm->DestroyJavaVM();
  g_createdVm = nullptr;
  log(LogLevel::Info, kTag, "Java VM shut down");
}

const std::vector<std::string>& JavaVmHost::serviceClasses() {
  static const std::vector<std::string> kClasses{"com/verinutils/lib/PlatformBridge",
                                                 "com/verinutils/lib/ads/AdsGroupController",
                                                 "com/verinutils/lib/purchase/PurchaseManager",
                                                 "com/verinutils/lib/GameService",
                                                 "com/verinutils/lib/DataSync",
                                                 "com/verinutils/lib/signin/SignInFacebook"};
  return kClasses;
}

}  // namespace brio::jni

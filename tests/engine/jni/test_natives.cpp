/*
 * Gives a test process its own native side for the Java classes under com.verinutils.lib. Most
 * natives turn their arguments into one text line and pass it to NativeCalls, which stores it with
 * the calling thread's id under a single mutex. A test finds the line again by prefix: waitFor
 * blocks until it arrives and removes it, while all and count leave the record as it is. The
 * record belongs to the process, so lines from earlier work stay in it until clear or waitFor
 * takes them out. The probe natives at the end record nothing; their return values alone tell
 * which function was bound.
 */
#include "test_natives.h"

#include <jni.h>

#include <condition_variable>
#include <mutex>

#include "engine/jni/java_string.h"

namespace jni_test {
namespace {

// The record of the calls. Made once and never destroyed: Java daemon threads may still call a native while the
// process runs its exit-time destructors.
struct Record {
  std::mutex mutex;  // guards calls
  // Signalled after a line is stored; waitFor sleeps on it together with the mutex above.
  std::condition_variable added;
  // Oldest first, in the order in which the callers got the mutex.
  std::vector<NativeCall> calls;
};

Record& theRecord() {
  // The language runs this initialiser once even when several threads arrive together, so the
  // first call may come from any thread without a lock of its own.
  static Record* const record = new Record();
  return *record;
}

std::string text(JNIEnv* env, jstring value) { return brio::jni::toUtf8(env, value); }
// Any non-zero jboolean reads as "true".
std::string flag(jboolean value) { return value ? "true" : "false"; }
// Takes long long so that a jint and a 64-bit jlong both fit without narrowing.
std::string number(long long value) { return std::to_string(value); }

void record(const std::string& line) { NativeCalls::add(line); }

}  // namespace

void NativeCalls::add(std::string line) {
  // This local hides the free function record() for the rest of the body; waitFor does the same.
  Record& record = theRecord();
  {
    // The inner block drops the lock before the notify, so a woken waiter does not run straight
    // into a mutex that is still held.
    std::lock_guard<std::mutex> lock(record.mutex);
    // The thread id is right because a native calls down to here synchronously, on the thread Java
    // called it on.
    record.calls.push_back({std::move(line), std::this_thread::get_id()});
  }
  // Wakes all waiters, since each may want a different prefix; waking a single one could pick a
  // thread that goes back to sleep while the right one never looks.
  record.added.notify_all();
}

void NativeCalls::clear() {
  std::lock_guard<std::mutex> lock(theRecord().mutex);
  theRecord().calls.clear();
}

std::vector<NativeCall> NativeCalls::all() {
  // The returned copy is made before this lock is released, so the caller can walk it while
  // natives go on adding.
  std::lock_guard<std::mutex> lock(theRecord().mutex);
  return theRecord().calls;
}

std::optional<NativeCall> NativeCalls::waitFor(const std::string& prefix, std::chrono::milliseconds timeout) {
  Record& record = theRecord();
  std::unique_lock<std::mutex> lock(record.mutex);
  std::optional<NativeCall> found;
  // The predicate runs before the first sleep, so a call recorded before waitFor was entered is
  // found at once. It runs again after each wake-up, always with the lock held. If the time runs
  // out without a match, found stays empty and the caller gets nullopt.
  record.added.wait_for(lock, timeout, [&] {
    for (auto it = record.calls.begin(); it != record.calls.end(); ++it) {
      // With start position 0, rfind can match only at the beginning of the line: "onShareResult("
      // finds "onShareResult(true)", while "ShareResult" does not. An empty prefix matches any
      // line.
      if (it->line.rfind(prefix, 0) != 0) continue;
      found = *it;
      // Erasing invalidates the iterator, so the call is copied first and the loop is left right
      // after. With the match gone, a second wait for the same prefix finds the next call instead
      // of this one.
      record.calls.erase(it);
      return true;
    }
    return false;
  });
  return found;
}

int NativeCalls::count(const std::string& prefix) {
  std::lock_guard<std::mutex> lock(theRecord().mutex);
  int found = 0;
  for (const NativeCall& call : theRecord().calls) found += call.line.rfind(prefix, 0) == 0 ? 1 : 0;
  return found;
}

}  // namespace jni_test

using jni_test::flag;
using jni_test::number;
using jni_test::record;
using jni_test::text;

extern "C" {

// The VM finds a native by its symbol: Java_, the package and class with underscores for dots,
// then the method. Renaming a function here, or moving it out of extern "C", breaks that binding.
JNIEXPORT void JNICALL Java_com_verinutils_lib_ads_AdsGroupController_initNative(JNIEnv*, jclass) {
  record("initNative()");
}

// The result depends on the argument: arg 7 records "getNativeInt(name,7,value)" and returns 21.
JNIEXPORT jint JNICALL Java_com_verinutils_lib_PlatformBridge_getNativeInt(JNIEnv* env, jclass, jstring name, jint arg,
                                                                           jstring value) {
  record("getNativeInt(" + text(env, name) + "," + number(arg) + "," + text(env, value) + ")");
  return arg * 3;
}

JNIEXPORT jboolean JNICALL Java_com_verinutils_lib_PlatformBridge_getNativeBool(JNIEnv* env, jclass, jstring name,
                                                                                jint arg, jstring value) {
  record("getNativeBool(" + text(env, name) + "," + number(arg) + "," + text(env, value) + ")");
  return JNI_TRUE;
}

// The answer puts value before name, the reverse of the parameters, so swapped strings show up:
// name "k" and value "v" give "v|k".
JNIEXPORT jstring JNICALL Java_com_verinutils_lib_PlatformBridge_getNativeString(JNIEnv* env, jclass, jstring name,
                                                                                 jint arg, jstring value) {
  record("getNativeString(" + text(env, name) + "," + number(arg) + "," + text(env, value) + ")");
  return brio::jni::newJavaString(env, text(env, value) + "|" + text(env, name));
}

JNIEXPORT void JNICALL Java_com_verinutils_lib_PlatformBridge_callNativeVoid(JNIEnv* env, jclass, jstring name,
                                                                             jint arg, jstring value) {
  record("callNativeVoid(" + text(env, name) + "," + number(arg) + "," + text(env, value) + ")");
}

JNIEXPORT void JNICALL Java_com_verinutils_lib_purchase_PurchaseManager_onPlatformPayResult(
    JNIEnv* env, jclass, jint index, jboolean success, jboolean flagged, jstring message) {
  record("onPlatformPayResult(" + number(index) + "," + flag(success) + "," + flag(flagged) + "," + text(env, message) +
         ")");
}

JNIEXPORT void JNICALL Java_com_verinutils_lib_purchase_PurchaseManager_responseOfPlatformNotConsumedPurchaseInfos(
    JNIEnv* env, jclass, jint code, jstring list) {
  record("responseOfPlatformNotConsumedPurchaseInfos(" + number(code) + "," + text(env, list) + ")");
}

// The score is a jlong and is printed in full, even beyond 32 bits, such as 5000000000.
JNIEXPORT void JNICALL Java_com_verinutils_lib_GameService_onPlatformUploadScoreFinished(JNIEnv* env, jclass,
                                                                                         jstring id, jlong score,
                                                                                         jboolean success) {
  record("onPlatformUploadScoreFinished(" + text(env, id) + "," + number(score) + "," + flag(success) + ")");
}

JNIEXPORT void JNICALL Java_com_verinutils_lib_GameService_onPlatformUploadAchievementFinished(JNIEnv* env, jclass,
                                                                                               jstring id,
                                                                                               jboolean success) {
  record("onPlatformUploadAchievementFinished(" + text(env, id) + "," + flag(success) + ")");
}

JNIEXPORT void JNICALL Java_com_verinutils_lib_DataSync_onWriteUserDataFinished(JNIEnv*, jclass, jint id,
                                                                                jboolean success) {
  record("onWriteUserDataFinished(" + number(id) + "," + flag(success) + ")");
}

JNIEXPORT void JNICALL Java_com_verinutils_lib_DataSync_onReadUserDataFinished(JNIEnv* env, jclass, jint id,
                                                                               jlong version, jstring data) {
  record("onReadUserDataFinished(" + number(id) + "," + number(version) + "," + text(env, data) + ")");
}

JNIEXPORT void JNICALL Java_com_verinutils_lib_DataSync_saveDataSyncIdToPlatformId(JNIEnv* env, jclass,
                                                                                   jstring dataSyncId,
                                                                                   jstring platformId) {
  record("saveDataSyncIdToPlatformId(" + text(env, dataSyncId) + "," + text(env, platformId) + ")");
}

JNIEXPORT void JNICALL Java_com_verinutils_lib_DataSync_onLoginStatusChange(JNIEnv*, jclass, jboolean loggedIn) {
  record("onLoginStatusChange(" + flag(loggedIn) + ")");
}

// The answer is built from the id, so "ab" comes back as "platform:ab".
JNIEXPORT jstring JNICALL Java_com_verinutils_lib_DataSync_readDataSyncIdToPlatformId(JNIEnv* env, jclass,
                                                                                      jstring dataSyncId) {
  record("readDataSyncIdToPlatformId(" + text(env, dataSyncId) + ")");
  return brio::jni::newJavaString(env, "platform:" + text(env, dataSyncId));
}

JNIEXPORT void JNICALL Java_com_verinutils_lib_signin_SignInFacebook_onLoginResult(JNIEnv* env, jclass,
                                                                                   jboolean success, jstring token) {
  record("onLoginResult(" + flag(success) + "," + text(env, token) + ")");
}

JNIEXPORT void JNICALL Java_com_verinutils_lib_signin_SignInFacebook_onShareResult(JNIEnv*, jclass, jboolean success) {
  record("onShareResult(" + flag(success) + ")");
}

// Natives of the probe class NativeNames: an escaped name and an overloaded pair (found by their long names).
JNIEXPORT jint JNICALL Java_com_verinutils_lib_probe_NativeNames_with_1underscore(JNIEnv*, jclass) { return 11; }

// The suffix __I is the JNI signature of an int parameter. Adding 100 marks this overload: 5 gives
// 105.
JNIEXPORT jint JNICALL Java_com_verinutils_lib_probe_NativeNames_overloaded__I(JNIEnv*, jclass, jint value) {
  return value + 100;
}

// In the suffix, _2 is the JNI escape for the semicolon that ends Ljava/lang/String;. The result
// is the length in UTF-8 bytes, so "abc" gives 3 and a non-ASCII letter counts more than once.
JNIEXPORT jint JNICALL Java_com_verinutils_lib_probe_NativeNames_overloaded__Ljava_lang_String_2(JNIEnv* env, jclass,
                                                                                                 jstring value) {
  return static_cast<jint>(text(env, value).size());
}

}  // extern "C"

/*
 * Passes cloud-save requests to a static Java class and matches each later answer to its callback
 * by request id. A request first stores its callback and starts a delayed action, and only then
 * calls Java; the answer export and the delayed action both end in the same finishing method,
 * where the first to arrive removes the entry. Answers from Java threads are posted to the engine
 * thread, which is why the request maps need no lock. The platform-id map is also read directly
 * from Java threads and has its own mutex. Version checks and request lists are built on top of
 * the plain read.
 */
#include "framework/platform/DataSync.h"

#include <jni.h>

#include <atomic>
#include <memory>
#include <utility>

#include "engine/core/action_composite.h"
#include "engine/core/action_instant.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/scheduler.h"
#include "engine/jni/java_string.h"
#include "engine/jni/static_call.h"
#include "framework/save/DataCoder.h"
#include "framework/util/GameUtils.h"

namespace {

constexpr const char* kTag = "DataSync";
constexpr const char* kClass = "com/verinutils/lib/DataSync";
// Moves the tags of small request ids far below zero, away from small tags that other actions on
// the shared node might carry.
constexpr std::uint32_t kTimeoutTagOffset = 627345;

// The service, published once made; creation is serialised by the mutex (the lookup export may come first).
std::atomic<DataSync*> s_instance{nullptr};
std::mutex s_creationMutex;

// The work runs later on another thread, so it must own what it uses: capture values, not
// references or JNI handles.
void postToEngineThread(std::function<void()> work) {
  brio::Director::getInstance().getScheduler()->postToEngineThread(std::move(work));
}

}  // namespace

DataSync* DataSync::getInstance() {
  // Acquire pairs with the release store below: a thread that sees the pointer also sees the
  // finished _init(), without taking the lock.
  DataSync* instance = s_instance.load(std::memory_order_acquire);
  if (instance != nullptr) return instance;
  const std::lock_guard<std::mutex> lock(s_creationMutex);
  // Another thread may have created the service while this one waited for the mutex. Relaxed order
  // is enough because the mutex already orders the two.
  instance = s_instance.load(std::memory_order_relaxed);
  if (instance == nullptr) {
    instance = new DataSync();
    // Runs before the pointer is published, so no other thread can meet a half-loaded service.
    // _init() must not call getInstance(), which would lock the same mutex again.
    instance->_init();
    s_instance.store(instance, std::memory_order_release);
  }
  return instance;
}

void DataSync::destroyInstance() {
  const std::lock_guard<std::mutex> lock(s_creationMutex);
  // Declared after the lock, so the service is deleted before the mutex is released.
  const std::unique_ptr<DataSync> instance(s_instance.exchange(nullptr));
  // A time-out left running would call getInstance() and so create a new service. Callbacks still
  // open are dropped without being called.
  if (instance != nullptr) instance->_cancelAllDelays();
}

void DataSync::_init() {
  m_loggedIn = false;
  m_requestId = 0;
  std::unordered_map<std::string, std::string> saved;
  // Loaded into a local map first, so that m_platformIdsMutex is held only for the move and not
  // while the store is read.
  DataCoder::getInstance()->loadMap(kKeyPlatformIds, saved);
  const std::lock_guard<std::mutex> lock(m_platformIdsMutex);
  m_platformIds = std::move(saved);
}

int DataSync::timeoutTagOf(std::int32_t id) {
  // Unsigned arithmetic wraps where signed negation or subtraction could overflow. Id 1 gives
  // -627346 and id 2 gives -627347; different ids give different tags, so stopping one time-out
  // leaves the others running.
  return static_cast<int>(0u - static_cast<std::uint32_t>(id) - kTimeoutTagOffset);
}

// ==== Sign-in ====================================================================================================

void DataSync::login() const { brio::jni::callStaticVoid(kClass, "login", "()V"); }

void DataSync::logout() const { brio::jni::callStaticVoid(kClass, "logout", "()V"); }

void DataSync::onLoginStatusChange(bool loggedIn) {
  const bool wasLoggedIn = m_loggedIn;
  // Set before the callback runs, so isLogin() already answers the new state inside it. The
  // callback also runs when the state did not change.
  m_loggedIn = loggedIn;
  // Called through a copy, so the callback may replace or remove m_loginCallback while it runs.
  const LoginCallback callback = m_loginCallback;
  if (callback) callback(wasLoggedIn, loggedIn);
}

void DataSync::cancelPlatformWrite() const { brio::jni::callStaticVoid(kClass, "cancelPlatformWrite", "()V"); }

// ==== Requests ===================================================================================================

std::int32_t DataSync::_nextRequestId() {
  // The first request gets id 1. The unsigned addition lets the id after 2147483647 wrap to
  // -2147483648 instead of overflowing.
  m_requestId = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_requestId) + 1u);
  return m_requestId;
}

std::int32_t DataSync::_openRead(const ReadCallback& callback, float timeout) {
  const std::int32_t id = _nextRequestId();
  m_readCallbacks[id] = callback;
  // The action keeps only the id and looks the service up when it fires. It takes the same path as
  // a real answer, with kNoVersion and no text.
  _delayDo(id, timeout, [id] { getInstance()->onReadUserDataFinished(id, kNoVersion, std::string(), true); });
  return id;
}

std::int32_t DataSync::_openWrite(const WriteCallback& callback, float timeout) {
  const std::int32_t id = _nextRequestId();
  m_writeCallbacks[id] = callback;
  // A time-out reports false, but it does not prove that the platform wrote nothing.
  _delayDo(id, timeout, [id] { getInstance()->onWriteUserDataFinished(id, false, true); });
  return id;
}

void DataSync::_delayDo(std::int32_t id, float timeout, const std::function<void()>& call) const {
  GameUtils::getInstance()->startEngineThreadCheck();
  brio::Node* node = brio::Director::getInstance().getNotificationNode();
  // Without the node the request still goes out and its callback stays stored; only an answer from
  // Java can then finish it.
  if (node == nullptr) {
    brio::log(brio::LogLevel::Error, kTag, "no notification node: request %d has no time-out", id);
    return;
  }
  brio::Sequence* delayed = brio::Sequence::create(brio::DelayTime::create(timeout), brio::CallFunc::create(call));
  // The tag is the only link back to this action: _cancelDelayDo finds it by recomputing the tag
  // from the id.
  delayed->setTag(timeoutTagOf(id));
  node->runAction(delayed);
}

void DataSync::_cancelDelayDo(std::int32_t id) const {
  if (brio::Node* node = brio::Director::getInstance().getNotificationNode()) node->stopActionByTag(timeoutTagOf(id));
}

void DataSync::_cancelAllDelays() const {
  // Only the actions are stopped; the maps keep their entries, so the loops iterate over unchanged
  // containers.
  for (const auto& open : m_readCallbacks) _cancelDelayDo(open.first);
  for (const auto& open : m_writeCallbacks) _cancelDelayDo(open.first);
}

void DataSync::writeUserData(std::int64_t version, const std::string& data, const WriteCallback& callback,
                             float timeout) {
  // The request is opened before Java is called, so the id is known and even a very quick answer
  // finds its callback. The other requests keep the same order.
  const std::int32_t id = _openWrite(callback, timeout);
  brio::jni::callStaticVoid(kClass, "writeUserData", "(IJLjava/lang/String;)V", id, version, data);
}

void DataSync::safeWriteUserData(std::int64_t version, const std::string& data, const WriteCallback& callback,
                                 float timeout) {
  readUserDataVersion(
      [version, data, callback, timeout](std::int64_t remote) {
        if (remote == kNoVersion) {
          if (callback) callback(false);
        } else if (remote < version) {
          getInstance()->writeUserData(version, data, callback, timeout);
        } else if (callback) {
          callback(true);
        }
      },
      timeout);
}

void DataSync::readUserData(const ReadCallback& callback, float timeout) {
  const std::int32_t id = _openRead(callback, timeout);
  brio::jni::callStaticVoid(kClass, "readUserData", "(I)V", id);
}

void DataSync::readUserDataVersion(const VersionCallback& callback, float timeout) {
  // Wraps the version callback as a read callback, so version requests share the read map, the
  // time-out and the answer path; the text is ignored.
  const ReadCallback onRead = [callback](std::int64_t version, const std::string&) {
    if (callback) callback(version);
  };
  const std::int32_t id = _openRead(onRead, timeout);
  brio::jni::callStaticVoid(kClass, "readUserDataVersion", "(I)V", id);
}

void DataSync::readOtherUserData(const std::string& otherUserId, const ReadCallback& callback, float timeout) {
  const std::int32_t id = _openRead(callback, timeout);
  brio::jni::callStaticVoid(kClass, "readOtherUserData", "(ILjava/lang/String;)V", id, otherUserId);
}

void DataSync::pushOtherUserRequest(const std::string& otherUserId, const DataSyncRequestUnit& unit,
                                    const WriteCallback& callback, float timeout) {
  const std::int32_t id = _openWrite(callback, timeout);
  // The record's type goes to Java as a separate int beside the JSON text of the whole unit.
  brio::jni::callStaticVoid(kClass, "pushOtherUserRequest", "(ILjava/lang/String;ILjava/lang/String;)V", id,
                            otherUserId, unit.t, unit.exportToJsonString());
}

void DataSync::deleteUserRequest(std::int32_t listNumber, const std::string& recordKey, const WriteCallback& callback,
                                 float timeout) {
  const std::int32_t id = _openWrite(callback, timeout);
  brio::jni::callStaticVoid(kClass, "deleteUserRequest", "(IILjava/lang/String;)V", id, listNumber, recordKey);
}

void DataSync::clearAndReadUserRequest(std::int32_t listNumber, const RequestListCallback& callback, float timeout) {
  // The answer carries only the request id, so the list number has to travel in this closure.
  const ReadCallback onRead = [listNumber, callback](std::int64_t version, const std::string& data) {
    getInstance()->_onRequestListRead(listNumber, version, data, callback);
  };
  const std::int32_t id = _openRead(onRead, timeout);
  brio::jni::callStaticVoid(kClass, "clearAndReadUserRequest", "(II)V", id, listNumber);
}

void DataSync::_onRequestListRead(std::int32_t listNumber, std::int64_t version, const std::string& data,
                                  const RequestListCallback& callback) {
  // Returning before parse() is what keeps the old records when the read failed.
  if (version < 0) {
    if (callback) callback(nullptr);
    return;
  }
  // A reference into the std::map, which stays valid when other lists are added; the callback
  // receives this stored list and not a copy, so its changes persist.
  Records& records = getUserRequestList(listNumber);
  DataSyncRequestList::parse(data, records);
  if (callback) callback(&records);
}

// ==== Answers ====================================================================================================

void DataSync::onWriteUserDataFinished(std::int32_t id, bool success, bool timedOut) {
  // After a time-out there is nothing to stop, since the action itself is what made this call.
  if (!timedOut) _cancelDelayDo(id);
  const auto open = m_writeCallbacks.find(id);
  if (open == m_writeCallbacks.end()) return;
  const WriteCallback callback = std::move(open->second);
  // The entry is removed before the callback runs, so the callback can open new requests without
  // disturbing this one, and a second answer for the id finds nothing.
  m_writeCallbacks.erase(open);
  if (callback) callback(success);
}

void DataSync::onReadUserDataFinished(std::int32_t id, std::int64_t version, const std::string& data, bool timedOut) {
  if (timedOut) {
    // Happens before the lookup, and so before the callback, which means a write started from
    // within the callback is not hit by this cancel.
    cancelPlatformWrite();
  } else {
    _cancelDelayDo(id);
  }
  const auto open = m_readCallbacks.find(id);
  if (open == m_readCallbacks.end()) return;
  const ReadCallback callback = std::move(open->second);
  m_readCallbacks.erase(open);
  if (callback) callback(version, data);
}

// ==== Platform ids ===============================================================================================

void DataSync::saveDataSyncIdToPlatformId(const std::string& dataSyncId, const std::string& platformId) {
  std::unordered_map<std::string, std::string> snapshot;
  {
    const std::lock_guard<std::mutex> lock(m_platformIdsMutex);
    const auto known = m_platformIds.find(dataSyncId);
    // Returning here spares a disk write when Java reports a known pair again. A known id with a
    // different platform id is overwritten and saved.
    if (known != m_platformIds.end() && known->second == platformId) return;
    m_platformIds[dataSyncId] = platformId;
    // The whole map is copied because saveMap stores it as one value under a single key.
    snapshot = m_platformIds;
  }
  // Saved outside the lock, so a Java lookup never waits for the disk; only the engine thread writes the map.
  DataCoder::getInstance()->saveMap(kKeyPlatformIds, snapshot);
}

std::string DataSync::readDataSyncIdToPlatformId(const std::string& dataSyncId) const {
  const std::lock_guard<std::mutex> lock(m_platformIdsMutex);
  const auto known = m_platformIds.find(dataSyncId);
  // Returns a copy made while the lock is held; a reference could be changed by the engine thread
  // once the lock is gone.
  return known == m_platformIds.end() ? std::string() : known->second;
}

// The native methods of com.verinutils.lib.DataSync, called on the cloud service's Java threads.
extern "C" {

JNIEXPORT void JNICALL Java_com_verinutils_lib_DataSync_onWriteUserDataFinished(JNIEnv*, jclass, jint id,
                                                                                jboolean success) {
  // Reduced to a plain bool before posting, so the closure carries no JNI type for the result.
  const bool ok = success == JNI_TRUE;
  postToEngineThread([id, ok] { DataSync::getInstance()->onWriteUserDataFinished(id, ok, false); });
}

JNIEXPORT void JNICALL Java_com_verinutils_lib_DataSync_onReadUserDataFinished(JNIEnv* env, jclass, jint id,
                                                                               jlong version, jstring data) {
  // Converted here and not in the closure: a jstring argument is a local reference, valid only on
  // this thread and until this call returns.
  std::string text = DataCoder::convertJavaStrToCStr(env, data);
  postToEngineThread([id, version, text = std::move(text)] {
    DataSync::getInstance()->onReadUserDataFinished(id, version, text, false);
  });
}

JNIEXPORT void JNICALL Java_com_verinutils_lib_DataSync_saveDataSyncIdToPlatformId(JNIEnv* env, jclass,
                                                                                   jstring dataSyncId,
                                                                                   jstring platformId) {
  // Both strings are converted before posting, for the same local-reference reason, and then moved
  // into the closure to save a copy.
  std::string from = DataCoder::convertJavaStrToCStr(env, dataSyncId);
  std::string to = DataCoder::convertJavaStrToCStr(env, platformId);
  postToEngineThread(
      [from = std::move(from), to = std::move(to)] { DataSync::getInstance()->saveDataSyncIdToPlatformId(from, to); });
}

JNIEXPORT void JNICALL Java_com_verinutils_lib_DataSync_onLoginStatusChange(JNIEnv*, jclass, jboolean loggedIn) {
  const bool in = loggedIn == JNI_TRUE;
  postToEngineThread([in] { DataSync::getInstance()->onLoginStatusChange(in); });
}

JNIEXPORT jstring JNICALL Java_com_verinutils_lib_DataSync_readDataSyncIdToPlatformId(JNIEnv* env, jclass,
                                                                                      jstring dataSyncId) {
  const std::string id = DataCoder::convertJavaStrToCStr(env, dataSyncId);
  // Java waits for this result, so the lookup cannot be posted to the engine thread. If no service
  // exists yet, getInstance() creates it and loads the saved map on this Java thread. An unknown
  // id gives an empty string.
  return brio::jni::newJavaString(env, DataSync::getInstance()->readDataSyncIdToPlatformId(id));
}

}  // extern "C"

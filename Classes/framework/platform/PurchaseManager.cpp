/*
 * Sends payments and not-consumed queries to the Java store and routes the answers back to
 * callbacks. A payment is recorded in m_pending under a fresh index that travels to Java; the
 * answer returns through a JNI export, is posted to the engine thread and is matched to its entry
 * by that index. The query works alike but has a single slot, m_pendingQuery. Both restore
 * procedures start with that query, and one feeds the goods found back into pay. Entries and
 * restore chains hold plain pointers into m_infos, so the table must outlast them unchanged.
 */
#include "framework/platform/PurchaseManager.h"

#include <jni.h>

#include <algorithm>
#include <utility>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "engine/jni/static_call.h"
#include "framework/platform/NotConsumedList.h"
#include "framework/platform/PurchaseTable.h"
#include "framework/platform/SDKManager.h"
#include "framework/platform/TableSearchPath.h"
#include "framework/save/DataCoder.h"

namespace {

constexpr const char* kTag = "PurchaseManager";
constexpr const char* kClass = "com/verinutils/lib/purchase/PurchaseManager";
constexpr const char* kNoSuchInfo = "No such info";
constexpr const char* kNetworkUnavailable = "Network unavailable";

std::unique_ptr<PurchaseManager>& holder() {
  static std::unique_ptr<PurchaseManager> instance;
  return instance;
}

void postToEngineThread(std::function<void()> work) {
  brio::Director::getInstance().getScheduler()->postToEngineThread(std::move(work));
}

// The status of the store's verdict, and its log line.
PurchaseResultStatus statusOf(bool success, bool flag) {
  // The flag's meaning depends on success: (true, true) gives 1 Restored, (true, false) 0 Paid,
  // (false, true) 4 NetworkUnavailable and (false, false) 2 Failed. Status 3 is not a store
  // verdict; it comes from pay with an unknown key.
  if (success) return flag ? PurchaseResultStatus_Restored : PurchaseResultStatus_Paid;
  return flag ? PurchaseResultStatus_NetworkUnavailable : PurchaseResultStatus_Failed;
}

void logVerdict(PurchaseResultStatus status, const std::string& message) {
  if (status == PurchaseResultStatus_Restored) {
    brio::logInfo(kTag, "Payment Restored: %s", message.c_str());
  } else if (status == PurchaseResultStatus_Paid) {
    brio::logInfo(kTag, "Payment Succeed: %s", message.c_str());
  } else {
    brio::log(brio::LogLevel::Warn, kTag, "Payment Failed: %s", message.c_str());
  }
}

// The store's codes 0, 1 and 2 stay; any other becomes 2.
PurchaseGetNotConsumedInfosResult queryCodeOf(int code) {
  if (code == PurchaseGetNotConsumedInfosResult_Success || code == PurchaseGetNotConsumedInfosResult_StoreFailed) {
    return static_cast<PurchaseGetNotConsumedInfosResult>(code);
  }
  return PurchaseGetNotConsumedInfosResult_StoreError;
}

// Relies on the metric values being consecutive, 1 to 3. A new metric needs this upper bound
// raised and its own case in lessBy, whose default would otherwise compare by number.
bool sortsBy(int metric) {
  return metric >= PurchaseManager::PurchaseInfosSortMetrics_ItemID &&
         metric <= PurchaseManager::PurchaseInfosSortMetrics_Number;
}

// Orders goods by one of the sort metrics.
bool lessBy(int metric, const PurchaseInfo* a, const PurchaseInfo* b) {
  switch (metric) {
    case PurchaseManager::PurchaseInfosSortMetrics_ItemID: return a->itemID < b->itemID;
    case PurchaseManager::PurchaseInfosSortMetrics_FeeForCount: return a->feeForCount < b->feeForCount;
    default: return a->number < b->number;
  }
}

}  // namespace

// The goods still to pay in restoreUserConsumedGoodsUnfinishedOrderByPayFunction, with its two callbacks.
struct PurchaseManager::RestoreChain {
  std::vector<PurchaseInfo*> goods;  // in the set's order; paid from the front
  std::size_t next = 0;
  PurchaseResultCallback payCallback;
  RestoreDoneCallback done;
};

PurchaseManager* PurchaseManager::getInstance() {
  std::unique_ptr<PurchaseManager>& instance = holder();
  if (instance == nullptr) {
    instance.reset(new PurchaseManager());
    // _init runs after the pointer is stored, so a getInstance() call made during it returns this
    // object instead of building a second one.
    instance->_init();
  }
  return instance.get();
}

void PurchaseManager::destroyInstance() { holder().reset(); }

void PurchaseManager::_init() {
  TableSearchPath::check();
  m_counter = 0;
  reloadInfos();
}

// ==== Table and lookups ==========================================================================================

void PurchaseManager::reloadInfos() { PurchaseTable::load(m_infos); }

PurchaseInfo* PurchaseManager::getPurchaseInfo(const std::string& key) {
  const auto found = m_infos.find(key);
  return found == m_infos.end() ? nullptr : &found->second;
}

PurchaseInfo* PurchaseManager::getPurchaseInfoByItemID(const std::string& itemID) {
  for (auto& entry : m_infos) {
    if (entry.second.itemID == itemID) return &entry.second;
  }
  return nullptr;
}

std::vector<PurchaseInfo*> PurchaseManager::getPurchaseInfosWithConditions(int function, int metric, int method) {
  std::vector<PurchaseInfo*> goods;
  for (auto& entry : m_infos) {
    if (function == 0 || entry.second.function == function) goods.push_back(&entry.second);
  }
  if (!sortsBy(metric)) return goods;
  const bool ascending = method == PurchaseInfosSortMethod_Ascending;
  std::sort(goods.begin(), goods.end(), [metric, ascending](const PurchaseInfo* a, const PurchaseInfo* b) {
    // Descending swaps the arguments rather than negating the result: for two goods with number 5,
    // !lessBy would be true both ways, and std::sort requires a strict ordering in which equal
    // elements compare false.
    return ascending ? lessBy(metric, a, b) : lessBy(metric, b, a);
  });
  return goods;
}

// ==== Payments ===================================================================================================

std::int32_t PurchaseManager::pay(PurchaseInfo* info, const PurchaseResultCallback& callback) {
  ++m_counter;
  if (!SDKManager::getInstance()->getNetworkState()) {
    _deliver(callback, PurchaseResult{PurchaseResultStatus_NetworkUnavailable, kNetworkUnavailable, info});
    return m_counter;
  }
  // The entry is stored before Java is called, so an answer finds it however quickly it arrives.
  // info must not be null here, as its fields are read for the store call.
  m_pending[m_counter] = PurchaseFinishedCallbackHolder{info, callback};
  platformPay(m_counter, info->itemID, info->canConsume);
  return m_counter;
}

std::int32_t PurchaseManager::pay(const std::string& key, const PurchaseResultCallback& callback) {
  PurchaseInfo* info = getPurchaseInfo(key);
  if (info != nullptr) return pay(info, callback);
  if (callback) callback(PurchaseResult{PurchaseResultStatus_NoSuchInfo, kNoSuchInfo, nullptr});
  return 0;
}

void PurchaseManager::removePurchaseFinishedCallbackByPurchaseIndex(std::int32_t index) {
  const auto found = m_pending.find(index);
  if (found != m_pending.end()) found->second.callback = nullptr;
}

bool PurchaseManager::modifyPurchaseFinishedCallbackByPurchaseIndex(std::int32_t index,
                                                                    const PurchaseResultCallback& callback) {
  const auto found = m_pending.find(index);
  if (found == m_pending.end()) return false;
  found->second.callback = callback;
  return true;
}

void PurchaseManager::_onPlatformPayResult(std::int32_t index, bool success, bool flag, const std::string& message) {
  const auto found = m_pending.find(index);
  if (found == m_pending.end()) return;
  PurchaseResultStatus status = statusOf(success, flag);
  logVerdict(status, message);
  PurchaseInfo* info = found->second.info;
  // A consumable reported as restored is handed on as paid: (success, flag) = (true, true) maps to
  // 1 and becomes 0 here. The log line above still says Restored because it records the store's
  // own verdict.
  if (status == PurchaseResultStatus_Restored && info->canConsume) {
    status = PurchaseResultStatus_Paid;
    brio::logInfo(kTag, "But this is a consumed goods");
  }
  // Copied because the callback may modify or remove the entry's callback while it runs. The entry
  // is still in m_pending during the call, so isPaymentPending(index) is true from inside it.
  const PurchaseResultCallback callback = found->second.callback;
  _deliver(callback, PurchaseResult{status, message, info});
  // Erased after the call (by index: the callback may have paid again), so a second result is dropped.
  m_pending.erase(index);
}

void PurchaseManager::_deliver(const PurchaseResultCallback& callback, const PurchaseResult& result) const {
  if (callback) {
    callback(result);
  } else {
    callPurchaseInfoPaymentFinishedStaticCallback(result);
  }
}

// ==== Standing callbacks =========================================================================================

void PurchaseManager::setPurchaseInfoPaymentFinishedStaticCallback(const std::string& key,
                                                                   const PurchaseResultCallback& callback) {
  if (PurchaseInfo* info = getPurchaseInfo(key)) info->staticCallback = callback;
}

void PurchaseManager::callPurchaseInfoPaymentFinishedStaticCallback(const PurchaseResult& result) const {
  if (result.info == nullptr || !result.info->staticCallback) return;
  // A copy: the callback may replace the good's standing callback while it runs.
  const PurchaseResultCallback callback = result.info->staticCallback;
  callback(result);
}

void PurchaseManager::callPurchaseInfoPaymentSucceedStaticCallback(PurchaseInfo* info,
                                                                   const std::string& message) const {
  callPurchaseInfoPaymentFinishedStaticCallback(PurchaseResult{PurchaseResultStatus_Paid, message, info});
}

void PurchaseManager::callPurchaseInfoPaymentRestoredStaticCallback(PurchaseInfo* info,
                                                                    const std::string& message) const {
  callPurchaseInfoPaymentFinishedStaticCallback(PurchaseResult{PurchaseResultStatus_Restored, message, info});
}

void PurchaseManager::callPurchaseInfoPaymentFinishedStaticCallback(const std::string& key, PurchaseResult result) {
  PurchaseInfo* info = getPurchaseInfo(key);
  if (info == nullptr || !info->staticCallback) return;
  // The result was taken by value so that its good can be replaced; whatever info the caller put
  // in is overwritten, which is why the two by-key helpers below can pass null.
  result.info = info;
  callPurchaseInfoPaymentFinishedStaticCallback(result);
}

void PurchaseManager::callPurchaseInfoPaymentSucceedStaticCallback(const std::string& key, const std::string& message) {
  callPurchaseInfoPaymentFinishedStaticCallback(key, PurchaseResult{PurchaseResultStatus_Paid, message, nullptr});
}

void PurchaseManager::callPurchaseInfoPaymentRestoredStaticCallback(const std::string& key,
                                                                    const std::string& message) {
  callPurchaseInfoPaymentFinishedStaticCallback(key, PurchaseResult{PurchaseResultStatus_Restored, message, nullptr});
}

// ==== Goods bought and not consumed ==============================================================================

void PurchaseManager::getUserNotConsumedPurchaseInfos(const NotConsumedCallback& callback) {
  // Checked before the running query, so without a network the code is 5 even while another query
  // is pending.
  if (!SDKManager::getInstance()->getNetworkState()) {
    if (callback) callback(PurchaseGetNotConsumedInfosResult_NoNetwork, PurchaseInfoSet());
    return;
  }
  if (m_pendingQuery) {
    if (callback) callback(PurchaseGetNotConsumedInfosResult_QueryRunning, PurchaseInfoSet());
    return;
  }
  m_pendingQuery = callback;
  requestPlatformNotConsumedPurchaseInfos();
}

void PurchaseManager::_onNotConsumedList(int code, const std::string& list) {
  if (!m_pendingQuery) return;
  PurchaseGetNotConsumedInfosResult result = queryCodeOf(code);
  PurchaseInfoSet goods;
  // The list is read only for code 0; with a failure code the callback gets an empty set. Valid
  // JSON that names no known good stays a success, also with an empty set.
  if (result == PurchaseGetNotConsumedInfosResult_Success) {
    bool parsed = false;
    goods = _goodsOfList(list, parsed);
    if (!parsed) result = PurchaseGetNotConsumedInfosResult_InvalidList;
  }
  // Emptied after the call: a query started from inside the callback is answered with 4.
  m_pendingQuery(result, goods);
  m_pendingQuery = nullptr;
}

PurchaseInfoSet PurchaseManager::_goodsOfList(const std::string& list, bool& parsed) {
  PurchaseInfoSet goods;
  std::vector<std::string> productIds;
  parsed = NotConsumedList::parse(list, productIds);
  for (const std::string& id : productIds) {
    // Ids that match no good are skipped and repeats collapse in the set: the ids a, a, x with
    // only a in the table give one good.
    if (PurchaseInfo* info = getPurchaseInfoByItemID(id)) goods.insert(info);
  }
  return goods;
}

void PurchaseManager::restoreUserCannotConsumedGoodsByInfoStaticCallback(const RestoreDoneCallback& done) {
  getUserNotConsumedPurchaseInfos([this, done](PurchaseGetNotConsumedInfosResult code, const PurchaseInfoSet& goods) {
    if (code == PurchaseGetNotConsumedInfosResult_Success) {
      for (PurchaseInfo* info : goods) {
        if (!info->canConsume) callPurchaseInfoPaymentRestoredStaticCallback(info, "");
      }
    }
    // When the store has answered, done runs while the query slot is still taken, so a new query
    // or restore started directly from it gets code 4 if the network is up.
    if (done) done(code);
  });
}

void PurchaseManager::restoreUserConsumedGoodsUnfinishedOrderByPayFunction(const PurchaseResultCallback& payCallback,
                                                                           const RestoreDoneCallback& done) {
  getUserNotConsumedPurchaseInfos(
      [this, payCallback, done](PurchaseGetNotConsumedInfosResult code, const PurchaseInfoSet& goods) {
        if (code != PurchaseGetNotConsumedInfosResult_Success || goods.empty()) {
          if (done) done(code);
          return;
        }
        // Shared, because the chain outlives this callback: each payment's callback holds a copy
        // until its result arrives, and the last one to go frees it.
        auto chain = std::make_shared<RestoreChain>();
        chain->goods.assign(goods.begin(), goods.end());
        chain->payCallback = payCallback;
        chain->done = done;
        _payNextOfRestore(chain);
      });
}

void PurchaseManager::_payNextOfRestore(const std::shared_ptr<RestoreChain>& chain) {
  if (chain->next == chain->goods.size()) {
    // Code 0 here reports the query, not the payments: failed payments do not stop the chain and
    // show only in the results given to payCallback.
    if (chain->done) chain->done(PurchaseGetNotConsumedInfosResult_Success);
    return;
  }
  // next moves on before pay because pay can deliver at once. With three goods and the network
  // gone, the first pay calls back with status 4 before returning, and that nested call must find
  // next at 1 to go on to the second good; done follows after the third.
  PurchaseInfo* info = chain->goods[chain->next++];
  // This callback is what continues the chain. If it is removed or replaced by index while the
  // payment is pending, the remaining goods are not paid and done is not called.
  pay(info, [this, chain](const PurchaseResult& result) {
    if (chain->payCallback) chain->payCallback(result);
    _payNextOfRestore(chain);
  });
}

// ==== The store ==================================================================================================

void PurchaseManager::onPlatformPayResult(std::int32_t index, bool success, bool flag, const std::string& message) {
  // message is captured by value, as the caller's string may be gone when the work runs.
  // getInstance() is called inside the work, so that the manager is looked up, or created, on the
  // engine thread and not on a Java thread.
  postToEngineThread(
      [index, success, flag, message] { getInstance()->_onPlatformPayResult(index, success, flag, message); });
}

void PurchaseManager::parseResponseOfPlatformNotConsumedPurchaseInfos(int code, const std::string& list) {
  postToEngineThread([code, list] { getInstance()->_onNotConsumedList(code, list); });
}

void PurchaseManager::platformPay(std::int32_t index, const std::string& itemID, bool canConsume) {
  brio::jni::callStaticVoid(kClass, "platformPay", "(ILjava/lang/String;Z)V", index, itemID, canConsume);
}

void PurchaseManager::requestPlatformNotConsumedPurchaseInfos() {
  // Unlike a payment, the request carries no index, so the answer can only be matched to the one
  // query in m_pendingQuery.
  brio::jni::callStaticVoid(kClass, "requestPlatformNotConsumedPurchaseInfos", "()V");
}

// The native methods of com.verinutils.lib.purchase.PurchaseManager, called on the store's Java threads.
extern "C" {

JNIEXPORT void JNICALL Java_com_verinutils_lib_purchase_PurchaseManager_onPlatformPayResult(
    JNIEnv* env, jclass, jint index, jboolean success, jboolean flag, jstring message) {
  // The string is converted on the Java thread, because env and the message reference are valid
  // only there and only during this call; just plain values cross to the engine thread.
  PurchaseManager::onPlatformPayResult(index, success == JNI_TRUE, flag == JNI_TRUE,
                                       DataCoder::convertJavaStrToCStr(env, message));
}

JNIEXPORT void JNICALL Java_com_verinutils_lib_purchase_PurchaseManager_responseOfPlatformNotConsumedPurchaseInfos(
    JNIEnv* env, jclass, jint code, jstring list) {
  PurchaseManager::parseResponseOfPlatformNotConsumedPurchaseInfos(code, DataCoder::convertJavaStrToCStr(env, list));
}

}  // extern "C"

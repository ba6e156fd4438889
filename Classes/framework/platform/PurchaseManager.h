// The native side of the store: the goods of the purchase table, payments through the Java store class
// "com/verinutils/lib/purchase/PurchaseManager", and each payment's result handed to the callback that asked for it
// or, failing that, to the good's standing callback. Whether a payment succeeded is the Java store layer's verdict;
// this class maps it to a status. It also asks the store for the goods bought and not yet consumed, with two restore
// procedures built on that query.
//
// Threads: everything runs on the engine thread, callbacks included. The store answers on Java threads through the
// two exports at the end of PurchaseManager.cpp; they only copy the answer and hand it to the engine scheduler
// (Scheduler::postToEngineThread), so the maps below are touched by the engine thread alone and take no lock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/platform/PurchaseInfo.h"

class PurchaseManager {
 public:
  // Sort keys of getPurchaseInfosWithConditions: 1 itemID (byte order), 2 feeForCount, 3 number; any other value
  // keeps the row map's order.
  enum PurchaseInfosSortMetrics : int {
    PurchaseInfosSortMetrics_ItemID = 1,
    PurchaseInfosSortMetrics_FeeForCount = 2,
    PurchaseInfosSortMetrics_Number = 3,
  };
  // 0 ascending, any other value descending.
  enum PurchaseInfosSortMethod : int { PurchaseInfosSortMethod_Ascending = 0, PurchaseInfosSortMethod_Descending = 1 };

  using NotConsumedCallback = std::function<void(PurchaseGetNotConsumedInfosResult, const PurchaseInfoSet& goods)>;
  using RestoreDoneCallback = std::function<void(PurchaseGetNotConsumedInfosResult)>;

  // One pending payment: its good and the caller's callback (may be empty).
  struct PurchaseFinishedCallbackHolder {
    PurchaseInfo* info = nullptr;
    PurchaseResultCallback callback;
  };

  // The manager; the first call runs the resource search-path check and reads the purchase table.
  static PurchaseManager* getInstance();
  // Deletes the manager; the next getInstance() starts again as a new run would (payment index 0). For tests.
  static void destroyInstance();

  // --- Table and lookups ---------------------------------------------------------------------------------------
  // Replaces every good, standing callbacks included; only while no payment is pending (pending payments point at
  // their good).
  void reloadInfos();
  const std::unordered_map<std::string, PurchaseInfo>& getPurchaseInfos() const { return m_infos; }
  PurchaseInfo* getPurchaseInfo(const std::string& key);
  // The first good in row-map order with that product id, or null.
  PurchaseInfo* getPurchaseInfoByItemID(const std::string& itemID);
  // Every good (function 0) or the goods of that group, in row-map order, then sorted by metric and method with an
  // unstable sort.
  std::vector<PurchaseInfo*> getPurchaseInfosWithConditions(int function, int metric, int method);

  // --- Payments ------------------------------------------------------------------------------------------------
  // Numbers the payment with the next index (also when it is refused) and returns it. Without a network the
  // result {4, "Network unavailable", info} goes at once to the callback, or without one to the good's standing
  // callback, and nothing is pending; otherwise the payment is pending and the store is asked to pay.
  std::int32_t pay(PurchaseInfo* info, const PurchaseResultCallback& callback);
  // pay() for the good of the key. A key without a good: callback {3, "No such info", null} at once, 0 returned,
  // the index not advanced.
  std::int32_t pay(const std::string& key, const PurchaseResultCallback& callback);
  // Empties the callback of a pending payment, which stays pending: its result goes to the standing callback. For
  // a window that closes before the store answers. An index that is not pending is ignored.
  void removePurchaseFinishedCallbackByPurchaseIndex(std::int32_t index);
  // Replaces the callback of a pending payment; false when the index is not pending.
  bool modifyPurchaseFinishedCallbackByPurchaseIndex(std::int32_t index, const PurchaseResultCallback& callback);
  bool isPaymentPending(std::int32_t index) const { return m_pending.count(index) != 0; }

  // --- Standing callbacks --------------------------------------------------------------------------------------
  // A key without a good does nothing.
  void setPurchaseInfoPaymentFinishedStaticCallback(const std::string& key, const PurchaseResultCallback& callback);
  // Calls the standing callback of the result's good when it has one (a result without a good does nothing).
  void callPurchaseInfoPaymentFinishedStaticCallback(const PurchaseResult& result) const;
  void callPurchaseInfoPaymentSucceedStaticCallback(PurchaseInfo* info, const std::string& message) const;
  void callPurchaseInfoPaymentRestoredStaticCallback(PurchaseInfo* info, const std::string& message) const;
  // The same by key: the good of the key is put into the result as its good; nothing when the key has no good.
  void callPurchaseInfoPaymentFinishedStaticCallback(const std::string& key, PurchaseResult result);
  void callPurchaseInfoPaymentSucceedStaticCallback(const std::string& key, const std::string& message);
  void callPurchaseInfoPaymentRestoredStaticCallback(const std::string& key, const std::string& message);

  // --- Goods bought and not consumed ---------------------------------------------------------------------------
  // Asks the store; the callback gets the outcome and the goods found. No network: 5 at once; another query
  // running: 4 at once (that query goes on). An empty callback is never called.
  void getUserNotConsumedPurchaseInfos(const NotConsumedCallback& callback);
  // Runs the query; on success every non-consumable good found gets {1, "", good} through its standing callback
  // (in the set's order). Then done(code) for every code.
  void restoreUserCannotConsumedGoodsByInfoStaticCallback(const RestoreDoneCallback& done);
  // Runs the query; with a failure or no goods done(code). Otherwise pays the goods found again, one after the
  // other, whatever their canConsume (each payment takes its own index and obeys every rule of pay); each result
  // goes to payCallback, and done(0) follows the last one.
  void restoreUserConsumedGoodsUnfinishedOrderByPayFunction(const PurchaseResultCallback& payCallback,
                                                            const RestoreDoneCallback& done);

  // --- The store's answers (any thread: copied and handed to the engine thread) --------------------------------
  static void onPlatformPayResult(std::int32_t index, bool success, bool flag, const std::string& message);
  static void parseResponseOfPlatformNotConsumedPurchaseInfos(int code, const std::string& list);

  // --- Calls of the Java store class (engine thread) -----------------------------------------------------------
  static void platformPay(std::int32_t index, const std::string& itemID, bool canConsume);
  static void requestPlatformNotConsumedPurchaseInfos();

  PurchaseManager(const PurchaseManager&) = delete;
  PurchaseManager& operator=(const PurchaseManager&) = delete;

 private:
  struct RestoreChain;

  PurchaseManager() = default;
  void _init();

  // The steps of a payment's result and of the store's answer to the query, on the engine thread.
  void _onPlatformPayResult(std::int32_t index, bool success, bool flag, const std::string& message);
  void _onNotConsumedList(int code, const std::string& list);
  PurchaseInfoSet _goodsOfList(const std::string& list, bool& parsed);
  // Sends a result to the callback when it is set, otherwise to the good's standing callback.
  void _deliver(const PurchaseResultCallback& callback, const PurchaseResult& result) const;
  void _payNextOfRestore(const std::shared_ptr<RestoreChain>& chain);

  std::unordered_map<std::string, PurchaseInfo> m_infos;  // the row map, by key
  std::int32_t m_counter = 0;                             // the index handed to the last payment
  std::map<std::int32_t, PurchaseFinishedCallbackHolder> m_pending;
  NotConsumedCallback m_pendingQuery;  // empty while no not-consumed query runs
};

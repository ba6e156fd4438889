// The records of the store: one good of the purchase table, one payment's result, and the outcome codes of a
// payment and of the query for goods bought and not yet consumed. Plain values; engine thread.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>

// Outcome of one payment.
enum PurchaseResultStatus : std::int8_t {
  PurchaseResultStatus_Paid = 0,
  PurchaseResultStatus_Restored = 1,
  PurchaseResultStatus_Failed = 2,
  PurchaseResultStatus_NoSuchInfo = 3,          // the key names no good
  PurchaseResultStatus_NetworkUnavailable = 4,  // no network, or the store flagged its failure so
};

// Outcome of a query for the goods bought and not yet consumed.
enum PurchaseGetNotConsumedInfosResult : int {
  PurchaseGetNotConsumedInfosResult_Success = 0,
  PurchaseGetNotConsumedInfosResult_StoreFailed = 1,  // 1 and 2: the store layer's failure codes
  PurchaseGetNotConsumedInfosResult_StoreError = 2,
  PurchaseGetNotConsumedInfosResult_InvalidList = 3,   // the store's list is not JSON
  PurchaseGetNotConsumedInfosResult_QueryRunning = 4,  // another query has not been answered yet
  PurchaseGetNotConsumedInfosResult_NoNetwork = 5,
};

struct PurchaseInfo;

// One payment's result, passed by const reference to every result callback. info is null only for status 3.
struct PurchaseResult {
  PurchaseResultStatus status = PurchaseResultStatus_Failed;
  std::string message;  // the store's text, or a fixed text of PurchaseManager
  PurchaseInfo* info = nullptr;
};

using PurchaseResultCallback = std::function<void(const PurchaseResult& result)>;

// One good of the purchase table, owned by PurchaseManager's row map; callers keep plain pointers to it.
struct PurchaseInfo {
  std::string key;               // the good's member name in the table
  std::string itemID;            // the store's product id
  bool canConsume = false;       // consumable: bought again and again; a restored consumable counts as paid
  std::int32_t feeForCount = 0;  // price as a number
  std::string feeForSDK;         // price text for the store layer
  std::string feeForShow;        // price text for display
  std::int32_t function = 0;     // group number
  std::int32_t number = 0;       // quantity of the good
  std::string extraArgs;
  std::int32_t discount = 0;
  std::string feeNameTextID;  // text id of the good's name
  std::string desTextID;      // text id of the good's description
  // Gets each result of this good that has no callback of its own; empty until set.
  PurchaseResultCallback staticCallback;
};

// Orders the goods of a not-consumed set by key, so that a set is walked in the same order in every run.
struct PurchaseInfoKeyOrder {
  bool operator()(const PurchaseInfo* a, const PurchaseInfo* b) const { return a->key < b->key; }
};
using PurchaseInfoSet = std::set<PurchaseInfo*, PurchaseInfoKeyOrder>;

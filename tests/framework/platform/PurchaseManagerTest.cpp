// The store through the Java stand-in: the purchase table, payments and the status of every verdict, refusals
// without a network or a good, results after the asking window closed, the not-consumed query and its codes, and
// the two restores.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ServiceFixture.h"
#include "framework/platform/NotConsumedList.h"
#include "framework/platform/PurchaseTable.h"
#include "framework/platform/TableSearchPath.h"
#include "support/log_capture.h"

namespace {

using Keys = std::vector<std::string>;

// Group 1: two consumable gem packs and a non-consumable starter pack; group 2: the non-consumable "no ads".
// "retired" is switched off; the second "gems_small" is a repeat and is ignored.
constexpr const char* kTable = R"({
  "gems_small": {"status": "1", "itemID": "kri.gems.100", "canConsume": 1, "feeForCount": 99, "feeForSDK": "0.99",
                 "feeForShow": "$0.99", "function": 1, "number": 100, "extraArgs": "-", "discount": 10,
                 "feeNameTextID": "gems_small_name", "desTextID": "-"},
  "gems_big": {"itemID": "kri.gems.500", "canConsume": "1", "feeForCount": "399", "feeForSDK": "-",
               "feeForShow": "$3.99", "function": 1, "number": 500, "extraArgs": "x2", "feeNameTextID": "-",
               "desTextID": "gems_big_des"},
  "no_ads": {"status": "00", "itemID": "kri.noads", "canConsume": 0, "feeForCount": 199, "function": 2, "number": 1},
  "starter": {"itemID": "kri.starter", "canConsume": "0", "feeForCount": 299, "function": 1, "number": 50},
  "retired": {"status": "0", "itemID": "kri.retired", "function": 1},
  "gems_small": {"itemID": "kri.repeat", "function": 9}
})";

// The results one callback received, and whether each came on the test (engine) thread.
struct Results {
  // In order of arrival, so an index tells which result came first.
  std::vector<PurchaseResult> received;
  // One result on a wrong thread turns this false for good. It is also true while nothing has
  // arrived, so check the count as well.
  bool allOnEngineThread = true;

  // Takes the calling thread as the engine thread, so call it on the test thread. The returned
  // function holds a pointer to this object, which must stay where it is for as long as a result
  // can still come.
  PurchaseResultCallback callback() {
    const std::thread::id engine = std::this_thread::get_id();
    return [this, engine](const PurchaseResult& result) {
      received.push_back(result);
      allOnEngineThread = allOnEngineThread && std::this_thread::get_id() == engine;
    };
  }
  std::size_t size() const { return received.size(); }
  // Needs at least one result, since back() of an empty vector is undefined; the tests check
  // size() first.
  const PurchaseResult& last() const { return received.back(); }
};

// Keeps the order of the goods, so a comparison with a key list checks sorting as well as content.
Keys keysOf(const std::vector<PurchaseInfo*>& goods) {
  Keys keys;
  for (const PurchaseInfo* good : goods) keys.push_back(good->key);
  return keys;
}

// Takes the set's own iteration order, which the restore test below relies on as the order of
// payment.
Keys keysOf(const PurchaseInfoSet& goods) { return keysOf(std::vector<PurchaseInfo*>(goods.begin(), goods.end())); }

class PurchaseManagerTest : public ServiceFixture {
 protected:
  // The table is written before the test body first asks for the store. A test that changes the
  // table afterwards calls reloadInfos().
  void SetUp() override {
    ServiceFixture::SetUp();
    writeTable(PurchaseTable::kPath, kTable);
  }

  // Asks for the instance each time instead of keeping a pointer, because some tests destroy the
  // manager halfway and go on with a new one.
  static PurchaseManager* store() { return PurchaseManager::getInstance(); }
  // Null for a key without a good, so dereference it only for keys known to be in the table.
  static PurchaseInfo* good(const char* key) { return store()->getPurchaseInfo(key); }

  // Pays the good and waits for its one result.
  static PurchaseResult payAndWait(const char* key) {
    Results results;
    store()->pay(key, results.callback());
    // EXPECT instead of ASSERT, because gtest's ASSERT macros return without a value and so cannot
    // stand in a function that returns one.
    EXPECT_TRUE(pumpUntil([&results] { return results.size() == 1; })) << "no result for " << key;
    // After a timeout the caller gets a default result instead of a read from an empty vector.
    return results.size() == 1 ? results.last() : PurchaseResult{};
  }

  // Runs a not-consumed query to its answer.
  static std::pair<PurchaseGetNotConsumedInfosResult, Keys> query() {
    // Starts from a key that no good has. A query that never answers therefore cannot pass for a
    // successful one with an empty list.
    std::pair<PurchaseGetNotConsumedInfosResult, Keys> answer{PurchaseGetNotConsumedInfosResult_Success, {"none"}};
    bool answered = false;
    // The set arrives by reference, so its keys are copied out during the callback.
    store()->getUserNotConsumedPurchaseInfos([&](PurchaseGetNotConsumedInfosResult code, const PurchaseInfoSet& set) {
      answer = {code, keysOf(set)};
      answered = true;
    });
    EXPECT_TRUE(pumpUntil([&answered] { return answered; }));
    return answer;
  }
};

TEST_F(PurchaseManagerTest, TableReadsEveryCellAndSkipsOnlyStatusZero) {
  // Sorted before comparing, so the test does not depend on the order in which the row map hands
  // out its entries.
  Keys keys;
  for (const auto& entry : store()->getPurchaseInfos()) keys.push_back(entry.first);
  std::sort(keys.begin(), keys.end());
  // Four of the six rows remain. Only the exact text "0" switches a row off: "00" on no_ads does
  // not, and neither does a missing status, as on gems_big and starter.
  EXPECT_EQ(keys, (Keys{"gems_big", "gems_small", "no_ads", "starter"}));

  const PurchaseInfo* small = good("gems_small");
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->key, "gems_small");
  EXPECT_EQ(small->itemID, "kri.gems.100");  // the first of the two rows named gems_small
  EXPECT_TRUE(small->canConsume);
  EXPECT_EQ(small->feeForCount, 99);
  EXPECT_EQ(small->feeForSDK, "0.99");
  EXPECT_EQ(small->feeForShow, "$0.99");
  EXPECT_EQ(small->function, 1);
  EXPECT_EQ(small->number, 100);
  EXPECT_EQ(small->extraArgs, "");  // "-" is empty
  EXPECT_EQ(small->discount, 10);
  EXPECT_EQ(small->feeNameTextID, "gems_small_name");
  EXPECT_EQ(small->desTextID, "");
  EXPECT_FALSE(small->staticCallback);

  const PurchaseInfo* big = good("gems_big");
  ASSERT_NE(big, nullptr);
  EXPECT_TRUE(big->canConsume);  // texts read as numbers
  EXPECT_EQ(big->feeForCount, 399);
  EXPECT_EQ(big->feeForSDK, "");
  EXPECT_EQ(big->extraArgs, "x2");
  EXPECT_EQ(big->desTextID, "gems_big_des");
  EXPECT_FALSE(good("starter")->canConsume);

  // Compares pointers: both lookups have to lead to the same object, and a row that was switched
  // off is found by neither.
  EXPECT_EQ(store()->getPurchaseInfoByItemID("kri.noads"), good("no_ads"));
  EXPECT_EQ(store()->getPurchaseInfoByItemID("kri.retired"), nullptr);
  EXPECT_EQ(good("retired"), nullptr);
}

TEST_F(PurchaseManagerTest, UnreadableTableLeavesNoGoods) {
  // In turn: no text, broken JSON, valid JSON that is not an object, and an object whose rows are
  // not objects. In each case the reload has to end with an empty table, not with the goods of an
  // earlier one.
  for (const char* table : {"", "{not json", "[1, 2]", R"({"a": 5, "b": [1]})"}) {
    SCOPED_TRACE(table);
    writeTable(PurchaseTable::kPath, table);
    store()->reloadInfos();
    EXPECT_TRUE(store()->getPurchaseInfos().empty());
  }
  Results results;
  // 0 stands for a payment that was never started; the reason comes through the callback before
  // pay() returns.
  EXPECT_EQ(store()->pay("gems_small", results.callback()), 0);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results.last().status, PurchaseResultStatus_NoSuchInfo);
}

TEST_F(PurchaseManagerTest, ConditionsFilterByGroupAndSortByEachMetric) {
  // Read from the manager at run time, because the cases with metric 0 and 7 expect the row map's
  // own order and the test should not fix what that is.
  Keys rowMapOrder;
  for (const auto& entry : store()->getPurchaseInfos()) rowMapOrder.push_back(entry.first);
  Keys groupOneInRowMapOrder;
  for (const std::string& key : rowMapOrder) {
    if (good(key.c_str())->function == 1) groupOneInRowMapOrder.push_back(key);
  }
  const struct {
    // Function 0 takes all groups. Metric 1 sorts by itemID, 2 by feeForCount, 3 by number; method
    // 0 is ascending. For example {1, 2, 5} compares the prices 99, 399 and 299 of group 1 and
    // gives 399, 299, 99, that is gems_big, starter, gems_small. {0, 3, 0} sorts the numbers 1,
    // 50, 100 and 500 over both groups.
    int function, metric, method;
    Keys expected;
  } cases[] = {
      {0, 0, 0, rowMapOrder},
      {1, 1, 0, {"gems_small", "gems_big", "starter"}},  // by itemID, byte order
      {1, 1, 1, {"starter", "gems_big", "gems_small"}},
      {1, 2, 5, {"gems_big", "starter", "gems_small"}},  // any method but 0 is descending
      {0, 3, 0, {"no_ads", "starter", "gems_small", "gems_big"}},
      {2, 2, 0, {"no_ads"}},
      {1, 7, 0, groupOneInRowMapOrder},  // an unknown metric keeps the row map's order
      {4, 1, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "function " << c.function << ", metric " << c.metric << ", method "
                                      << c.method);
    EXPECT_EQ(keysOf(store()->getPurchaseInfosWithConditions(c.function, c.metric, c.method)), c.expected);
  }
}

TEST_F(PurchaseManagerTest, EveryVerdictOfTheStoreMapsToItsStatusMessageAndLogLine) {
  // The order of the cases matters: "bought again" is answered as restored only because the case
  // before it has already paid for no_ads. A new case for a non-consumable has to take this into
  // account.
  const struct {
    const char* name;
    const char* key;
    const char* arm;  // DesktopScript switch, or null
    PurchaseResultStatus status;
    std::string message;
    std::string logLine;
  } cases[] = {
      {"consumable paid", "gems_small", nullptr, PurchaseResultStatus_Paid, "Desktop purchase: kri.gems.100",
       "Payment Succeed: "},
      {"non-consumable paid", "no_ads", nullptr, PurchaseResultStatus_Paid, "Desktop purchase: kri.noads",
       "Payment Succeed: "},
      {"non-consumable bought again", "no_ads", nullptr, PurchaseResultStatus_Restored,
       "Desktop purchase restored: kri.noads", "Payment Restored: "},
      {"declined", "gems_small", "nextPaymentFails", PurchaseResultStatus_Failed, "Desktop payment declined",
       "Payment Failed: "},
      {"store unreachable", "gems_big", "nextPaymentNetworkFails", PurchaseResultStatus_NetworkUnavailable,
       "Desktop store unreachable", "Payment Failed: "},
      {"receipt not verified", "gems_big", "nextReceiptForged", PurchaseResultStatus_Failed,
       "Desktop receipt not verified: kri.gems.500", "Payment Failed: "},
  };
  // Each payment takes the next index, starting from 1, whatever its verdict will be.
  std::int32_t index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A switch applies to the next payment only, so it is set right before pay() and the cases
    // without one are not affected by those before them.
    if (c.arm != nullptr) script(c.arm);
    // Created anew for each case, so the log comparison below sees the lines of this payment
    // alone.
    const kri_test::LogCapture log;
    Results results;
    EXPECT_EQ(store()->pay(c.key, results.callback()), ++index);
    EXPECT_EQ(results.size(), 0u) << "a result before the store answered";
    ASSERT_TRUE(pumpUntil([&results] { return results.size() == 1; }));
    EXPECT_EQ(results.last().status, c.status);
    EXPECT_EQ(results.last().message, c.message);
    EXPECT_EQ(results.last().info, good(c.key));
    EXPECT_TRUE(results.allOnEngineThread);
    // Compares the whole list, so a second line for the same payment would fail as well.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"PurchaseManager: " + c.logLine + c.message});
    // The index is released once its result has been delivered.
    EXPECT_FALSE(store()->isPaymentPending(index));
  }
  // Six cases, six calls to the store: a failed payment is not tried again behind the caller's
  // back.
  EXPECT_EQ(callsOf("PurchaseManager.").size(), std::size(cases));
}

TEST_F(PurchaseManagerTest, ConsumableRestoredByTheStoreCountsAsPaidOnce) {
  // The store charges, but the app is closed before its answer: the order stays undelivered.
  script("nextPaymentInterrupted");
  // Without a callback, since nobody will be there to hear the answer; the index is kept only to
  // show that it was handed out.
  const std::int32_t lost = store()->pay("gems_small", nullptr);
  // The waiting payment goes with the manager. The order remains with the store, which is why the
  // next payment for this product is answered as restored.
  PurchaseManager::destroyInstance();

  const kri_test::LogCapture log;
  const PurchaseResult restored = payAndWait("gems_small");
  // A consumable is never owned for good, so "restored" means here that a charged order had not
  // been delivered. It is reported as Paid so that callers credit it like a purchase, while
  // message and log keep the store's word.
  EXPECT_EQ(restored.status, PurchaseResultStatus_Paid);
  EXPECT_EQ(restored.message, "Desktop purchase restored: kri.gems.100");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"PurchaseManager: Payment Restored: Desktop purchase restored: "
                                                   "kri.gems.100",
                                                   "PurchaseManager: But this is a consumed goods"}));
  EXPECT_EQ(lost, 1);
  // The undelivered order was consumed by that payment: the next one is a new purchase.
  EXPECT_EQ(payAndWait("gems_small").message, "Desktop purchase: kri.gems.100");
}

TEST_F(PurchaseManagerTest, WithoutNetworkThePaymentIsRefusedAtOnceAndStillTakesAnIndex) {
  Results standing;
  store()->setPurchaseInfoPaymentFinishedStaticCallback("gems_big", standing.callback());
  Results asked;
  // One payment with a network first, to get an index to count from and to show that this good can
  // be paid for.
  const std::int32_t before = store()->pay("gems_big", asked.callback());
  ASSERT_TRUE(pumpUntil([&asked] { return asked.size() == 1; }));
  // Called only to take out the calls recorded so far, so that the check for no store call below
  // covers just the payments without a network.
  callsOf("PurchaseManager.");

  kri_test::setNetworkAvailable(false);
  store()->pay("gems_big", asked.callback());
  ASSERT_EQ(asked.size(), 2u);  // at once, without a frame
  EXPECT_EQ(asked.last().status, PurchaseResultStatus_NetworkUnavailable);
  EXPECT_EQ(asked.last().message, "Network unavailable");
  EXPECT_EQ(asked.last().info, good("gems_big"));
  // Without a callback of its own the refusal reaches the good's standing callback.
  store()->pay(good("gems_big"), nullptr);
  // Exactly one: the first refusal went to the callback given to pay() and not here as well. The
  // standing callback is used instead of a missing one, not in addition to it.
  ASSERT_EQ(standing.size(), 1u);
  EXPECT_EQ(standing.last().status, PurchaseResultStatus_NetworkUnavailable);
  EXPECT_EQ(standing.last().info, good("gems_big"));
  EXPECT_TRUE(callsOf("PurchaseManager.").empty()) << "the store was asked without a network";

  kri_test::setNetworkAvailable(true);
  // Both refusals used up an index. If the first payment had 1, they took 2 and 3, and this one
  // gets 4.
  EXPECT_EQ(store()->pay("gems_big", asked.callback()), before + 3);
  ASSERT_TRUE(pumpUntil([&asked] { return asked.size() == 3; }));
}

TEST_F(PurchaseManagerTest, KeyWithoutAGoodIsAnsweredAtOnceWithoutAnIndex) {
  Results results;
  // Differs from a refusal for lack of a network: with no good to pay for, no index is taken and 0
  // comes back.
  EXPECT_EQ(store()->pay("nothing_here", results.callback()), 0);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results.last().status, PurchaseResultStatus_NoSuchInfo);
  EXPECT_EQ(results.last().message, "No such info");
  EXPECT_EQ(results.last().info, nullptr);
  // With neither a good nor a callback there is nobody to tell, and the call must simply return.
  EXPECT_EQ(store()->pay("nothing_here", nullptr), 0);
  EXPECT_EQ(store()->pay("gems_small", results.callback()), 1);  // the index did not move
  ASSERT_TRUE(pumpUntil([&results] { return results.size() == 2; }));
  // The recorded arguments are the index, the store's product id and whether the good is
  // consumable. The two calls with the unknown key do not appear, so they never reached the store.
  EXPECT_EQ(callsOf("PurchaseManager."), std::vector<std::string>{"PurchaseManager.platformPay(1,kri.gems.100,true)"});
}

TEST_F(PurchaseManagerTest, ResultAfterTheAskingWindowClosedGoesToTheStandingCallbackOnce) {
  Results standing;
  Results window;
  // Belongs to the good and not to one payment, so it is still there when the window that asked
  // has gone.
  store()->setPurchaseInfoPaymentFinishedStaticCallback("gems_small", standing.callback());
  store()->setPurchaseInfoPaymentFinishedStaticCallback("missing", window.callback());  // does nothing
  const std::int32_t index = store()->pay("gems_small", window.callback());
  // Takes away only the callback. The payment itself stays pending, as the next check shows, and
  // its result then falls to the standing callback.
  store()->removePurchaseFinishedCallbackByPurchaseIndex(index);
  EXPECT_TRUE(store()->isPaymentPending(index));
  ASSERT_TRUE(pumpUntil([&standing] { return standing.size() == 1; }));
  EXPECT_EQ(window.size(), 0u);
  EXPECT_EQ(standing.last().status, PurchaseResultStatus_Paid);
  EXPECT_EQ(standing.last().info, good("gems_small"));

  // A second result for the index, and one for an index never handed out, are dropped without a trace.
  const kri_test::LogCapture log;
  // The index is no longer pending after its first result. This keeps a result that the store
  // repeats from crediting the good twice.
  PurchaseManager::onPlatformPayResult(index, true, false, "again");
  PurchaseManager::onPlatformPayResult(999, false, false, "stray");
  // Results are delivered during a frame, so "nothing came" can be judged only after frames have
  // run.
  kri_test::pumpFrames(2);
  EXPECT_EQ(standing.size(), 1u);
  EXPECT_TRUE(log.empty());
  // False tells the caller that the payment is already over and the new callback will never be
  // called.
  EXPECT_FALSE(store()->modifyPurchaseFinishedCallbackByPurchaseIndex(index, window.callback()));

  // A pending payment's callback can be replaced.
  Results replaced;
  const std::int32_t next = store()->pay("gems_small", window.callback());
  // Replaces and does not add: the window's callback stays silent, and the standing one is not
  // asked either, because the payment has a callback of its own.
  EXPECT_TRUE(store()->modifyPurchaseFinishedCallbackByPurchaseIndex(next, replaced.callback()));
  ASSERT_TRUE(pumpUntil([&replaced] { return replaced.size() == 1; }));
  EXPECT_EQ(window.size(), 0u);
  EXPECT_EQ(standing.size(), 1u);
}

TEST_F(PurchaseManagerTest, ResultsFromAnyThreadRunOnTheEngineThreadAtTheNextFrame) {
  script("nextPaymentInterrupted");  // the store itself stays silent
  Results results;
  // Stays pending because the store gives no answer, so the one result that can arrive is the one
  // sent from the thread below.
  const std::int32_t index = store()->pay("starter", results.callback());
  std::thread java([index] { PurchaseManager::onPlatformPayResult(index, true, false, "from another thread"); });
  // After the join the result has certainly been handed over. That the callback has still not run
  // shows that it was queued and not called on the foreign thread.
  java.join();
  EXPECT_EQ(results.size(), 0u);
  // One frame is enough to deliver everything queued before it.
  kri_test::pumpFrames(1);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results.allOnEngineThread);
  EXPECT_EQ(results.last().message, "from another thread");
}

TEST_F(PurchaseManagerTest, StandingCallbacksByGoodAndByKey) {
  Results standing;
  store()->setPurchaseInfoPaymentFinishedStaticCallback("no_ads", standing.callback());
  // No payment is involved here: the three kinds of call go straight to the standing callback,
  // with no index, no store and no frame.
  store()->callPurchaseInfoPaymentSucceedStaticCallback(good("no_ads"), "granted");
  store()->callPurchaseInfoPaymentRestoredStaticCallback("no_ads", "restored");
  // This result names no good. The manager fills in the one found by the key, which the loop at
  // the end checks through info.
  store()->callPurchaseInfoPaymentFinishedStaticCallback("no_ads", PurchaseResult{PurchaseResultStatus_Failed, "x"});
  store()->callPurchaseInfoPaymentSucceedStaticCallback("missing", "nobody");
  store()->callPurchaseInfoPaymentFinishedStaticCallback(PurchaseResult{});  // no good: nothing
  // Five calls, three results: the unknown key and the result without a good are passed over
  // without an error.
  ASSERT_EQ(standing.size(), 3u);
  EXPECT_EQ(standing.received[0].status, PurchaseResultStatus_Paid);
  EXPECT_EQ(standing.received[1].status, PurchaseResultStatus_Restored);
  EXPECT_EQ(standing.received[1].message, "restored");
  EXPECT_EQ(standing.received[2].status, PurchaseResultStatus_Failed);
  for (const PurchaseResult& result : standing.received) EXPECT_EQ(result.info, good("no_ads"));
}

TEST_F(PurchaseManagerTest, NotConsumedQueryAnswersEachCodeOfTheStore) {
  // The store's code 1 becomes StoreFailed; any other code but 0, here 2, 9 and -1, becomes
  // StoreError. Code 0 alone is not yet a success: the list that comes with it must also be
  // readable JSON, or the answer is InvalidList. The last case arms nothing and gets an empty
  // list, because nothing has been bought.
  const struct {
    const char* name;
    std::function<void()> arrange;
    PurchaseGetNotConsumedInfosResult expected;
  } cases[] = {
      {"store failure 1", [] { script("nextNotConsumedQueryCode", 1); }, PurchaseGetNotConsumedInfosResult_StoreFailed},
      {"store failure 2", [] { script("nextNotConsumedQueryCode", 2); }, PurchaseGetNotConsumedInfosResult_StoreError},
      {"other code", [] { script("nextNotConsumedQueryCode", 9); }, PurchaseGetNotConsumedInfosResult_StoreError},
      {"negative code", [] { script("nextNotConsumedQueryCode", -1); }, PurchaseGetNotConsumedInfosResult_StoreError},
      {"success without JSON", [] { script("nextNotConsumedQueryCode", 0); },
       PurchaseGetNotConsumedInfosResult_InvalidList},
      {"success", [] {}, PurchaseGetNotConsumedInfosResult_Success},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    // The set is empty for every failure too, so a callback may walk through it without looking at
    // the code first.
    EXPECT_EQ(query(), std::make_pair(c.expected, Keys{}));
  }

  kri_test::setNetworkAvailable(false);
  std::vector<PurchaseGetNotConsumedInfosResult> codes;
  store()->getUserNotConsumedPurchaseInfos(
      [&codes](PurchaseGetNotConsumedInfosResult code, const PurchaseInfoSet&) { codes.push_back(code); });
  // Answered before the call returns, so no frame is pumped.
  EXPECT_EQ(codes, std::vector<PurchaseGetNotConsumedInfosResult>{PurchaseGetNotConsumedInfosResult_NoNetwork});
  // Six cases made six requests; the seventh query, without a network, did not reach the store.
  EXPECT_EQ(callsOf("PurchaseManager.").size(), std::size(cases)) << "one store request per query with a network";
}

TEST_F(PurchaseManagerTest, NotConsumedQueryListsOwnedAndUndeliveredGoodsOnceEach) {
  payAndWait("no_ads");
  payAndWait("gems_small");  // delivered and consumed
  // Affects only the next payment, so gems_big is charged but never delivered, while the two
  // payments after it go through.
  script("nextPaymentInterrupted");
  store()->pay("gems_big", nullptr);
  // Goes past pay(), so the manager has no payment under index 77 and drops the result. The store
  // still lists the product, which the query has to skip because no good has that itemID.
  PurchaseManager::platformPay(77, "kri.not.in.table", false);  // the store knows a product the table lacks
  payAndWait("no_ads");                                         // owned once, listed once
  // gems_small is missing because its order was consumed on delivery, and no_ads appears once
  // although it was paid for twice.
  EXPECT_EQ(query(), std::make_pair(PurchaseGetNotConsumedInfosResult_Success, Keys{"gems_big", "no_ads"}));

  // While one query runs, another is answered 4 at once, and so is one asked from inside its callback.
  std::vector<PurchaseGetNotConsumedInfosResult> codes;
  const auto record = [&codes](PurchaseGetNotConsumedInfosResult code, const PurchaseInfoSet&) {
    codes.push_back(code);
  };
  // The query counts as running until its callback has returned. A callback that wants another
  // query therefore has to ask for it later, not from inside.
  store()->getUserNotConsumedPurchaseInfos([&](PurchaseGetNotConsumedInfosResult code, const PurchaseInfoSet&) {
    codes.push_back(code);
    store()->getUserNotConsumedPurchaseInfos(record);
  });
  store()->getUserNotConsumedPurchaseInfos(record);
  ASSERT_TRUE(pumpUntil([&codes] { return codes.size() == 3; }));
  // The refusal of the second query comes first, since it is given at once. The first query's
  // success follows, then the refusal of the one asked within it.
  EXPECT_EQ(codes, (std::vector<PurchaseGetNotConsumedInfosResult>{PurchaseGetNotConsumedInfosResult_QueryRunning,
                                                                   PurchaseGetNotConsumedInfosResult_Success,
                                                                   PurchaseGetNotConsumedInfosResult_QueryRunning}));
}

TEST_F(PurchaseManagerTest, StoreListReaderTakesTheProductIdOfEachObject) {
  // Elements that are not objects, objects without a productId and nested arrays are skipped
  // without spoiling the rest, and the number 7 is taken as the text "7". Repeated ids are kept,
  // since the set of goods removes them later. Well-formed JSON that is not an array counts as
  // parsed but gives no ids.
  const struct {
    std::string text;
    bool parsed;
    std::vector<std::string> ids;
  } cases[] = {
      {"[]", true, {}},
      {R"([{"productId": "a"}, {"productId": "b"}, {"productId": "a"}])", true, {"a", "b", "a"}},
      {R"({"productId": "a"})", true, {}},  // not an array
      {R"([1, "a", null, {"other": "b"}, {"productId": 7}, [{"productId": "c"}]])", true, {"7"}},
      {R"([{"productId": "caf\u00e9"}])", true, {"caf\xC3\xA9"}},
      {"", false, {}},
      {"[{\"productId\": \"a\"}", false, {}},
      {std::string(100000, '['), false, {}},  // deep nesting is read without recursion
  };
  for (const auto& c : cases) {
    // Shortened because the last case is 100000 characters long.
    SCOPED_TRACE(c.text.substr(0, 60));
    // Filled beforehand to show that parse() clears the output, also when it fails.
    std::vector<std::string> ids{"left over"};
    EXPECT_EQ(NotConsumedList::parse(c.text, ids), c.parsed);
    EXPECT_EQ(ids, c.ids);
  }
}

TEST_F(PurchaseManagerTest, RestoreOfNonConsumablesReachesTheirStandingCallbacks) {
  payAndWait("no_ads");
  payAndWait("starter");
  script("nextPaymentInterrupted");
  store()->pay("gems_big", nullptr);  // undelivered consumable: not for this restore
  std::vector<std::string> restored;
  // gems_big gets a callback too, so that a restore that wrongly included the consumable would
  // show up in the list.
  for (const char* key : {"no_ads", "starter", "gems_big"}) {
    store()->setPurchaseInfoPaymentFinishedStaticCallback(key, [&restored](const PurchaseResult& result) {
      EXPECT_EQ(result.status, PurchaseResultStatus_Restored);
      EXPECT_EQ(result.message, "");
      restored.push_back(result.info->key);
    });
  }
  std::vector<PurchaseGetNotConsumedInfosResult> done;
  const auto recordDone = [&done](PurchaseGetNotConsumedInfosResult code) { done.push_back(code); };
  store()->restoreUserCannotConsumedGoodsByInfoStaticCallback(recordDone);
  ASSERT_TRUE(pumpUntil([&done] { return done.size() == 1; }));
  EXPECT_EQ(done[0], PurchaseGetNotConsumedInfosResult_Success);
  // Checked once done has come: by then the callbacks of all restored goods must have run, so done
  // can serve as the signal that the restore is complete.
  EXPECT_EQ(restored, (std::vector<std::string>{"no_ads", "starter"}));

  // A failed query restores nothing and still reports its code.
  script("nextNotConsumedQueryCode", 1);
  store()->restoreUserCannotConsumedGoodsByInfoStaticCallback(recordDone);
  ASSERT_TRUE(pumpUntil([&done] { return done.size() == 2; }));
  EXPECT_EQ(done[1], PurchaseGetNotConsumedInfosResult_StoreFailed);
  EXPECT_EQ(restored.size(), 2u);
  store()->restoreUserCannotConsumedGoodsByInfoStaticCallback(nullptr);  // an empty done is fine
}

TEST_F(PurchaseManagerTest, UnfinishedOrdersArePaidAgainAndCreditedExactlyOnce) {
  payAndWait("no_ads");
  script("nextPaymentInterrupted");
  store()->pay("gems_big", nullptr);
  // The game closes and starts again: the payment above is lost with it.
  PurchaseManager::destroyInstance();
  callsOf("PurchaseManager.");

  int diamonds = 0;
  std::vector<PurchaseResult> paid;
  const PurchaseResultCallback credit = [&](const PurchaseResult& result) {
    paid.push_back(result);
    // Relies on Paid and Restored being the lowest status values, so one comparison lets both
    // through. canConsume keeps the restored no_ads, with its number of 1, from adding to the
    // diamonds.
    if (result.status <= PurchaseResultStatus_Restored && result.info->canConsume) diamonds += result.info->number;
  };
  std::vector<PurchaseGetNotConsumedInfosResult> done;
  const auto recordDone = [&done](PurchaseGetNotConsumedInfosResult code) { done.push_back(code); };
  // The second call starts while the first one's query is still out. If it were let through, the
  // same order could be paid again by both.
  for (int run = 0; run < 2; ++run) store()->restoreUserConsumedGoodsUnfinishedOrderByPayFunction(credit, recordDone);
  ASSERT_TRUE(pumpUntil([&done] { return done.size() == 2; }));
  // The second restore asked while the first one's query ran: refused with 4.
  EXPECT_EQ(done, (std::vector<PurchaseGetNotConsumedInfosResult>{PurchaseGetNotConsumedInfosResult_QueryRunning,
                                                                  PurchaseGetNotConsumedInfosResult_Success}));
  // Both payments have already reported when the first restore calls done, so done comes after the
  // last payment and not after the query.
  ASSERT_EQ(paid.size(), 2u);
  EXPECT_EQ(paid[0].info, good("gems_big"));  // the set's order: by key
  EXPECT_EQ(paid[0].status, PurchaseResultStatus_Paid);
  EXPECT_EQ(paid[1].info, good("no_ads"));
  EXPECT_EQ(paid[1].status, PurchaseResultStatus_Restored);
  // The number of gems_big, credited once: no_ads adds nothing and the refused restore paid for
  // nothing.
  EXPECT_EQ(diamonds, 500);
  // One query for two restores, then one payment for each listed good. The indexes start from 1
  // again because the manager is a new one.
  EXPECT_EQ(callsOf("PurchaseManager."),
            (std::vector<std::string>{"PurchaseManager.requestPlatformNotConsumedPurchaseInfos()",
                                      "PurchaseManager.platformPay(1,kri.gems.500,true)",
                                      "PurchaseManager.platformPay(2,kri.noads,false)"}));

  // Restored again later: the consumable order was consumed, only the non-consumable comes back.
  store()->restoreUserConsumedGoodsUnfinishedOrderByPayFunction(credit, recordDone);
  ASSERT_TRUE(pumpUntil([&done] { return done.size() == 3; }));
  // Still 500: the payment above consumed the order, so the store no longer lists gems_big.
  EXPECT_EQ(diamonds, 500);
  EXPECT_EQ(paid.back().info, good("no_ads"));

  // Nothing to restore, or a failed query: done with the code, nothing paid.
  kri_test::resetScript();
  script("setAnswerDelayMillis", 0);
  const std::size_t before = paid.size();
  store()->restoreUserConsumedGoodsUnfinishedOrderByPayFunction(credit, recordDone);
  // Armed after the request above has gone out, so it applies to the next one: done[3] is a
  // success with an empty list and done[4] the store's error.
  script("nextNotConsumedQueryCode", 2);
  ASSERT_TRUE(pumpUntil([&done] { return done.size() == 4; }));
  store()->restoreUserConsumedGoodsUnfinishedOrderByPayFunction(credit, recordDone);
  ASSERT_TRUE(pumpUntil([&done] { return done.size() == 5; }));
  EXPECT_EQ(done[3], PurchaseGetNotConsumedInfosResult_Success);
  EXPECT_EQ(done[4], PurchaseGetNotConsumedInfosResult_StoreError);
  EXPECT_EQ(paid.size(), before);
}

TEST_F(PurchaseManagerTest, BothServicesRunTheInstalledSearchPathCheckBeforeTheirTables) {
  // The check runs when a manager is created, so an instance that already existed would leave the
  // first entry out.
  PurchaseManager::destroyInstance();
  std::vector<std::string> checks;
  // The check itself asks for the store while the store is being created. getInstance() must
  // therefore already return the new manager at that point and not start a second one. The number
  // of goods it sees dates the check: 0 before the table was read, 4 after.
  TableSearchPath::setCheck([&checks] { checks.push_back(std::to_string(store()->getPurchaseInfos().size())); });
  PurchaseManager::getInstance();
  GameService::getInstance();
  // Taken out again because the function holds a reference to the local list.
  TableSearchPath::setCheck(nullptr);
  // The store's check ran before its table was read (no goods yet); the game service's after.
  EXPECT_EQ(checks, (std::vector<std::string>{"0", "4"}));
}

}  // namespace

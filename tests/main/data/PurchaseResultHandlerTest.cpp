// The game's standing purchase-result handler in its first form: paid and restored results are reported as
// successes, every other status as a failure, with the store's message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/platform/PurchaseInfo.h"
#include "main/data/GlobalSettings.h"
#include "support/log_capture.h"

namespace {

TEST(PurchaseResultHandlerTest, StatusesZeroAndOneAreSuccessesAndHigherOnesFailures) {
  PurchaseInfo good;
  good.key = "gems_small";
  const struct {
    PurchaseResultStatus status;
    std::string line;
  } cases[] = {
      {PurchaseResultStatus_Paid, "GlobalSettings: Pay Result: Success, store text"},
      {PurchaseResultStatus_Restored, "GlobalSettings: Pay Result: Success, store text"},
      {PurchaseResultStatus_Failed, "GlobalSettings: Pay Result: Failed, store text"},
      {PurchaseResultStatus_NoSuchInfo, "GlobalSettings: Pay Result: Failed, store text"},
      {PurchaseResultStatus_NetworkUnavailable, "GlobalSettings: Pay Result: Failed, store text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    const kri_test::LogCapture log;
    GlobalSettings::onPurchaseStaticCallback(PurchaseResult{c.status, "store text", &good});
    EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
  }
}

TEST(PurchaseResultHandlerTest, ResultWithoutAGoodIsReportedAndIgnored) {
  const kri_test::LogCapture log;
  GlobalSettings::onPurchaseStaticCallback(PurchaseResult{PurchaseResultStatus_Paid, "no good", nullptr});
  EXPECT_EQ(log.lines(), std::vector<std::string>{"GlobalSettings: Pay Result without a good: no good"});
}

}  // namespace

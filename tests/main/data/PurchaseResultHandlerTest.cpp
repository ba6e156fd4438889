// The game's standing purchase-result handler: paid and restored results credit the good's diamonds at once and
// saved, with the first-purchase bonus of its recharge row once; a flight only shows them; failures change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerDataFixture.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "framework/platform/PurchaseInfo.h"
#include "main/data/GlobalSettings.h"
#include "support/frames.h"
#include "support/log_capture.h"

namespace {

// Each test sends results straight to the static callback and then reads the player's values. The
// good and its recharge row belong together through the key: "3" finds row 3.
class PurchaseResultHandlerTest : public PlayerDataFixture {
 protected:
  void SetUp() override {
    // The base must run first, because it clears the recharge table and would wipe the row added
    // below.
    PlayerDataFixture::SetUp();
    m_good.key = "3";
    m_good.number = 100;
    m_good.feeForCount = 6;
    RechargeStaticInfo& row = RechargeStaticInfo::m_infos[3];
    row.id = 3;
    // Half of the good's number is added on the first purchase: 100 + 100 * 0.5 = 150.
    row.additional = 0.5f;
  }
  void TearDown() override {
    // The flight is held in static state and the one set in a test refers to that test's local
    // list, so it must be removed before the next test pays.
    GlobalSettings::setPurchaseFlight(nullptr);
    PlayerDataFixture::TearDown();
  }

  // The result carries a pointer to m_good, so a test can change the good before it calls this.
  void pay(PurchaseResultStatus status) {
    GlobalSettings::onPurchaseStaticCallback(PurchaseResult{status, "store text", &m_good});
  }

  PurchaseInfo m_good;
};

TEST_F(PurchaseResultHandlerTest, TheFirstPurchaseOfAnOfferGetsItsBonusOnce) {
  pay(PurchaseResultStatus_Paid);
  EXPECT_EQ(values().getDiamonds(), 150);
  // The "_P3" mark, built from the good's key, records that the bonus was given. It is what keeps
  // the second payment at 100, for 250 in all.
  EXPECT_EQ(values().getFirstPlayByName("_P3"), 1);
  pay(PurchaseResultStatus_Paid);
  EXPECT_EQ(values().getDiamonds(), 250);
  // Reading everything again from the store shows that both the balance and the bonus mark were
  // saved.
  restart();
  EXPECT_EQ(values().getDiamonds(), 250);
  EXPECT_EQ(values().getFirstPlayByName("_P3"), 1);
}

TEST_F(PurchaseResultHandlerTest, ARestoredPurchaseIsCreditedLikeAPaidOne) {
  // A restored result also uses up the first-purchase bonus: 150 at first, then 100 more.
  pay(PurchaseResultStatus_Restored);
  EXPECT_EQ(values().getDiamonds(), 150);
  pay(PurchaseResultStatus_Restored);
  EXPECT_EQ(values().getDiamonds(), 250);
}

TEST_F(PurchaseResultHandlerTest, AGoodWithoutARechargeRowIsCreditedWithoutBonus) {
  // This key matches no recharge row, so there is no bonus to apply and the bare 100 is credited.
  m_good.key = "gems_small";
  pay(PurchaseResultStatus_Paid);
  EXPECT_EQ(values().getDiamonds(), 100);
}

TEST_F(PurchaseResultHandlerTest, TheFlightOnlyShowsWhatIsCreditedAndSavedAtOnce) {
  GlobalSettings::GS_SCREEN_SIZE = brio::Size(1280.f, 640.f);
  std::vector<std::pair<brio::Vec2, SmartBigNum>> flights;
  // The callback checks the balance from inside, since a check after pay() could not tell whether
  // the credit came before or after the flight.
  GlobalSettings::setPurchaseFlight([&flights](const brio::Vec2& start, const SmartBigNum& amount) {
    EXPECT_EQ(values().getDiamonds(), 150) << "credited before the flight starts";
    flights.emplace_back(start, amount);
  });
  pay(PurchaseResultStatus_Paid);
  ASSERT_EQ(flights.size(), 1u);
  // The flight starts at the middle of the screen: (1280 / 2, 640 / 2).
  EXPECT_EQ(flights[0].first, brio::Vec2(640.f, 320.f));
  // The amount shown includes the bonus and so equals what was credited.
  EXPECT_EQ(flights[0].second, 150);
  restart();  // the process was killed during the flight
  EXPECT_EQ(values().getDiamonds(), 150);
}

TEST_F(PurchaseResultHandlerTest, ASuccessSendsPaySuccessAToastAndTheLogLine) {
  kri_test::runNewScene();
  int paySuccess = 0;
  auto* listener = brio::Director::getInstance().getEventDispatcher()->addCustomEventListener(
      GlobalSettings::kEventPaySuccess, [&paySuccess](brio::EventCustom*) { ++paySuccess; });
  const kri_test::LogCapture log;
  pay(PurchaseResultStatus_Paid);
  // Removed here because the callback refers to the local counter, which is gone when the test
  // ends.
  brio::Director::getInstance().getEventDispatcher()->removeEventListener(listener);
  EXPECT_EQ(paySuccess, 1);
  EXPECT_EQ(log.count({"NativeToast: "}), 1);
  EXPECT_EQ(log.count({"GlobalSettings: Pay Result: Success, store text"}), 1);
}

TEST_F(PurchaseResultHandlerTest, FailuresAreReportedAndChangeNothing) {
  kri_test::runNewScene();
  // The three statuses run in turn on the same player, so the zero balance and the unset mark
  // after the loop hold for all of them.
  for (const PurchaseResultStatus status :
       {PurchaseResultStatus_Failed, PurchaseResultStatus_NoSuchInfo, PurchaseResultStatus_NetworkUnavailable}) {
    SCOPED_TRACE(static_cast<int>(status));
    const kri_test::LogCapture log;
    pay(status);
    EXPECT_EQ(log.count({"GlobalSettings: Pay Result: Failed, store text"}), 1);
    EXPECT_EQ(log.count({"NativeToast"}), 0);
  }
  EXPECT_EQ(values().getDiamonds(), 0);
  // The bonus mark stays unset, so a failed attempt does not use up the first-purchase bonus.
  EXPECT_EQ(values().getFirstPlayByName("_P3"), 0);
}

TEST_F(PurchaseResultHandlerTest, AResultWithoutAGoodIsReportedAndIgnored) {
  const kri_test::LogCapture log;
  GlobalSettings::onPurchaseStaticCallback(PurchaseResult{PurchaseResultStatus_Paid, "no good", nullptr});
  // Compares the whole log, so the usual result line must not appear beside this one.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"GlobalSettings: Pay Result without a good: no good"});
  EXPECT_EQ(values().getDiamonds(), 0);
}

}  // namespace

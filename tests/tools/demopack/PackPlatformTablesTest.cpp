// The pack's coded purchase, leaderboard and achievement tables read back through the services that read them.
#include <string>
#include <vector>

#include "PackFixture.h"
#include "framework/platform/GameService.h"
#include "framework/platform/PurchaseManager.h"

using PackPlatformTablesTest = PackFixture;

// Reads the coded purchase and game service tables through their singletons and checks the rows
// they yield. Each test destroys its singleton before use, so that the instance it gets is built
// under this fixture, and again at the end so that none is left for later tests. The purchase
// query must return as many packs as the whole table holds, meaning no row falls outside the
// conditions.
TEST_F(PackPlatformTablesTest, PurchaseTableSellsConsumableDiamondPacksInGroupOne) {
  PurchaseManager::destroyInstance();
  PurchaseManager* store = PurchaseManager::getInstance();
  const std::vector<PurchaseInfo*> packs = store->getPurchaseInfosWithConditions(1, 3, 0);
  ASSERT_EQ(packs.size(), 4u);
  EXPECT_EQ(packs.size(), store->getPurchaseInfos().size());
  // Starting at 0 makes the first pack's number positive too; each later one must be strictly
  // larger, so the order of the rows matters.
  int previous = 0;
  for (const PurchaseInfo* pack : packs) {
    SCOPED_TRACE(pack->key);
    EXPECT_TRUE(pack->canConsume);
    EXPECT_GT(pack->number, previous);  // more diamonds for more money
    EXPECT_GT(pack->feeForCount, 0);
    EXPECT_EQ(pack->itemID.rfind("com.verinutils.kri.diamonds_", 0), 0u) << pack->itemID;
    EXPECT_FALSE(pack->feeForShow.empty());
    // The round trip through an integer rejects keys with padding: "7" stays "7", but "07" would
    // come back as "7" and fail.
    EXPECT_EQ(std::to_string(std::stoi(pack->key)), pack->key) << "keys are the recharge offers' row ids";
    previous = pack->number;
  }
  PurchaseManager::destroyInstance();
}

TEST_F(PackPlatformTablesTest, GameServiceHasTheStageLeaderboardRankingHigherFirst) {
  GameService::destroyInstance();
  const GameService* service = GameService::getInstance();
  const GameServiceLeaderboardsInfo* stage = service->getLeaderboardInfo("stage");
  ASSERT_NE(stage, nullptr);
  EXPECT_FALSE(stage->sort);
  EXPECT_FALSE(stage->androidID.empty());
  EXPECT_EQ(service->getAllAchievementsInfos().size(), 2u);
  for (const auto& entry : service->getAllAchievementsInfos()) EXPECT_FALSE(entry.second.androidID.empty());
  GameService::destroyInstance();
}

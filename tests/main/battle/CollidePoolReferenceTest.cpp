// The pool's pass against the pass written out plainly (every ordered pair visited, every test made through the
// areas' own operations) on random scenes: the same collisions in the same order, the same nearest targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "CollidePoolFixture.h"

namespace {

using battle_test::areaAt;

// Makes a random scene twice, gives one copy to the pool and the other to a plain double loop, and
// compares what they find round by round. The copies hold different objects, so results are
// matched by the scene numbers kept in the index maps. After a round both copies move by the same
// steps, which lets records, targets and countdowns carry over from pass to pass. The list order
// must be equal on both sides, because it decides which collisions and which equally near targets
// come first.
const char* const kShapes[] = {battle_test::kCircle10, battle_test::kPoint, battle_test::kBox20,
                               R"({"FN": "line", "SW": "30", "AG": "30"})", R"({"FN": "c", "SW": "60"})"};

struct Scene {
  std::vector<std::shared_ptr<CollideArea>> areas;
  std::map<const CollideArea*, int> index;
};

// Two copies of one random scene: roles, blocks, bullets, walls and fairies of both sides over and around the
// screen, some of them inactive.
std::pair<Scene, Scene> randomScenes(unsigned seed, int count) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> x(-350.f, 900.f), y(-150.f, 400.f);
  std::uniform_int_distribution<int> type(1, 6), force(1, 2), shape(0, 4), inactive(0, 9);
  std::pair<Scene, Scene> scenes;
  for (int k = 0; k < count; ++k) {
    // Drawn once, before the loop over the two scenes: drawing inside it would advance the
    // generator between the copies and make them differ.
    const float px = x(rng), py = y(rng);
    const std::int8_t t = std::int8_t(type(rng));
    const std::int16_t f = std::int16_t(force(rng));
    const char* s = kShapes[shape(rng)];
    const bool off = inactive(rng) == 0;
    for (Scene* scene : {&scenes.first, &scenes.second}) {
      scene->areas.push_back(areaAt(f, t, px, py, s));
      // areaAt switches the area on, so the one in ten drawn as off is switched back here, in both
      // copies.
      scene->areas.back()->setActive(!off);
      scene->index[scene->areas.back().get()] = k;
    }
  }
  return scenes;
}

using Pair = std::pair<int, int>;

// The pass as the thread's loop describes it, over every ordered pair.
std::vector<Pair> plainPass(const Scene& scene, const brio::Size& screen) {
  std::vector<std::pair<float, Pair>> found;
  // A separate loop, since the first area already meets the last one during its own turn, long
  // before the last one's turn comes.
  for (const auto& area : scene.areas) area->_snapshot();
  for (std::size_t i = 0; i < scene.areas.size(); ++i) {
    const std::shared_ptr<CollideArea>& a = scene.areas[i];
    a->_dropInvalidNearest(screen);
    if (a->isActive()) {
      for (std::size_t j = 0; j < scene.areas.size(); ++j) {
        const std::shared_ptr<CollideArea>& b = scene.areas[j];
        if (j == i || !b->isActive()) continue;
        a->checkToSetNearestBodyArea(b, screen);
        // Both ordered visits seek a target, but a collision is tested once: for areas 3 and 7
        // just at i = 3, the short circuit skipping the call at i = 7.
        if (j > i && a->checkCollideWithBothRecord(*b, screen)) {
          const bool bullet = a->getObjectType() == CollideObjectType_Bullet;
          const CollideArea* sideA = bullet ? b.get() : a.get();
          const CollideArea* sideB = bullet ? a.get() : b.get();
          found.push_back({sideA->_passPosition().y, {scene.index.at(sideA), scene.index.at(sideB)}});
        }
      }
    }
    // These three steps stand outside the active check, so inactive areas go through them too.
    a->_refreshNearest();
    a->_countDownSeek();
    a->_publish();
  }
  // Stable, so that collisions of equal height stay in the order they were found; an unstable sort
  // could swap them and break the comparison.
  std::stable_sort(found.begin(), found.end(), [](const auto& p, const auto& q) { return p.first > q.first; });
  std::vector<Pair> pairs;
  for (const auto& f : found) pairs.push_back(f.second);
  return pairs;
}

class CollidePoolReferenceTest : public battle_test::CollidePoolTest {};

TEST_F(CollidePoolReferenceTest, RandomScenesGiveThePlainPassesResults) {
  // A small screen, so that the scenes also cross its right and upper edges.
  const brio::Size screen(800.f, 300.f);
  GlobalSettings::GS_SCREEN_WIDTH = screen.width;
  GlobalSettings::GS_SCREEN_HEIGHT = screen.height;
  std::size_t collisions = 0, targets = 0;
  for (unsigned seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    auto [ours, plain] = randomScenes(seed, 120);
    for (const auto& area : ours.areas) m_pool.pushBackCollideArea(area);
    std::mt19937 rng(seed * 7u);
    std::uniform_real_distribution<float> step(-40.f, 40.f);
    for (int round = 0; round < 4; ++round) {
      std::vector<Pair> found;
      for (const CollideInfo& info : pass()) {
        found.push_back({ours.index.at(info.a.area.get()), ours.index.at(info.b.area.get())});
      }
      EXPECT_EQ(found, plainPass(plain, screen)) << "round " << round;
      collisions += found.size();
      for (std::size_t k = 0; k < ours.areas.size(); ++k) {
        const CollideArea::NearestTarget mine = ours.areas[k]->getNearestTarget();
        const CollideArea::NearestTarget theirs = plain.areas[k]->getNearestTarget();
        // An assertion that ends the test, because looking up a null target in the index below
        // would throw.
        ASSERT_EQ(mine.area == nullptr, theirs.area == nullptr) << k;
        if (mine.area) {
          ++targets;
          EXPECT_EQ(ours.index.at(mine.area.get()), plain.index.at(theirs.area.get())) << k;
        }
        EXPECT_EQ(mine.distance, theirs.distance) << k;
      }
      for (std::size_t k = 0; k < ours.areas.size(); ++k) {
        // Worked out once and handed to both copies, so the order in which the two random
        // arguments are evaluated does not matter.
        const brio::Vec2 moved = ours.areas[k]->copyShape()->getPosition() + brio::Vec2(step(rng), step(rng));
        ours.areas[k]->setShapeTransform(moved, 0.f);
        plain.areas[k]->setShapeTransform(moved, 0.f);
      }
    }
    // The pool outlives the seed. Areas left in it would meet the next seed's areas, and their
    // addresses are not in the new index.
    for (const auto& area : ours.areas) area->requireThreadDeleteSelf();
    pass();
  }
  EXPECT_GT(collisions, 100u) << "scenes dense enough to compare";
  EXPECT_GT(targets, 1000u);
}

}  // namespace

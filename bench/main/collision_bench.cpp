// One pass of the collision pool over 50 to 600 boxes of 20 x 20 points scattered over the screen (half player
// roles, half enemy bullets; every box moves a little before each pass), against Box2D 2.4's dynamic-tree broad
// phase on the same boxes (move every proxy, then update the pairs) and against the floor: a flat all-pairs
// overlap loop over the boxes' bounds.
#include <benchmark/benchmark.h>
#include <box2d/b2_broad_phase.h>

#include <random>
#include <vector>

#include <rapidjson/document.h>

#include "main/battle/BattleEnvironment.h"
#include "main/battle/CollidePool.h"
#include "main/battle/ObjectCreator.h"
#include "main/data/GlobalSettings.h"

namespace {

// Half the side of a box. It has to agree with the shape text in boxShape, which states the same
// box as -10 with size 20.
constexpr float kHalf = 10.f;
constexpr float kWidth = 1280.f;
constexpr float kHeight = 640.f;

// Two parallel lists: entry k of each belongs to box k.
struct Boxes {
  std::vector<brio::Vec2> at;     // centres
  std::vector<brio::Vec2> steps;  // each box's move before a pass, turned back every other pass
};

// The fixed seed gives the three benchmarks the same boxes for the same count. Boxes are drawn one
// after another, so the first 50 of a 600-box run are those of the 50-box run. Only centres are
// kept within the screen; a box near the edge reaches up to 10 points outside.
Boxes makeBoxes(int count) {
  std::mt19937 rng(2024);
  std::uniform_real_distribution<float> x(0.f, kWidth), y(0.f, kHeight), step(-2.f, 2.f);
  Boxes boxes;
  for (int k = 0; k < count; ++k) {
    boxes.at.emplace_back(x(rng), y(rng));
    boxes.steps.emplace_back(step(rng), step(rng));
  }
  return boxes;
}

// Callers flip back before each pass, so the boxes swing between two places and the crowd keeps
// its density however many iterations run. The first pass moves by minus the step.
void move(Boxes& boxes, bool back) {
  for (std::size_t k = 0; k < boxes.at.size(); ++k) boxes.at[k] += back ? -boxes.steps[k] : boxes.steps[k];
}

std::shared_ptr<CollideShape> boxShape() {
  rapidjson::Document doc;
  doc.Parse(R"({"FN": "box", "X": "-10", "Y": "-10", "SW": "20", "SH": "20"})");
  return ObjectCreator::createCollideShape(VerinValueMap(doc));
}

void BM_Pass_Ours(benchmark::State& state) {
  GlobalSettings::GS_SCREEN_WIDTH = kWidth;
  GlobalSettings::GS_SCREEN_HEIGHT = kHeight;
  BattleEnvironment::getInstance()->reset();
  Boxes boxes = makeBoxes(int(state.range(0)));
  const std::shared_ptr<CollideShape> shape = boxShape();
  // In this mode the benchmark drives the pool itself, through handOver and runOnePass in the loop
  // below.
  CollidePool pool(CollidePool::Mode::Manual);
  std::vector<std::shared_ptr<CollideArea>> areas;
  for (std::size_t k = 0; k < boxes.at.size(); ++k) {
    // Even boxes become player roles and odd ones enemy bullets, 25 of each for a count of 50.
    const bool hero = k % 2 == 0;
    areas.push_back(ObjectCreator::createCollideArea(hero ? CollideForce_Player : CollideForce_Enemy,
                                                     hero ? CollideObjectType_Role : CollideObjectType_Bullet,
                                                     shape.get()));
    areas.back()->setActive(true);
    pool.pushBackCollideArea(areas.back());
  }
  bool back = false;
  std::size_t found = 0;
  for (auto _ : state) {
    move(boxes, back = !back);
    // The new centres are set before handOver, so that the pass works on this iteration's places.
    for (std::size_t k = 0; k < areas.size(); ++k) areas[k]->setShapeTransform(boxes.at[k], 0.f);
    pool.handOver();
    pool.runOnePass();
    found += pool.getHandedOver().size();
    // Emptied once its size has been added, so one pass's finds are not counted again with the
    // next.
    pool.getHandedOver().clear();
  }
  // kAvgIterations divides the total by the iterations, giving finds per pass.
  state.counters["found"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
}

// UpdatePairs is a template that calls AddPair on whatever it is given, so no base class is
// needed. The user data is ignored; the proxies are created with null.
struct PairCounter {
  void AddPair(void*, void*) { ++pairs; }
  std::size_t pairs = 0;
};

b2AABB boundsOf(const brio::Vec2& centre) {
  b2AABB aabb;
  aabb.lowerBound.Set(centre.x - kHalf, centre.y - kHalf);
  aabb.upperBound.Set(centre.x + kHalf, centre.y + kHalf);
  return aabb;
}

void BM_Pass_Box2dBroadPhase(benchmark::State& state) {
  Boxes boxes = makeBoxes(int(state.range(0)));
  b2BroadPhase broadPhase;
  std::vector<int32> proxies;
  for (const brio::Vec2& at : boxes.at) proxies.push_back(broadPhase.CreateProxy(boundsOf(at), nullptr));
  PairCounter counter;
  bool back = false;
  for (auto _ : state) {
    move(boxes, back = !back);
    for (std::size_t k = 0; k < proxies.size(); ++k) {
      // The displacement must carry the same sign as the move just made, because Box2D stretches a
      // proxy's stored bounds in that direction.
      const b2Vec2 d = back ? b2Vec2(-boxes.steps[k].x, -boxes.steps[k].y) : b2Vec2(boxes.steps[k].x, boxes.steps[k].y);
      broadPhase.MoveProxy(proxies[k], boundsOf(boxes.at[k]), d);
      // MoveProxy queues a proxy for pairing only when it has left its enlarged bounds. Touching
      // it queues it anyway, so UpdatePairs looks at every box in each pass. Pairs are found on
      // the enlarged bounds, so close boxes can count without overlapping.
      broadPhase.TouchProxy(proxies[k]);
    }
    broadPhase.UpdatePairs(&counter);
  }
  benchmark::DoNotOptimize(counter.pairs);
}

void BM_Pass_FloorAllPairs(benchmark::State& state) {
  Boxes boxes = makeBoxes(int(state.range(0)));
  bool back = false;
  for (auto _ : state) {
    move(boxes, back = !back);
    std::size_t pairs = 0;
    const std::size_t n = boxes.at.size();
    for (std::size_t i = 0; i < n; ++i) {
      // Starting at i + 1 visits each pair once: 1225 tests for 50 boxes, 179700 for 600.
      for (std::size_t j = i + 1; j < n; ++j) {
        const brio::Vec2 d = boxes.at[i] - boxes.at[j];
        // Two boxes overlap when their centres are at most 20 apart on both axes, touching edges
        // included. Offsets of 15 and 20 count; 15 and 20.5 do not. Sides are not looked at, so
        // pairs of two roles count too.
        pairs += (d.x <= 2 * kHalf && d.x >= -2 * kHalf && d.y <= 2 * kHalf && d.y >= -2 * kHalf) ? 1 : 0;
      }
    }
    benchmark::DoNotOptimize(pairs);
  }
}

BENCHMARK(BM_Pass_Ours)->Arg(50)->Arg(150)->Arg(300)->Arg(600);
BENCHMARK(BM_Pass_Box2dBroadPhase)->Arg(50)->Arg(150)->Arg(300)->Arg(600);
BENCHMARK(BM_Pass_FloorAllPairs)->Arg(50)->Arg(150)->Arg(300)->Arg(600);

}  // namespace

BENCHMARK_MAIN();

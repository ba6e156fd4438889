// Frame cost of the scene graph with the null renderer, against a plain loop over structs, and touch dispatch.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/action_composite.h"
#include "engine/core/action_interval.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace {

using namespace brio;

constexpr float kFrame = 1.f / 60.f;

// N nodes, each with a long MoveBy and a RepeatForever(Sequence(MoveBy, MoveBy)) back and forth.
Scene* buildMovingScene(int count) {
  Director::resetForTests();
  Director& director = Director::getInstance();
  Scene* scene = Scene::create();
  for (int i = 0; i < count; ++i) {
    Node* node = Node::create();
    node->setContentSize(Size(10, 10));
    node->setPosition(static_cast<float>(i % 100), static_cast<float>(i / 100));
    node->runAction(MoveBy::create(1.0e6f, Vec2(1.0e6f, 0.f)));
    node->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.5f, Vec2(0.f, 20.f)), MoveBy::create(0.5f, Vec2(0.f, -20.f)))));
    scene->addChild(node);
  }
  director.runWithScene(scene);
  director.mainLoop(kFrame);
  return scene;
}

void BM_FrameOfMovingNodes(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  buildMovingScene(count);
  Director& director = Director::getInstance();
  for (auto _ : state) director.mainLoop(kFrame);
  state.SetItemsProcessed(state.iterations() * count);
  Director::resetForTests();
}
BENCHMARK(BM_FrameOfMovingNodes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The floor: the same two moves per object as plain arithmetic on a vector of structs.
struct Mover {
  float x, y;
  float vx, vy;
  float elapsed;
};

void BM_PlainLoopOfMovingStructs(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<Mover> movers(static_cast<size_t>(count), Mover{0.f, 0.f, 1.f, 40.f, 0.f});
  for (auto _ : state) {
    for (Mover& m : movers) {
      m.elapsed += kFrame;
      const float phase = m.elapsed - static_cast<float>(static_cast<int>(m.elapsed));
      m.x += m.vx * kFrame;
      m.y += (phase < 0.5f ? m.vy : -m.vy) * kFrame;
    }
    benchmark::DoNotOptimize(movers.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlainLoopOfMovingStructs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One touch (began + ended) offered to 1,000 scene-graph listeners that all decline it.
void BM_TouchThroughListeners(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Director::resetForTests();
  Director& director = Director::getInstance();
  Scene* scene = Scene::create();
  int offered = 0;
  for (int i = 0; i < count; ++i) {
    Node* node = Node::create();
    scene->addChild(node, i % 7);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&offered](Touch*, Event*) {
      ++offered;
      return false;
    };
    director.getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
  }
  director.runWithScene(scene);
  director.mainLoop(kFrame);
  for (auto _ : state) {
    director.dispatchTouchBegan(0, Vec2(100, 100));
    director.dispatchTouchEnded(0, Vec2(100, 100));
  }
  benchmark::DoNotOptimize(offered);
  state.SetItemsProcessed(state.iterations() * count);
  Director::resetForTests();
}
BENCHMARK(BM_TouchThroughListeners)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

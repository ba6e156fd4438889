// Frame cost of the scene graph with the null renderer, against two floors, and touch dispatch. The plain loop only
// adds two moves to a struct; the data-oriented loop does the frame's whole work without the engine's generality:
// each entity's position, its long move and its repeating there-and-back as elapsed / duration with the same
// relative-move bookkeeping, and its 2D affine node-to-world transform.
#include <benchmark/benchmark.h>

#include <algorithm>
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

// The data-oriented floor. One entity: a node's position, scale and anchor, its world transform as a 2D affine
// matrix, and the state of its two moves kept beside them.
struct Affine {
  float a, b, c, d, tx, ty;  // x' = a x + c y + tx, y' = b x + d y + ty
};

// A relative move: progress elapsed / duration (double time, as the actions keep; the division taken as a product
// with the reciprocal), and the start moved by whatever else changed the position since the move last set it, so
// that two moves on one node add up.
struct RelativeMove {
  double elapsed = 0.0;
  double duration = 1.0;
  double perSecond = 1.0;  // 1 / duration
  Vec2 delta;
  Vec2 start;
  Vec2 last;

  void restart(const Vec2& position, const Vec2& newDelta, double newDuration) {
    elapsed = 0.0;
    duration = newDuration;
    perSecond = 1.0 / newDuration;
    delta = newDelta;
    start = last = position;
  }
  // Sets the position for progress t.
  void apply(Vec2& position, float t) {
    start = start + (position - last);
    last = start + delta * t;
    position = last;
  }
};

struct Entity {
  Vec2 position;
  Vec2 scale{1.f, 1.f};
  Vec2 anchorInPoints;
  Affine world;
  RelativeMove longMove;
  RelativeMove repeat;  // the piece of the there-and-back that runs
  int piece = 0;        // 0 going up, 1 coming back
};

constexpr double kPieceDuration = 0.5;
const Vec2 kPieceDelta[2] = {Vec2(0.f, 20.f), Vec2(0.f, -20.f)};

void stepLongMove(Entity& e, float dt) {
  e.longMove.elapsed += dt;
  const double t = std::min(1.0, e.longMove.elapsed * e.longMove.perSecond);
  e.longMove.apply(e.position, static_cast<float>(t));
}

// The there-and-back: the running piece advances; a piece that ends is finished at t = 1 and the other one starts
// with the time left over, as RepeatForever(Sequence(up, back)) does.
void stepRepeat(Entity& e, float dt) {
  RelativeMove& m = e.repeat;
  m.elapsed += dt;
  if (m.elapsed >= m.duration) {
    const double carry = m.elapsed - m.duration;
    m.apply(e.position, 1.f);
    e.piece ^= 1;
    m.restart(e.position, kPieceDelta[e.piece], kPieceDuration);
    m.elapsed = carry;
  }
  m.apply(e.position, static_cast<float>(m.elapsed * m.perSecond));
}

// The node-to-parent transform (scale about the anchor, anchor on the position) times the parent's.
void updateWorld(Entity& e, const Affine& parent) {
  const float tx = e.position.x - e.scale.x * e.anchorInPoints.x;
  const float ty = e.position.y - e.scale.y * e.anchorInPoints.y;
  e.world = {parent.a * e.scale.x,
             parent.b * e.scale.x,
             parent.c * e.scale.y,
             parent.d * e.scale.y,
             parent.a * tx + parent.c * ty + parent.tx,
             parent.b * tx + parent.d * ty + parent.ty};
}

void BM_DataOrientedLoopOfMovingEntities(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<Entity> entities(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    Entity& e = entities[static_cast<size_t>(i)];
    e.position = Vec2(static_cast<float>(i % 100), static_cast<float>(i / 100));
    e.longMove.restart(e.position, Vec2(1.0e6f, 0.f), 1.0e6);
    e.repeat.restart(e.position, kPieceDelta[0], kPieceDuration);
  }
  const Affine root{1.f, 0.f, 0.f, 1.f, 0.f, 0.f};
  for (auto _ : state) {
    for (Entity& e : entities) {
      stepLongMove(e, kFrame);
      stepRepeat(e, kFrame);
      updateWorld(e, root);
    }
    benchmark::DoNotOptimize(entities.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DataOrientedLoopOfMovingEntities)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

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

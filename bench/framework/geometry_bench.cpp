// Separating-axis overlap tests of the battle's collision shapes against Box2D's overlap test on the same shapes.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <random>
#include <vector>

#include "framework/geometry/CollisionTheory.h"

namespace {

// Shapes are built once per benchmark run, outside the timed loop, as parallel arrays where one
// index means the same place and radius in both libraries' forms. Each timed iteration then tests
// shape i against shape i + 1 for 512 pairs and sums the results, so our tests and Box2D's work
// through the same geometry.
constexpr int kPairs = 512;

struct ShapeSet {
  std::vector<CollisionTheory::Polygon> polygons;  // world-space vertices
  std::vector<CollisionTheory::Circle> circles;
  std::vector<b2PolygonShape> b2Polygons;  // local vertices, placed by b2Transforms
  std::vector<b2CircleShape> b2Circles;
  // Shared by b2Polygons and b2Circles at the same index, so the arrays must grow together.
  std::vector<b2Transform> transforms;
};

// Regular polygons of `vertices` corners (radius 1 to 2) scattered so that about half of the neighbouring pairs meet.
ShapeSet makeShapes(int vertices) {
  // The fixed seed gives our benchmark and its Box2D counterpart the same shapes for a given
  // corner count.
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> pos(0.f, 6.f);
  std::uniform_real_distribution<float> radius(1.f, 2.f);
  ShapeSet set;
  // One shape more than there are pairs: the last pair, i = 511, reads index 512.
  for (int i = 0; i < kPairs + 1; ++i) {
    const float r = radius(rng);
    const b2Vec2 centre(pos(rng), pos(rng));
    std::vector<b2Vec2> local(vertices);
    CollisionTheory::Polygon world(vertices);
    for (int k = 0; k < vertices; ++k) {
      // Corners run counter-clockwise from the +x axis; with 4 vertices, k = 1 gives a quarter
      // turn, so the corner is (0, r).
      const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(vertices);
      local[k].Set(r * std::cos(a), r * std::sin(a));
      world[k] = brio::Vec2(centre.x + local[k].x, centre.y + local[k].y);
    }
    b2PolygonShape polygon;
    // Box2D accepts at most b2_maxPolygonVertices corners, 8 by default, which is where the
    // registered range ends.
    polygon.Set(local.data(), vertices);
    b2CircleShape circle;
    circle.m_radius = r;
    b2Transform xf;
    // The angle stays 0 because the world vertices above are only shifted by the centre; a
    // rotation here would have to be applied to them too.
    xf.Set(centre, 0.f);
    set.polygons.push_back(world);
    set.circles.push_back({centre.x, centre.y, r});
    set.b2Polygons.push_back(polygon);
    set.b2Circles.push_back(circle);
    set.transforms.push_back(xf);
  }
  return set;
}

void BM_PolygonPolygon_Ours(benchmark::State& state) {
  const ShapeSet set = makeShapes(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    int hits = 0;
    for (int i = 0; i < kPairs; ++i) hits += CollisionTheory::polygonCollision(set.polygons[i], set.polygons[i + 1]);
    // Using the sum keeps the compiler from dropping the overlap tests as dead code.
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * kPairs);
}

void BM_PolygonPolygon_Box2D(benchmark::State& state) {
  const ShapeSet set = makeShapes(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    int hits = 0;
    for (int i = 0; i < kPairs; ++i) {
      // The zeros are child indices; polygon and circle shapes have a single child.
      hits += b2TestOverlap(&set.b2Polygons[i], 0, &set.b2Polygons[i + 1], 0, set.transforms[i], set.transforms[i + 1]);
    }
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * kPairs);
}

void BM_PolygonCircle_Ours(benchmark::State& state) {
  const ShapeSet set = makeShapes(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    int hits = 0;
    for (int i = 0; i < kPairs; ++i)
      hits += CollisionTheory::polygonCircleCollision(set.polygons[i], set.circles[i + 1]);
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * kPairs);
}

void BM_PolygonCircle_Box2D(benchmark::State& state) {
  const ShapeSet set = makeShapes(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    int hits = 0;
    for (int i = 0; i < kPairs; ++i) {
      hits += b2TestOverlap(&set.b2Polygons[i], 0, &set.b2Circles[i + 1], 0, set.transforms[i], set.transforms[i + 1]);
    }
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * kPairs);
}

// Runs once for each corner count from 4 to 8, read back through state.range(0).
BENCHMARK(BM_PolygonPolygon_Ours)->DenseRange(4, 8);
BENCHMARK(BM_PolygonPolygon_Box2D)->DenseRange(4, 8);
BENCHMARK(BM_PolygonCircle_Ours)->DenseRange(4, 8);
BENCHMARK(BM_PolygonCircle_Box2D)->DenseRange(4, 8);

}  // namespace

BENCHMARK_MAIN();

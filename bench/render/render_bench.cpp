// N sprites from one atlas drawn per frame on the headless GL context, against the floor: a hand-written loop that
// uploads the same quads into one buffer and draws them with one call. Both wait for the GPU (glFinish).
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "bench/quad_floor.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/egl_context.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"

namespace {

using namespace brio;

// The context, the frame and the design resolution all use this size, so one design unit is one
// pixel and the floor can place its quads at the same numbers.
constexpr int kWidth = 1280;
constexpr int kHeight = 640;
constexpr float kSpriteSize = 16.f;

// Created on the first call and kept for the rest of the process, since release gives up the
// owner. A failed creation is not tried again: the pointer stays null, and both benchmarks check
// it before any GL call.
EglContext* context() {
  static EglContext* ctx = EglContext::create(kWidth, kHeight).release();
  return ctx;
}

// A 64 x 64 atlas of 16 frames of 16 x 16.
Texture2D* atlas() {
  std::vector<unsigned char> pixels(64 * 64 * 4);
  for (int i = 0; i < 64 * 64; ++i) {
    // The cast keeps the low 8 bits, so the products wrap: pixel 40 gets red 280 - 256 = 24.
    pixels[i * 4 + 0] = static_cast<unsigned char>(i * 7);
    pixels[i * 4 + 1] = static_cast<unsigned char>(i * 13);
    pixels[i * 4 + 2] = static_cast<unsigned char>(i * 3);
    pixels[i * 4 + 3] = 255;
  }
  Image image;
  image.initWithRawData(pixels.data(), pixels.size(), 64, 64, PixelFormat::RGBA8888, false);
  return TextureCache::getInstance().addImage(image, "bench_atlas");
}

struct Placement {
  float x, y;
  int frame;
};

// The same seed gives both benchmarks the same places. Frames go round 0 to 15, so sprites drawn
// one after another show different parts of the atlas.
std::vector<Placement> placements(int count) {
  std::mt19937 random(42);
  std::uniform_real_distribution<float> x(0.f, kWidth);
  std::uniform_real_distribution<float> y(0.f, kHeight);
  std::vector<Placement> out;
  for (int i = 0; i < count; ++i) out.push_back({x(random), y(random), i % 16});
  return out;
}

void BM_SpritesThroughTheEngine(benchmark::State& state) {
  if (context() == nullptr) return state.SkipWithError("no EGL context");
  Director::resetForTests();
  Director& director = Director::getInstance();
  director.setFrameSize(kWidth, kHeight);
  director.setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::ExactFit);
  auto renderer = std::make_unique<GLRenderer>();
  // The plain pointer is taken before ownership moves to the director; it is needed for the
  // draw-call counter and must not be used after setRenderer(nullptr).
  GLRenderer* gl = renderer.get();
  director.setRenderer(std::move(renderer));
  Scene* scene = Scene::create();
  Texture2D* texture = atlas();
  for (const Placement& p : placements(int(state.range(0)))) {
    // Four frames to a row: frame 6 is column 2, row 1, so its rectangle starts at (32, 16).
    Sprite* sprite = Sprite::createWithTexture(
        texture, Rect(kSpriteSize * float(p.frame % 4), kSpriteSize * float(p.frame / 4), kSpriteSize, kSpriteSize));
    sprite->setPosition(p.x, p.y);
    scene->addChild(sprite);
  }
  director.runWithScene(scene);
  // One frame is drawn and finished before timing, which keeps the scene's start and first-use
  // work out of the measurement.
  director.mainLoop(1.f / 60.f);
  glFinish();
  for (auto _ : state) {
    director.mainLoop(1.f / 60.f);
    glFinish();
  }
  state.counters["draw_calls"] = gl->drawCallCount();
  Director::resetForTests();
  director.setRenderer(nullptr);
  TextureCache::destroyInstance();
}

void BM_FloorOneBufferOneDraw(benchmark::State& state) {
  if (context() == nullptr) return state.SkipWithError("no EGL context");
  const int count = int(state.range(0));
  Texture2D* texture = atlas();
  // Held for as long as the benchmark uses the plain pointer, and released before the cache is
  // destroyed.
  texture->retain();
  // The same quads, already in world space, with the same layout the renderer uses.
  std::vector<Quad> quads;
  for (const Placement& p : placements(count)) {
    // The same frame choice in texture coordinates, where a frame is 0.25 wide and high: frame 6
    // starts at u 0.5, v 0.25.
    const float u0 = float(p.frame % 4) / 4.f;
    const float v0 = float(p.frame / 4) / 4.f;
    const float h = kSpriteSize / 2.f;
    auto corner = [&](float dx, float dy, float u, float v) {
      QuadVertex q;
      q.x = p.x + dx;
      q.y = p.y + dy;
      q.u = u;
      q.v = v;
      return q;
    };
    // The order is lower left, lower right, upper left, upper right, as the index pattern in
    // QuadFloor expects; another order would break the two triangles. The lower corners take the
    // larger v, because the image's first row lies at v 0 while y grows upwards.
    quads.push_back({corner(-h, -h, u0, v0 + 0.25f), corner(h, -h, u0 + 0.25f, v0 + 0.25f), corner(-h, h, u0, v0),
                     corner(h, h, u0 + 0.25f, v0)});
  }
  const bench::QuadFloor floor(count, kWidth, kHeight);
  // Each draw ends in glFinish, so an iteration covers the GPU's work as well.
  for (auto _ : state) floor.draw(quads, *texture);
  texture->release();
  TextureCache::destroyInstance();
}

}  // namespace

BENCHMARK(BM_SpritesThroughTheEngine)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorOneBufferOneDraw)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

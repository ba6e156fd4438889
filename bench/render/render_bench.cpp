// N sprites from one atlas drawn per frame on the headless GL context, against the floor: a hand-written loop that
// uploads the same quads into one buffer and draws them with one call. Both wait for the GPU (glFinish).
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/render/egl_context.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"

namespace {

using namespace brio;

constexpr int kWidth = 1280;
constexpr int kHeight = 640;
constexpr float kSpriteSize = 16.f;

EglContext* context() {
  static EglContext* ctx = EglContext::create(kWidth, kHeight).release();
  return ctx;
}

// A 64 x 64 atlas of 16 frames of 16 x 16.
Texture2D* atlas() {
  std::vector<unsigned char> pixels(64 * 64 * 4);
  for (int i = 0; i < 64 * 64; ++i) {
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
  GLRenderer* gl = renderer.get();
  director.setRenderer(std::move(renderer));
  Scene* scene = Scene::create();
  Texture2D* texture = atlas();
  for (const Placement& p : placements(int(state.range(0)))) {
    Sprite* sprite = Sprite::createWithTexture(
        texture, Rect(kSpriteSize * float(p.frame % 4), kSpriteSize * float(p.frame / 4), kSpriteSize, kSpriteSize));
    sprite->setPosition(p.x, p.y);
    scene->addChild(sprite);
  }
  director.runWithScene(scene);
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

const char* kFloorFragment = R"(
precision mediump float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() { gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord); }
)";

void BM_FloorOneBufferOneDraw(benchmark::State& state) {
  if (context() == nullptr) return state.SkipWithError("no EGL context");
  const int count = int(state.range(0));
  Texture2D* texture = atlas();
  texture->retain();
  GLProgram* program = GLProgram::createWithByteArrays(GLProgram::kPositionTextureColorVert, kFloorFragment);
  program->retain();
  // The same quads, already in world space, with the same layout the renderer uses.
  std::vector<Quad> quads;
  for (const Placement& p : placements(count)) {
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
    quads.push_back({corner(-h, -h, u0, v0 + 0.25f), corner(h, -h, u0 + 0.25f, v0 + 0.25f), corner(-h, h, u0, v0),
                     corner(h, h, u0 + 0.25f, v0)});
  }
  std::vector<GLuint> indices;
  for (int q = 0; q < count; ++q) {
    const GLuint b = GLuint(q * 4);
    indices.insert(indices.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
  }
  GLuint buffers[2];
  glGenBuffers(2, buffers);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)), indices.data(), GL_STATIC_DRAW);
  const float projection[16] = {2.f / kWidth, 0, 0, 0, 0, 2.f / kHeight, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
  glViewport(0, 0, kWidth, kHeight);
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT);
    program->use();
    program->setBuiltinUniforms(projection);
    glBindTexture(GL_TEXTURE_2D, texture->getName());
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads.size() * sizeof(Quad)), quads.data(), GL_STREAM_DRAW);
    glEnableVertexAttribArray(GLProgram::kAttribPosition);
    glEnableVertexAttribArray(GLProgram::kAttribTexCoord);
    glEnableVertexAttribArray(GLProgram::kAttribColor);
    glVertexAttribPointer(GLProgram::kAttribPosition, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), nullptr);
    glVertexAttribPointer(GLProgram::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(QuadVertex),
                          reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
    glVertexAttribPointer(GLProgram::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                          reinterpret_cast<const void*>(offsetof(QuadVertex, u)));
    glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, nullptr);
    glFinish();
  }
  glDeleteBuffers(2, buffers);
  program->release();
  texture->release();
  TextureCache::destroyInstance();
}

}  // namespace

BENCHMARK(BM_SpritesThroughTheEngine)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorOneBufferOneDraw)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

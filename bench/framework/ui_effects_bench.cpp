// The battle's effect load, one frame at a time on the headless GL context (1280 x 640, glFinish each frame):
// 50 skeletons of 30 bones, every bone showing a region and animating, and 20 particle emitters of 200 particles.
//
//   BM_BattleLoad/0   the toolkit: SpineNode skeletons and ParticleNode emitters (made from a value map)
//   BM_BattleLoad/1   the same with every skeleton in a GhostSpine box, normal mode
//   BM_BattleLoad/2   the same with every GhostSpine in ghost mode (one render texture per skeleton)
//   BM_EngineNodes    the peer a developer would pick without the toolkit: the engine's own SkeletonNode and
//                     ParticleSystemQuad, set up the same way
//   BM_Floor          the same work by hand: each bone turned by a sine and its world transform made from its
//                     parent's, each particle moved under gravity and reborn when it dies, all 5,500 quads put
//                     into one buffer and drawn with one call
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "bench/quad_floor.h"
#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/core/scene.h"
#include "engine/render/egl_context.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/image.h"
#include "engine/render/particle_system_quad.h"
#include "engine/render/texture_cache.h"
#include "engine/skeleton/skeleton_node.h"
#include "framework/ui/GhostSpine.h"
#include "framework/ui/ParticleNode.h"
#include "framework/ui/SpineNode.h"

namespace {

using namespace brio;

constexpr int kWidth = 1280;
constexpr int kHeight = 640;
constexpr int kSkeletons = 50;
constexpr int kBones = 30;
constexpr int kEmitters = 20;
constexpr int kParticles = 200;
constexpr float kFrame = 1.f / 60.f;
constexpr float kPartSize = 12.f;

EglContext* context() {
  static EglContext* ctx = EglContext::create(kWidth, kHeight).release();
  return ctx;
}

// 30 bones in a binary tree under the root, each 10 points from its parent and turned 25 degrees one way or the
// other, each showing the 12 x 12 region "part"; "wave" turns every bone 15 degrees and back over a second.
std::string skeletonJson() {
  std::string bones = R"({"name": "b0"})";
  std::string slots;
  std::string skin;
  std::string timelines;
  for (int i = 0; i < kBones; ++i) {
    char text[256];
    if (i > 0) {
      std::snprintf(text, sizeof text, R"(, {"name": "b%d", "parent": "b%d", "x": 10, "rotation": %d})", i, (i - 1) / 2,
                    i % 2 != 0 ? 25 : -25);
      bones += text;
    }
    std::snprintf(text, sizeof text, R"(%s{"name": "s%d", "bone": "b%d", "attachment": "part"})", i > 0 ? ", " : "", i,
                  i);
    slots += text;
    std::snprintf(text, sizeof text, R"(%s"s%d": {"part": {"width": 12, "height": 12}})", i > 0 ? ", " : "", i);
    skin += text;
    std::snprintf(
        text, sizeof text,
        R"(%s"b%d": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 15}, {"time": 1, "angle": 0}]})",
        i > 0 ? ", " : "", i);
    timelines += text;
  }
  return R"({"skeleton": {"spine": "3.8.99"}, "bones": [)" + bones + R"(], "slots": [)" + slots +
         R"(], "skins": {"default": {)" + skin + R"(}}, "animations": {"wave": {"bones": {)" + timelines + "}}}}";
}

const char* kAtlas =
    "part.png\nsize: 16,16\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "part\n  rotate: false\n  xy: 0, 0\n  size: 16, 16\n  orig: 16, 16\n  offset: 0, 0\n  index: -1\n";

// The skeleton files "bench/hero.json", ".atlas" and the page, in a folder of the system's temp folder.
std::string writeSkeletonFiles() {
  const std::string folder = (std::filesystem::temp_directory_path() / "kri-bench-effects").string() + "/";
  FileUtils& files = FileUtils::getInstance();
  files.createDirectory(folder + "bench");
  files.writeStringToFile(skeletonJson(), folder + "bench/hero.json");
  files.writeStringToFile(kAtlas, folder + "bench/hero.atlas");
  std::vector<unsigned char> pixels(16 * 16 * 4, 255);
  Image page;
  page.initWithRawData(pixels.data(), pixels.size(), 16, 16, PixelFormat::RGBA8888, false);
  page.saveToFile(folder + "bench/part.png");
  return folder;
}

// The emitters' value map, as a layout gives it: 200 particles, two seconds each, 100 a second, the fire texture.
const char* kEmitterMap = R"({"24": "200", "29": "2", "57": "100", "5": "90", "6": "30", "43": "60", "44": "20",
  "22": "0", "23": "-30", "53": "16", "54": "4", "20": "-1", "10": "-1", "9": "770", "8": "1", "3": "1",
  "45": "255", "46": "40", "47": "120", "48": "255", "12": "0", "15": "255", "14": "60"})";

Vec2 skeletonPlace(int i) { return Vec2(64.f + 128.f * float(i % 10), 40.f + 128.f * float(i / 10)); }
Vec2 emitterPlace(int i) { return Vec2(32.f + 64.f * float(i), 560.f); }

// The director on a GLRenderer with an empty running scene; everything is undone when it goes.
class Stage {
 public:
  Stage() {
    Director::resetForTests();
    Director& director = Director::getInstance();
    director.setFrameSize(kWidth, kHeight);
    director.setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::ExactFit);
    director.setRenderer(std::make_unique<GLRenderer>());
    FileUtils::getInstance().setSearchPaths({writeSkeletonFiles()});
    m_scene = Scene::create();
    director.runWithScene(m_scene);
  }
  ~Stage() {
    Director::resetForTests();
    Director::getInstance().setRenderer(nullptr);
    ParticleNode::clearAllKeysTexture();
    TextureCache::destroyInstance();
  }
  Scene* scene() const { return m_scene; }
  // Two seconds of frames, so that every emitter is full.
  static void warmUp() {
    for (int i = 0; i < 120; ++i) Director::getInstance().mainLoop(kFrame);
    glFinish();
  }

 private:
  Scene* m_scene = nullptr;
};

void runFrames(benchmark::State& state) {
  Stage::warmUp();
  for (auto _ : state) {
    Director::getInstance().mainLoop(kFrame);
    glFinish();
  }
  const auto* gl = static_cast<GLRenderer*>(Director::getInstance().getRenderer());
  state.counters["draw_calls"] = double(gl->drawCallCount());
}

void addToolkitEmitters(Scene* scene) {
  rapidjson::Document doc;
  doc.Parse(kEmitterMap);
  for (int i = 0; i < kEmitters; ++i) {
    ParticleNode* emitter = ParticleNode::create(VerinValueMap(doc));
    emitter->setPosition(emitterPlace(i));
    scene->addChild(emitter);
  }
}

void BM_BattleLoad(benchmark::State& state) {
  if (context() == nullptr) return state.SkipWithError("no EGL context");
  const Stage stage;
  const int kind = int(state.range(0));
  for (int i = 0; i < kSkeletons; ++i) {
    Node* node = nullptr;
    if (kind == 0) {
      SpineNode* skeleton = SpineNode::create("bench/hero", 1.f);
      skeleton->setAnimation(0, "wave", true);
      node = skeleton;
    } else {
      GhostSpine* box = GhostSpine::create("bench/hero", Size(128, 128), Vec2(0.5f, 0.5f), kind == 2);
      box->setAnimation(0, "wave", true);
      node = box;
    }
    node->setPosition(skeletonPlace(i));
    stage.scene()->addChild(node);
  }
  addToolkitEmitters(stage.scene());
  runFrames(state);
}

void BM_EngineNodes(benchmark::State& state) {
  if (context() == nullptr) return state.SkipWithError("no EGL context");
  const Stage stage;
  for (int i = 0; i < kSkeletons; ++i) {
    SkeletonNode* skeleton = SkeletonNode::createWithFile("bench/hero", 1.f);
    skeleton->setAnimation(0, "wave", true);
    skeleton->setPosition(skeletonPlace(i));
    stage.scene()->addChild(skeleton);
  }
  for (int i = 0; i < kEmitters; ++i) {
    ParticleSystemQuad* emitter = ParticleSystemQuad::createWithTotalParticles(kParticles);
    emitter->setLife(2.f);
    emitter->setEmissionRate(100.f);
    emitter->setAngle(90.f);
    emitter->setAngleVar(30.f);
    emitter->setSpeed(60.f);
    emitter->setSpeedVar(20.f);
    emitter->setGravity(Vec2(0.f, -30.f));
    emitter->setStartSize(16.f);
    emitter->setStartSizeVar(4.f);
    emitter->setEndSize(ParticleSystem::kStartSizeEqualToEndSize);
    emitter->setBlendFunc(BlendFunc{GL_SRC_ALPHA, GL_ONE});
    emitter->setTexture(ParticleNode::getFireTexture());
    emitter->setPosition(emitterPlace(i));
    stage.scene()->addChild(emitter);
  }
  runFrames(state);
}

// --- The floor ----------------------------------------------------------------------------------------------------

struct Affine {
  float a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;
  Affine then(const Affine& local) const {
    return {a * local.a + b * local.c, a * local.b + b * local.d,     c * local.a + d * local.c,
            c * local.b + d * local.d, a * local.x + b * local.y + x, c * local.x + d * local.y + y};
  }
};

struct FloorParticle {
  float x, y, vx, vy, life;
};

Quad quadAt(const Affine& m, float half, const Color4B& colour) {
  const auto corner = [&](float px, float py, float u, float v) {
    QuadVertex q;
    q.x = m.a * px + m.b * py + m.x;
    q.y = m.c * px + m.d * py + m.y;
    q.color = colour;
    q.u = u;
    q.v = v;
    return q;
  };
  return {corner(-half, -half, 0, 1), corner(half, -half, 1, 1), corner(-half, half, 0, 0), corner(half, half, 1, 0)};
}

void poseSkeletons(float time, std::vector<Quad>& quads) {
  const float pi = 3.14159265f;
  std::vector<Affine> world(kBones);
  for (int s = 0; s < kSkeletons; ++s) {
    const Vec2 place = skeletonPlace(s);
    for (int i = 0; i < kBones; ++i) {
      const float degrees = (i == 0 ? 0.f : (i % 2 != 0 ? 25.f : -25.f)) + 15.f * std::sin(time * pi);
      const float r = degrees * pi / 180.f;
      const Affine local{std::cos(r),           -std::sin(r), std::sin(r), std::cos(r), i == 0 ? place.x : 10.f,
                         i == 0 ? place.y : 0.f};
      world[i] = i == 0 ? local : world[(i - 1) / 2].then(local);
      quads.push_back(quadAt(world[i], kPartSize / 2.f, Color4B(255, 255, 255, 255)));
    }
  }
}

void moveParticles(std::vector<FloorParticle>& particles, std::mt19937& random, std::vector<Quad>& quads) {
  std::uniform_real_distribution<float> spread(-1.f, 1.f);
  for (std::size_t i = 0; i < particles.size(); ++i) {
    FloorParticle& p = particles[i];
    p.life -= kFrame;
    if (p.life <= 0.f) {
      const Vec2 place = emitterPlace(int(i) / kParticles);
      const float angle = (90.f + 30.f * spread(random)) * 3.14159265f / 180.f;
      const float speed = 60.f + 20.f * spread(random);
      p = {place.x, place.y, std::cos(angle) * speed, std::sin(angle) * speed, 2.f};
    }
    p.vy -= 30.f * kFrame;
    p.x += p.vx * kFrame;
    p.y += p.vy * kFrame;
    quads.push_back(quadAt(Affine{1, 0, 0, 1, p.x, p.y}, 8.f, Color4B(255, 120, 40, uint8_t(p.life * 127.f))));
  }
}

void BM_Floor(benchmark::State& state) {
  if (context() == nullptr) return state.SkipWithError("no EGL context");
  const Stage stage;
  Texture2D* texture = ParticleNode::getFireTexture();
  std::vector<FloorParticle> particles(kEmitters * kParticles, FloorParticle{0, 0, 0, 0, 0});
  std::mt19937 random(42);
  std::vector<Quad> quads;
  const bench::QuadFloor floor(kSkeletons * kBones + kEmitters * kParticles, kWidth, kHeight);
  float time = 0.f;
  for (auto _ : state) {
    time += kFrame;
    quads.clear();
    poseSkeletons(time, quads);
    moveParticles(particles, random, quads);
    floor.draw(quads, *texture);
  }
}

}  // namespace

BENCHMARK(BM_BattleLoad)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineNodes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

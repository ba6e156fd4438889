// Building a 300-node layout (windows of labels, buttons, nine-slice buttons, sprites, number atlases and bars,
// written by the authoring tool) on the null renderer:
//
//   BM_LayerFromCodedFile   read, decode and parse the coded layer file, then build the layer node
//   BM_NodeFromGroup        build the same tree from the layer group, whose document is parsed once
//
// Measured on the development machine (RelWithDebInfo, one core): 3.9 ms a build from the coded file, 2.4 ms from
// the group (300 node maps, 510 nodes with the widgets' own inner nodes).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "editor/layout/layout.h"
#include "engine/core/autorelease_pool.h"
#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/renderer.h"
#include "engine/render/image.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"
#include "layout_source.h"

namespace {

constexpr int kWindows = 30;  // 10 nodes each

// One window: a root, a title, a nine-slice button with a title, a plain button, two sprites, a number atlas, a
// bar, a badge button and its badge.
std::string windowLines(int i) {
  const std::string n = std::to_string(i);
  return "Node w_window_" + n + " X=640 Y=320 SW=600 SH=400\n" + "  VerinLabel al_title_" + n + " Y=160 ET=\"Window " +
         n + "\" EFS=28\n" + "  StretchButton bt_ok_" + n + " Y=-150 SW=160 SH=60 FN=frame ET=OK B_SMSC=1\n" +
         "  SpriteButton bt_close_" + n + " X=280 Y=180 FN=frame\n" + "  Sprite Sprite_icon_" + n +
         " X=-200 FN=frame SW=16 SH=16\n" + "  Sprite Sprite_glow_" + n + " X=200 FN=frame SW=16 SH=16 U_Ble=3\n" +
         "  NumberAtlas n_gold_" + n + " Y=40 FN=num_0.png ET=12345\n" + "  VerinLoadingBar l_bar_" + n +
         " Y=-60 FN=frame SW=16 SH=16\n" + "  SpriteButtonRedPoint bt_shop_" + n + " X=-280 Y=180 FN=frame\n" +
         "    Sprite red_point FN=frame SW=16 SH=16\n";
}

class LayoutBench {
 public:
  LayoutBench() {
    brio::setLogLevel(brio::LogLevel::Error);
    m_root = std::filesystem::temp_directory_path() / ("kri-layout-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_root / "res/editor");
    std::filesystem::create_directories(m_root / "fonts");
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", m_root / "fonts/cfont_l.ttf");
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", m_root / "fonts/cfont_b.ttf");
    brio::FileUtils& files = brio::FileUtils::getInstance();
    files.setDefaultResourceRootPath(m_root.string() + "/");
    files.setWritablePath(m_root.string() + "/");
    brio::Director::getInstance().setRenderer(nullptr);
    addFrames();
    std::string source = "layer bench\n";
    for (int i = 0; i < kWindows; ++i) source += windowLines(i);
    std::string error;
    if (!layout_source::writeLayoutFile(source, layout_source::Kind::Layer, m_root.string() + "/res/editor/bench.aet",
                                        error)) {
      std::fprintf(stderr, "bench layout: %s\n", error.c_str());
    }
    m_group.addLayer("bench");
  }
  ~LayoutBench() {
    m_group.clear();
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
  }

  EditorJsonMapGroup& group() { return m_group; }

 private:
  static void addFrames() {
    brio::Image image;
    const std::vector<unsigned char> white(16 * 16 * 4, 255);
    image.initWithRawData(white.data(), white.size(), 16, 16, brio::PixelFormat::RGBA8888, false);
    brio::Texture2D* texture = brio::TextureCache::getInstance().addImage(image, "bench:frame");
    auto& frames = brio::SpriteFrameCache::getInstance();
    frames.addSpriteFrame(brio::SpriteFrame::createWithTexture(texture, brio::Rect(0, 0, 16, 16)), "frame");
    for (char c = '0'; c <= '9'; ++c) {
      frames.addSpriteFrame(brio::SpriteFrame::createWithTexture(texture, brio::Rect(0, 0, 8, 12)),
                            std::string("num_") + c + ".png");
    }
  }

  std::filesystem::path m_root;
  EditorJsonMapGroup m_group;
};

LayoutBench& bench() {
  static LayoutBench instance;
  return instance;
}

int countNodes(const brio::Node* node) {
  int count = 1;
  for (const brio::Node* child : node->getChildren()) count += countNodes(child);
  return count;
}

void BM_LayerFromCodedFile(benchmark::State& state) {
  bench();
  int nodes = 0;
  for (auto _ : state) {
    brio::Node* layer = EditorNodeSetting::createLayerFromJsonFile("bench");
    nodes = layer != nullptr ? countNodes(layer) - 1 : 0;
    brio::AutoreleasePool::current().clear();
  }
  state.counters["node_maps"] = kWindows * 10;
  state.counters["nodes"] = nodes;  // with the widgets' own inner nodes (title labels, bar sprites)
}
BENCHMARK(BM_LayerFromCodedFile)->Unit(benchmark::kMillisecond);

void BM_NodeFromGroup(benchmark::State& state) {
  EditorJsonMapGroup& group = bench().group();
  int nodes = 0;
  for (auto _ : state) {
    for (int i = 0; i < kWindows; ++i) {
      brio::Node* window = group.createNode("w_window_" + std::to_string(i), true, true);
      nodes += window != nullptr ? countNodes(window) : 0;
    }
    brio::AutoreleasePool::current().clear();
  }
  state.counters["node_maps"] = kWindows * 10;
  state.counters["nodes"] = benchmark::Counter(nodes, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NodeFromGroup)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

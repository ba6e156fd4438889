// A list of 10,000 equal cells (300 x 64 points, each with one coloured sprite) scrolled one screen (640 points) a
// frame, on the director's null renderer: the cost of the list's own work per frame.
//
//   BM_RecycledList  the toolkit: a ScrollInnerContainerRecycled in a 300 x 640 ScrollContainer; every frame
//                    recycles the cells that left the view and refills the arriving indices from the stack
//   BM_Floor         the same view holding exactly the visible cells (11: ten rows and the one touching the view's
//                    edge) in its grid holder, each frame moved by hand to the next screen's indices and refilled
//                    with the same callback: what any list must do, without finding, recycling or reusing cells
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/director.h"
#include "engine/core/renderer.h"
#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "framework/ui/ScrollContainer.h"
#include "framework/ui/ScrollContainerCell.h"
#include "framework/ui/ScrollInnerContainerNormal.h"
#include "framework/ui/ScrollInnerContainerRecycled.h"

namespace {

using namespace brio;

constexpr int kCells = 10000;
constexpr float kCellWidth = 300.f;
constexpr float kCellHeight = 64.f;
constexpr float kViewHeight = 640.f;
constexpr int kVisibleCells = 11;
constexpr float kFrame = 1.f / 60.f;
constexpr float kListHeight = kCells * kCellHeight;

// The director on the null renderer with an empty running scene; undone when it goes.
class Stage {
 public:
  Stage() {
    Director::resetForTests();
    Director::getInstance().setRenderer(nullptr);
    m_scene = Scene::create();
    Director::getInstance().runWithScene(m_scene);
    Director::getInstance().mainLoop(0.f);
  }
  ~Stage() { Director::resetForTests(); }
  Scene* scene() const { return m_scene; }

 private:
  Scene* m_scene = nullptr;
};

// The content of index: the sprite's colour.
void setCell(int index, ScrollContainerCell* cell) {
  auto* sprite = static_cast<Sprite*>(cell->getChildByTag(1));
  sprite->setColor(Color3B(uint8_t(index), uint8_t(index >> 8), 128));
  cell->setTag(index);
}

// A new cell's content: one sprite covering it.
void initCell(int index, ScrollContainerCell* cell) {
  Sprite* sprite = Sprite::create();
  sprite->setTextureRect(Rect(0.f, 0.f, kCellWidth, kCellHeight));
  sprite->setAnchorPoint(Vec2());
  cell->addChild(sprite, 0, 1);
  setCell(index, cell);
}

void BM_RecycledList(benchmark::State& state) {
  const Stage stage;
  auto* list = ScrollInnerContainerRecycled::create(initCell, setCell, Size(kCellWidth, kCellHeight), nullptr);
  ScrollContainer* scroll = ScrollContainer::create(Size(kCellWidth, kViewHeight), Size(), list);
  stage.scene()->addChild(scroll);
  scroll->setDirection(ScrollContainer::Direction::Vertical);
  list->setCellsCount(kCells, true);
  scroll->scrollToShowTopSide(0.f);
  for (auto _ : state) {
    if (list->getPositionY() >= 0.f) {
      scroll->scrollToShowTopSide(0.f);
    } else {
      scroll->scrollByDifferPos(Vec2(0.f, kViewHeight), 0.f, false);
    }
    Director::getInstance().mainLoop(kFrame);
  }
  state.counters["live_cells"] = double(list->getUsedCells().size());
  state.counters["made_cells"] = double(list->getUsedCells().size() + list->getRecycledCells().size());
}

void BM_Floor(benchmark::State& state) {
  const Stage stage;
  ScrollContainer* scroll = ScrollContainer::create(Size(kCellWidth, kViewHeight), Size(kCellWidth, kListHeight),
                                                    nullptr);
  stage.scene()->addChild(scroll);
  auto* holder = static_cast<ScrollInnerContainerNormal*>(scroll->getInnerContainer());
  std::vector<ScrollContainerCell*> cells;
  for (int i = 0; i < kVisibleCells; ++i) {
    ScrollContainerCell* cell = ScrollContainerCell::create();
    initCell(i, cell);
    holder->pushBackCell(cell, false, 0.f);
    cells.push_back(cell);
  }
  int firstIndex = 0;
  for (auto _ : state) {
    firstIndex = firstIndex + 10 >= kCells ? 0 : firstIndex + 10;
    holder->setPositionY(kViewHeight - kListHeight + float(firstIndex) * kCellHeight);
    for (int i = 0; i < kVisibleCells; ++i) {
      const int index = firstIndex + i;
      cells[size_t(i)]->setVisible(index < kCells);
      if (index >= kCells) continue;
      cells[size_t(i)]->setPosition(Vec2(0.f, kListHeight - float(index + 1) * kCellHeight));
      cells[size_t(i)]->setContentSize(Size(kCellWidth, kCellHeight));
      setCell(index, cells[size_t(i)]);
    }
    Director::getInstance().mainLoop(kFrame);
  }
}

BENCHMARK(BM_RecycledList);
BENCHMARK(BM_Floor);

}  // namespace

BENCHMARK_MAIN();

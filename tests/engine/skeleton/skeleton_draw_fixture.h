// Screenshot fixture of skeleton files written by the tests: the render fixture (128 x 96 pbuffer, one point a pixel)
// with a temporary folder for "<name>.json", "<name>.atlas" and the page images.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/render/render_fixture.h"
#include "engine/skeleton/skeleton_node.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace brio::test {

// One page "<page>" of the given size and nearest filtering (colours do not bleed across region edges), and the
// regions of `regions`, each "name x y w h" on one line.
inline std::string nearestAtlas(const std::string& page, int width, int height, const std::string& regions,
                                bool premultiplied = false) {
  std::string atlas = "\n" + page + "\nsize: " + std::to_string(width) + "," + std::to_string(height) +
                      "\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n";
  if (premultiplied) atlas += "pma: true\n";
  size_t start = 0;
  while (start < regions.size()) {
    const size_t end = std::min(regions.find('\n', start), regions.size());
    char name[64] = {};
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(regions.substr(start, end - start).c_str(), "%63s %d %d %d %d", name, &x, &y, &w, &h) == 5) {
      atlas += std::string(name) + "\n  rotate: false\n  xy: " + std::to_string(x) + ", " + std::to_string(y) +
               "\n  size: " + std::to_string(w) + ", " + std::to_string(h) + "\n";
    }
    start = end + 1;
  }
  return atlas;
}

class SkeletonDrawTest : public RenderTest {
 protected:
  // Writes the files of skeleton `name` and shows it at `position` of the scene; null (with a test failure) when
  // it does not load.
  SkeletonNode* show(const std::string& name, const std::string& json, const std::string& atlas,
                     const std::string& pageFile, const std::string& pageBytes, const Vec2& position) {
    m_dir.write(name + ".json", json);
    m_dir.write(name + ".atlas", atlas);
    m_dir.write(pageFile, pageBytes);
    SkeletonNode* node = SkeletonNode::createWithFile(m_dir.file(name));
    EXPECT_NE(node, nullptr) << name;
    if (node == nullptr) return nullptr;
    node->setPosition(position);
    m_scene->addChild(node);
    return node;
  }
  // The PNG bytes of an image, for a page file.
  std::string pngBytes(const Image& image) {
    const std::string path = m_dir.file("picture.png");
    EXPECT_TRUE(image.saveToFile(path));
    return kri_test::readFile(path);
  }

  kri_test::TempDir m_dir{"kri-skeleton-draw"};
};

}  // namespace brio::test

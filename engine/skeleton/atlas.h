// Text texture atlas: pages (one image each) holding named rectangular regions.
//
// The format is line based. A page starts with its image name line, followed by "key: value, value" lines
// (size, format, filter, repeat, pma). Each region then has a name line and its own key lines: rotate, xy, size,
// orig, offset, index (and the compact forms bounds and offsets). A blank line ends a page; the next name line
// starts a new page. Unknown keys are ignored.
//
// Pixel coordinates in the atlas have y growing downwards from the page's top-left corner, except the whitespace
// offset, which is measured from the bottom-left corner of the original image (y up). A rotated region is stored
// in the page turned 90 degrees counter-clockwise; its size is the size before that turn.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace brio {

enum class AtlasFilter { Nearest, Linear, MipMap };

struct AtlasPage {
  std::string name;  // image file name, relative to the atlas file's folder
  int width = 0;     // pixels; 0 when the file does not say
  int height = 0;
  std::string format;  // e.g. "RGBA8888"; informational
  AtlasFilter minFilter = AtlasFilter::Linear;
  AtlasFilter magFilter = AtlasFilter::Linear;
  bool repeatX = false;
  bool repeatY = false;
  bool premultipliedAlpha = false;
};

struct AtlasRegion {
  std::string name;
  int page = 0;  // index into Atlas::pages()
  int x = 0;     // top-left corner in the page, pixels, y down
  int y = 0;
  int width = 0;  // packed size before the rotation
  int height = 0;
  bool rotated = false;
  int originalWidth = 0;  // size before whitespace was stripped
  int originalHeight = 0;
  int offsetX = 0;  // stripped whitespace left of / below the packed part
  int offsetY = 0;
  int index = -1;  // frame number of an image sequence, -1 for none
};

// A parsed atlas; immutable after parse(). Safe to share between skeletons and threads for reading.
class Atlas {
 public:
  // Parses atlas text. Returns null and sets *error (when given) to a message naming the line on malformed text.
  static std::unique_ptr<Atlas> parse(const std::string& text, std::string* error = nullptr);

  const std::vector<AtlasPage>& pages() const { return m_pages; }
  const std::vector<AtlasRegion>& regions() const { return m_regions; }
  // First region of that name in file order; null when there is none. Valid for the atlas' life.
  const AtlasRegion* findRegion(const std::string& name) const;

 private:
  class Reader;
  std::vector<AtlasPage> m_pages;
  std::vector<AtlasRegion> m_regions;
};

}  // namespace brio

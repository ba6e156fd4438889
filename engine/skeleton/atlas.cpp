/*
 * Turns atlas text into pages and regions in one pass, and looks regions up by name. Each trimmed
 * line is blank, a name or a "key: values" property, and its meaning depends on state left by the
 * lines before it: whether a page name is due and whether a region is open. An open region is
 * built up in a scratch copy and joins the atlas when the next name, a blank line or the end of
 * the text closes it. The first failure stops the reading, and the caller gets null instead of a
 * partly filled atlas.
 */
#include "engine/skeleton/atlas.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace brio {

namespace {

std::string trim(const std::string& s) {
  const char* spaces = " \t\r\n";
  const size_t begin = s.find_first_not_of(spaces);
  if (begin == std::string::npos) return std::string();
  const size_t end = s.find_last_not_of(spaces);
  return s.substr(begin, end - begin + 1);
}

// The result has at least one element, since the text after the last comma is pushed even when
// empty; the key readers rely on this when they take values[0] without a size check. "a, ,b" gives
// three values, the middle one empty.
std::vector<std::string> splitValues(const std::string& s) {
  std::vector<std::string> values;
  size_t start = 0;
  while (true) {
    const size_t comma = s.find(',', start);
    values.push_back(trim(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return values;
}

// The whole string must be a decimal number: "12px" leaves `end` at the "p" and fails, and *out
// keeps its old value on failure. The limit of 1000000000 either way also keeps a sum such as x +
// width within a 32-bit int.
bool parseInt(const std::string& s, int* out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < -1000000000L || v > 1000000000L) return false;
  *out = static_cast<int>(v);
  return true;
}

bool parseFilter(const std::string& s, AtlasFilter* out) {
  if (s == "Nearest") {
    *out = AtlasFilter::Nearest;
  } else if (s == "Linear") {
    *out = AtlasFilter::Linear;
  } else if (s.compare(0, 6, "MipMap") == 0) {
    *out = AtlasFilter::MipMap;
  } else {
    return false;
  }
  return true;
}

}  // namespace

// Line-by-line reader; keeps the current page and region while it walks the text.
class Atlas::Reader {
 public:
  explicit Reader(Atlas& atlas) : m_atlas(atlas) {}

  bool read(const std::string& text, std::string* error) {
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
      ++m_lineNumber;
      const std::string line = trim(raw);
      if (!readLine(line)) {
        if (error) *error = "atlas line " + std::to_string(m_lineNumber) + ": " + m_message;
        return false;
      }
    }
    // Text that ends right after a region's keys has no later name or blank line to close that
    // region.
    finishRegion();
    if (m_atlas.m_pages.empty()) {
      if (error) *error = "atlas has no page";
      return false;
    }
    return true;
  }

 private:
  bool fail(const std::string& message) {
    m_message = message;
    return false;
  }

  bool readLine(const std::string& line) {
    if (line.empty()) {
      finishRegion();
      m_expectPage = true;
      return true;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos) return readName(line);
    const std::string key = trim(line.substr(0, colon));
    const std::vector<std::string> values = splitValues(line.substr(colon + 1));
    if (m_atlas.m_pages.empty()) return fail("property \"" + key + "\" before any page name");
    return m_inRegion ? readRegionKey(key, values) : readPageKey(key, values);
  }

  bool readName(const std::string& name) {
    finishRegion();
    if (m_expectPage) {
      AtlasPage page;
      page.name = name;
      m_atlas.m_pages.push_back(page);
      m_expectPage = false;
      m_inRegion = false;
      return true;
    }
    m_region = AtlasRegion();
    m_region.name = name;
    // At least 0 here: m_expectPage starts true and is cleared only once a page has been pushed,
    // so a region name can't come before the first page.
    m_region.page = static_cast<int>(m_atlas.m_pages.size()) - 1;
    m_inRegion = true;
    m_hasOrig = false;
    return true;
  }

  bool ints(const std::vector<std::string>& values, size_t count, int* out) {
    if (values.size() != count) return fail("expected " + std::to_string(count) + " numbers");
    for (size_t i = 0; i < count; ++i) {
      if (!parseInt(values[i], &out[i])) return fail("\"" + values[i] + "\" is not a whole number");
    }
    return true;
  }

  bool readPageKey(const std::string& key, const std::vector<std::string>& values) {
    AtlasPage& page = m_atlas.m_pages.back();
    if (key == "size") {
      int v[2];
      if (!ints(values, 2, v)) return false;
      if (v[0] < 0 || v[1] < 0) return fail("negative page size");
      page.width = v[0];
      page.height = v[1];
    } else if (key == "format") {
      page.format = values[0];
    } else if (key == "filter") {
      if (values.size() != 2 || !parseFilter(values[0], &page.minFilter) || !parseFilter(values[1], &page.magFilter)) {
        return fail("bad filter");
      }
    } else if (key == "repeat") {
      const std::string& r = values[0];
      if (r != "none" && r != "x" && r != "y" && r != "xy") return fail("bad repeat \"" + r + "\"");
      // "none" holds neither letter, so these two searches cover all four accepted words.
      page.repeatX = r.find('x') != std::string::npos;
      page.repeatY = r.find('y') != std::string::npos;
    } else if (key == "pma") {
      page.premultipliedAlpha = values[0] == "true";
    }
    return true;
  }

  // Takes "true", "false" or a number; "270" parses but is refused, because the region keeps its
  // rotation as a single flag.
  bool readRotate(const std::string& value) {
    int degrees = 0;
    if (value == "true") {
      degrees = 90;
    } else if (value != "false" && !parseInt(value, &degrees)) {
      return fail("bad rotate \"" + value + "\"");
    }
    if (degrees != 0 && degrees != 90) return fail("unsupported rotation " + value);
    m_region.rotated = degrees == 90;
    return true;
  }

  bool readRegionKey(const std::string& key, const std::vector<std::string>& values) {
    int v[4];
    if (key == "rotate") return readRotate(values[0]);
    if (key == "xy") {
      if (!ints(values, 2, v)) return false;
      m_region.x = v[0];
      m_region.y = v[1];
    } else if (key == "size") {
      if (!ints(values, 2, v)) return false;
      m_region.width = v[0];
      m_region.height = v[1];
    } else if (key == "bounds") {
      if (!ints(values, 4, v)) return false;
      m_region.x = v[0];
      m_region.y = v[1];
      m_region.width = v[2];
      m_region.height = v[3];
    } else if (key == "orig") {
      if (!ints(values, 2, v)) return false;
      m_region.originalWidth = v[0];
      m_region.originalHeight = v[1];
      m_hasOrig = true;
    } else if (key == "offset") {
      if (!ints(values, 2, v)) return false;
      m_region.offsetX = v[0];
      m_region.offsetY = v[1];
    } else if (key == "offsets") {
      if (!ints(values, 4, v)) return false;
      m_region.offsetX = v[0];
      m_region.offsetY = v[1];
      m_region.originalWidth = v[2];
      m_region.originalHeight = v[3];
      m_hasOrig = true;
    } else if (key == "index") {
      if (!ints(values, 1, v)) return false;
      m_region.index = v[0];
    }
    // Checked after each size or position key rather than once at the end, so the error names the
    // line that brought the negative value. Offsets may be negative.
    if (m_region.width < 0 || m_region.height < 0 || m_region.originalWidth < 0 || m_region.originalHeight < 0) {
      return fail("negative region size");
    }
    return true;
  }

  // Does nothing when no region is open, so callers need no check. The original size gets its
  // default here and not at the size key because orig may come on a later line: a 30 x 20 region
  // with neither orig nor offsets ends up with 30 x 20.
  void finishRegion() {
    if (!m_inRegion) return;
    if (!m_hasOrig) {
      m_region.originalWidth = m_region.width;
      m_region.originalHeight = m_region.height;
    }
    m_atlas.m_regions.push_back(m_region);
    m_inRegion = false;
  }

  Atlas& m_atlas;
  AtlasRegion m_region;
  bool m_inRegion = false;
  bool m_hasOrig = false;
  bool m_expectPage = true;
  int m_lineNumber = 0;
  std::string m_message;
};

std::unique_ptr<Atlas> Atlas::parse(const std::string& text, std::string* error) {
  std::unique_ptr<Atlas> atlas(new Atlas());
  Reader reader(*atlas);
  if (!reader.read(text, error)) return nullptr;
  return atlas;
}

// A linear scan. The pointer aims into m_regions, which stays unchanged once parse() has returned.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
  for (const AtlasRegion& region : m_regions) {
    if (region.name == name) return &region;
  }
  return nullptr;
}

}  // namespace brio

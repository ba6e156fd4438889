#include "main/data/UserInfo.h"

#include <string>

namespace {

// The layer name formats and the numbers each takes, in loading order.
struct LayerRange {
  const char* prefix;
  int first;
  int last;
};
constexpr LayerRange kLayerRanges[] = {
    {"set_", 1, 4}, {"verin_", 5, 9}, {"quorel_", 10, 19}, {"bexta_", 20, 29}, {"dravone_", 30, 34},
};

}  // namespace

UserInfo* UserInfo::getInstance() {
  static UserInfo* instance = new UserInfo();  // process lifetime
  return instance;
}

void UserInfo::reloadEditorJsonMapGroup() {
  m_group.clear();
  for (const LayerRange& range : kLayerRanges) {
    for (int n = range.first; n <= range.last; ++n) m_group.addLayer(range.prefix + std::to_string(n));
  }
}

/*
 * Creates the single player-data object on first use, passes its values to an installed hook and
 * rebuilds the layout layer group on request. Hook and object may come in either order: whichever
 * is second triggers the call.
 */
#include "main/data/UserInfo.h"

#include <string>

#include "framework/save/DataCoder.h"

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

UserInfo* g_instance = nullptr;  // engine thread

}  // namespace

UserInfo::UserInfo() : m_coder(DataCoder::getInstance()) {
  m_coder->loadValue(kKeyWatchedOpenStory, &m_watchedOpenStory);
  m_values.init();
}

UserInfo* UserInfo::getInstance() {
  if (g_instance == nullptr) {
    g_instance = new UserInfo();  // process lifetime
    // The pointer is already set here, so a hook that calls getInstance gets this object instead
    // of making a second one.
    if (handOff()) handOff()(&g_instance->m_values);
  }
  return g_instance;
}

UserInfo::ValuesHandOff& UserInfo::handOff() {
  // A local static is built on first use, so a hook can be installed at any point of start-up.
  static ValuesHandOff installed;
  return installed;
}

void UserInfo::setValuesHandOff(ValuesHandOff hook) {
  handOff() = std::move(hook);
  if (g_instance != nullptr && handOff()) handOff()(&g_instance->m_values);
}

void UserInfo::reloadEditorJsonMapGroup() {
  m_group.clear();
  for (const LayerRange& range : kLayerRanges) {
    // Both ends are included.
    for (int n = range.first; n <= range.last; ++n) m_group.addLayer(range.prefix + std::to_string(n));
  }
}

void UserInfo::breakWatchedOpenStory() {
  m_watchedOpenStory = true;
  m_coder->saveValue(kKeyWatchedOpenStory, true);
}

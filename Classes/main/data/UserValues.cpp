/*
 * Holds the player's numbers, maps and flags in memory, writes them to the save store and
 * announces changes to listeners. init must run first, because it supplies the coder and the
 * holders' save keys; reloadAllUserValues then fills the fields. A typical announcing setter
 * changes memory, saves, then dispatches, so a listener that reads back finds the new value.
 * Currencies are stored as DataIO records, EncodeNum holders save under their own key, and plain
 * ints and maps go through the coder directly.
 */
#include "main/data/UserValues.h"

#include "engine/core/director.h"
#include "engine/core/event.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/log.h"
#include "framework/save/DataCoder.h"
#include "framework/save/DataIO.h"
#include "framework/save/UserFileKeyStatus.h"
#include "framework/util/GameUtils.h"

namespace {

constexpr const char* kTag = "UserValues";

// Looks up with find, not operator[], so asking for a missing key adds no entry that a later save
// would write. For the int maps here the fallback is 0.
template <typename Map, typename Key>
typename Map::mapped_type valueOr0(const Map& map, const Key& key) {
  const auto found = map.find(key);
  return found == map.end() ? typename Map::mapped_type() : found->second;
}

}  // namespace

void UserValues::init() {
  m_coder = DataCoder::getInstance();
  m_mainPlayStep = 0;
  // m_lastTheme and m_lastWave are left out on purpose of this table: they have no save key and
  // are derived from the theme and wave on loading.
  const std::pair<EncodeNum*, const char*> holders[] = {
      {&m_stage, kKeyStage},
      {&m_theme, kKeyTheme},
      {&m_wave, kKeyWave},
      {&m_rechargeCount, kKeyRechargeCount},
      {&m_watchVideoCount, kKeyWatchVideoCount},
      {&m_killEnemiesCount, kKeyKillEnemiesCount},
      {&m_lastOfflineStartTime, kKeyLastOfflineStartTime},
      {&m_skillButtonBits, kKeySkillButtonBits},
      {&m_rightButtonBits, kKeyRightButtonBits},
      {&m_shopButtonBits, kKeyShopButtonBits},
      {&m_notFirstCapture, kKeyNotFirstCapture},
      {&m_propsUnlockGuide, kKeyPropsUnlockGuide},
      {&m_notFirstMix, kKeyNotFirstMix},
      {&m_soundMuted, kKeySoundMuted},
      {&m_musicMuted, kKeyMusicMuted},
  };
  for (const auto& holder : holders) holder.first->setDefaultKey(holder.second);
  // Has to follow the getInstance call above, since the package receives the coder pointer itself.
  m_package.init(this, m_coder);
}

void UserValues::reloadAllUserValues() {
  _loadCurrency(kKeyGolds, m_golds);
  _loadCurrency(kKeyDiamonds, m_diamonds);
  // Memory now matches the store, so updateGoldToSave has nothing to write until the next gain
  // without a save.
  m_goldUnsaved = false;
  m_killPhyleCalls = 0;
  m_coder->loadValue(kKeyMainPlayStep, &m_mainPlayStep);
  _loadHolderAtLeastOne(m_stage);
  _loadHolderAtLeastOne(m_theme);
  // The previous theme is not stored, so it starts equal to the current one: a loaded theme 4
  // gives 4 for both. This must come after the theme is loaded and raised to at least 1. The wave
  // below works the same way.
  m_lastTheme.set(m_theme.get());
  _loadHolderAtLeastOne(m_wave);
  m_lastWave.set(m_wave.get());
  m_package.reloadAllSavedData();
  _loadCountsAndFlags();
  _loadMaps();
}

void UserValues::_loadCountsAndFlags() {
  for (EncodeNum* holder : {&m_lastOfflineStartTime, &m_rechargeCount, &m_watchVideoCount, &m_killEnemiesCount}) {
    holder->load();
  }
  m_coder->loadMap(kKeyKillPhyles, m_killPhyles);
  m_coder->loadMap(kKeyShopTreasureBuyCounts, m_shopTreasureBuyCounts);
  for (EncodeNum* holder : {&m_skillButtonBits, &m_rightButtonBits, &m_shopButtonBits, &m_notFirstCapture,
                            &m_propsUnlockGuide, &m_notFirstMix, &m_soundMuted, &m_musicMuted}) {
    holder->load();
  }
  // Value 1 is the bit of right button 1, which is therefore enabled even on a new save. Stored
  // bits 4 (button 3) become 5. The change stays in memory until a later unlock saves the bits.
  m_rightButtonBits.set(m_rightButtonBits.get() | 1);
}

void UserValues::_loadMaps() {
  m_coder->loadMap(kKeyItemBag, m_itemBag);
  m_coder->loadMap(kKeyShopBuySaveWebTimes, m_shopBuySaveWebTimes);
  m_coder->loadMap(kKeyShopBuyNums, m_shopBuyNums);
  m_coder->loadMap(kKeyFirstPlays, m_firstPlays);
  m_coder->loadValue(kKeyOperMixRoleCounts, &m_operMixRoleCounts);
  m_coder->loadValue(kKeyOperRoleCounts, &m_operRoleCounts);
  m_coder->loadValue(kKeyOperRoleLevel, &m_operRoleLevel);
}

void UserValues::_loadCurrency(const char* key, SmartBigNum& value) {
  // Zeroed first, so a key with no saved record leaves 0 and not the amount from before the load.
  value.setZero();
  DataIO record;
  if (m_coder->getUserFileDefault(key, record) == UserFileKeyStatus_Saved) {
    value.importFromData(record);
    // A negative stored amount is read as its absolute value, the same rule that _addCurrency
    // applies.
    if (value.isNegated()) value.negate();
  }
  record.clear();
}

void UserValues::_saveCurrency(const char* key, const SmartBigNum& value) {
  DataIO record;
  value.exportToData(record);
  m_coder->setUserFileDefault(key, record);
  record.clear();
}

void UserValues::_loadHolderAtLeastOne(EncodeNum& holder) {
  holder.load();
  // Only 0 is replaced, so on a new save stage, theme and wave start at 1. Nothing is written
  // here; the 1 reaches the store with the next change of that holder.
  if (holder.get() == 0) holder.set(1);
}

// --- Gold and diamonds --------------------------------------------------------------------------------------------

void UserValues::_addCurrency(SmartBigNum& value, const SmartBigNum& amount) {
  value += amount;
  // Holding 30 and adding -50 gives -20, which is kept as 20. Nothing here refuses an amount
  // larger than the balance, so a caller that spends has to compare the two beforehand.
  if (value.isNegated()) value.negate();
}

void UserValues::gainGolds(const SmartBigNum& amount) {
  _addCurrency(m_golds, amount);
  // Writes the whole balance and clears the unsaved mark, so earlier gains made without a save are
  // stored here too.
  saveGolds();
  dispatchUserValuesChangedEvent(UserValueType::Golds, UserValueOccur::Changed, nullptr);
}

void UserValues::gainDiamonds(const SmartBigNum& amount) {
  _addCurrency(m_diamonds, amount);
  saveDiamonds();
  dispatchUserValuesChangedEvent(UserValueType::Diamonds, UserValueOccur::Changed, nullptr);
}

void UserValues::gainGoldsWithNoSave(const SmartBigNum& amount) {
  _addCurrency(m_golds, amount);
  // The mark lets updateGoldToSave write later, so many small gains can share one save.
  m_goldUnsaved = true;
  dispatchUserValuesChangedEvent(UserValueType::Golds, UserValueOccur::Changed, nullptr);
}

void UserValues::gainDiamondsWithNoSave(const SmartBigNum& amount) {
  // Diamonds have no unsaved mark. The new total reaches the store only with saveDiamonds, which
  // gainDiamonds also calls.
  _addCurrency(m_diamonds, amount);
  dispatchUserValuesChangedEvent(UserValueType::Diamonds, UserValueOccur::Changed, nullptr);
}

// The int forms go through the scratch number (its sign is the int's).
void UserValues::gainGolds(int amount) { gainGolds(m_scratch = amount); }
// Assigning to the scratch member yields a SmartBigNum, which selects the other overload. A
// listener may call an int form during the dispatch and overwrite the scratch number, but the
// amount has already been added by then.
void UserValues::gainDiamonds(int amount) { gainDiamonds(m_scratch = amount); }
void UserValues::gainGoldsWithNoSave(int amount) { gainGoldsWithNoSave(m_scratch = amount); }
void UserValues::gainDiamondsWithNoSave(int amount) { gainDiamondsWithNoSave(m_scratch = amount); }

void UserValues::saveGolds() {
  _saveCurrency(kKeyGolds, m_golds);
  m_goldUnsaved = false;
}

void UserValues::updateGoldToSave() {
  if (m_goldUnsaved) saveGolds();
}

void UserValues::saveDiamonds() { _saveCurrency(kKeyDiamonds, m_diamonds); }

// --- Stage, theme, wave -------------------------------------------------------------------------------------------

void UserValues::_setHolder(EncodeNum& holder, int value) {
  holder.set(value);
  holder.save();
}

void UserValues::gainOneStage() { testOneStage(m_stage.get() + 1); }

// Unlike the theme and wave forms, this saves and announces even when the stage is unchanged.
void UserValues::testOneStage(int stage) {
  _setHolder(m_stage, stage);
  dispatchUserValuesChangedEvent(UserValueType::Stage, UserValueOccur::Changed, nullptr);
}

void UserValues::gainOneTheme() {
  // Copied before the theme moves on: from theme 3 this leaves last theme 3 and theme 4. In the
  // other order both would be 4.
  m_lastTheme.set(m_theme.get());
  _setHolder(m_theme, m_theme.get() + 1);
  dispatchUserValuesChangedEvent(UserValueType::Theme, UserValueOccur::Changed, nullptr);
}

void UserValues::testOneTheme(int theme) {
  // Returning before the copy also keeps the last theme, which would otherwise be overwritten with
  // the current one.
  if (theme == m_theme.get()) return;
  m_lastTheme.set(m_theme.get());
  _setHolder(m_theme, theme);
  dispatchUserValuesChangedEvent(UserValueType::Theme, UserValueOccur::Changed, nullptr);
}

void UserValues::gainOneWave() {
  m_lastWave.set(m_wave.get());
  // A gained wave also brings the last theme up to date. After a change from theme 3 to 4 the last
  // theme stays 3 until the next gained wave, then becomes 4. testOneWaves does not touch it.
  m_lastTheme.set(m_theme.get());
  _setHolder(m_wave, m_wave.get() + 1);
  dispatchUserValuesChangedEvent(UserValueType::Wave, UserValueOccur::Changed, nullptr);
}

void UserValues::testOneWaves(int wave) {
  if (wave == m_wave.get()) return;
  m_lastWave.set(m_wave.get());
  _setHolder(m_wave, wave);
  dispatchUserValuesChangedEvent(UserValueType::Wave, UserValueOccur::Changed, nullptr);
}

// --- Counters -----------------------------------------------------------------------------------------------------

void UserValues::gainOneRechargeCount() { _setHolder(m_rechargeCount, m_rechargeCount.get() + 1); }

void UserValues::gainOneWatchVideoCount() { _setHolder(m_watchVideoCount, m_watchVideoCount.get() + 1); }

void UserValues::gainOneKillEnemiesCountEveryTenSave() {
  // The test uses the count after the gain: going from 19 to 20 saves, 21 to 29 do not. Up to nine
  // kills can be lost if the program ends in between.
  if (m_killEnemiesCount.gain(1) % 10 == 0) m_killEnemiesCount.save();
}

void UserValues::gainOneKillPhyleEnemiesCountEveryTenSave(int phyle) {
  ++m_killPhyleCalls;
  // emplace leaves a phyle that is already present untouched, so the map may not grow. That is why
  // the save interval counts calls and not entries.
  m_killPhyles.emplace(phyle, 1);
  if (m_killPhyleCalls % 10 == 0) m_coder->saveMap(kKeyKillPhyles, m_killPhyles);
}

// --- Tutorial step and offline time -------------------------------------------------------------------------------

void UserValues::setMainPlayStep(MainPlayStep step) {
  // The step is stored as given; only nextMainPlayStep keeps it from passing the last step.
  m_mainPlayStep = step;
  m_coder->saveValue(kKeyMainPlayStep, m_mainPlayStep);
}

void UserValues::nextMainPlayStep() {
  // Step 16 moves to 17; at 17 nothing changes and nothing is saved.
  if (m_mainPlayStep < kMainPlayStepLast) setMainPlayStep(m_mainPlayStep + 1);
}

void UserValues::renewLastOfflineStartTimeByNowTime() {
  const int now = static_cast<int>(GameUtils::getInstance()->getWebTime() / 1000);
  // A clock that has gone back does not move the start time back. An equal time is still saved.
  if (now < m_lastOfflineStartTime.get()) return;
  brio::logInfo(kTag, "Offline: timestamp is %d", now);
  _setHolder(m_lastOfflineStartTime, now);
}

int UserValues::getDurationBetweenNowAndLastOfflineTime() const {
  const int start = m_lastOfflineStartTime.get();
  // 0 means no start was ever recorded; without this test the whole clock value would count as
  // time offline.
  if (start == 0) return 0;
  // With start 1000 and a web time of 1090500 ms the duration is 1090 - 1000 = 90 seconds. A start
  // later than the clock gives a negative number, answered as 0.
  const long long duration = GameUtils::getInstance()->getWebTime() / 1000 - start;
  return duration < 0 ? 0 : static_cast<int>(duration);
}

float UserValues::_nowSeconds() const {
  return static_cast<float>(static_cast<double>(GameUtils::getInstance()->getWebTime()) / 1000.0);
}

// --- Unlock bits --------------------------------------------------------------------------------------------------

bool UserValues::_getUnlockBit(const EncodeNum& bits, int pos, int first, int last) {
  // The range is tested before the shift, because shifting by a negative count is undefined. Right
  // button 3 with first 1 tests 1 << 2, which is 4.
  return pos >= first && pos <= last && (bits.get() & (1 << (pos - first))) != 0;
}

void UserValues::_setUnlockBit(EncodeNum& bits, UnlockButtonKind kind, int pos, int first, int last) {
  // The OR keeps the buttons already unlocked: bits 5 with right button 2 become 7. Unlocking a
  // button again saves the same bits.
  if (pos >= first && pos <= last) _setHolder(bits, bits.get() | (1 << (pos - first)));
  // Called after the bit is saved, so a hook that asks for this button finds it enabled. The test
  // is needed because calling an empty std::function throws.
  if (m_buttonUnlockHook) m_buttonUnlockHook(kind, pos);
}

// Position first of each row is bit 1, the next bit 2, and so on.
bool UserValues::getSkillButtonEnabled(int pos) const { return _getUnlockBit(m_skillButtonBits, pos, 0, 2); }
void UserValues::setSkillButtonEnabled(int pos) {
  // The bounds must equal those of the getter: first decides which bit a position uses, so a
  // difference would make saved unlocks answer for other buttons.
  _setUnlockBit(m_skillButtonBits, UnlockButtonKind::Skill, pos, 0, 2);
}
bool UserValues::getRightButtonEnabled(int pos) const { return _getUnlockBit(m_rightButtonBits, pos, 1, 4); }
void UserValues::setRightButtonEnabled(int pos) {
  _setUnlockBit(m_rightButtonBits, UnlockButtonKind::Right, pos, 1, 4);
}
bool UserValues::getShopButtonEnabled(int pos) const { return _getUnlockBit(m_shopButtonBits, pos, 1, 3); }
void UserValues::setShopButtonEnabled(int pos) { _setUnlockBit(m_shopButtonBits, UnlockButtonKind::Shop, pos, 1, 3); }

// --- Flags --------------------------------------------------------------------------------------------------------

void UserValues::breakFirstCapture() { _setHolder(m_notFirstCapture, 1); }
// The holder stores "not first", so the default 0 already means the first mix is still to come.
void UserValues::breakFirstMix() { _setHolder(m_notFirstMix, 1); }
void UserValues::breakPropsUnlockGuide() { _setHolder(m_propsUnlockGuide, 1); }
void UserValues::resumePropsUnlockGuide() { _setHolder(m_propsUnlockGuide, 0); }
void UserValues::setSoundMuted(bool muted) { _setHolder(m_soundMuted, muted ? 1 : 0); }
void UserValues::setMusicMuted(bool muted) { _setHolder(m_musicMuted, muted ? 1 : 0); }

// --- Item bag and shop records ------------------------------------------------------------------------------------

void UserValues::addItemToBag(int id, int count) {
  // operator[] starts an absent id at 0, so adding 3 to a new item stores 3.
  m_itemBag[id] += count;
  m_coder->saveMap(kKeyItemBag, m_itemBag);
  dispatchUserValuesChangedEvent(UserValueType::ItemBag, UserValueOccur::Changed, nullptr);
}

void UserValues::reduceItem(int id, int count) {
  const auto found = m_itemBag.find(id);
  // An item that is not in the bag causes neither a save nor an event.
  if (found == m_itemBag.end()) return;
  found->second -= count;
  m_coder->saveMap(kKeyItemBag, m_itemBag);
  dispatchUserValuesChangedEvent(UserValueType::ItemBag, UserValueOccur::Changed, nullptr);
}

int UserValues::getItemNumById(int id) const { return valueOr0(m_itemBag, id); }

void UserValues::gainOneShopTreasureBuyCount(const std::string& name) {
  ++m_shopTreasureBuyCounts[name];
  m_coder->saveMap(kKeyShopTreasureBuyCounts, m_shopTreasureBuyCounts);
}

int UserValues::getShopTreasureBuyCountByName(const std::string& name) const {
  return valueOr0(m_shopTreasureBuyCounts, name);
}

void UserValues::setShopBuySaveWebTime(const std::string& name, int seconds) {
  m_shopBuySaveWebTimes[name] = _nowSeconds() - static_cast<float>(seconds);
  m_coder->saveMap(kKeyShopBuySaveWebTimes, m_shopBuySaveWebTimes);
}

float UserValues::getShopBuySaveWebTimeByName(const std::string& name) const {
  const auto found = m_shopBuySaveWebTimes.find(name);
  return found == m_shopBuySaveWebTimes.end() ? 0.f : _nowSeconds() - found->second;
}

void UserValues::setShopBuyNum(const std::string& name, int count) {
  m_shopBuyNums[name] = count;
  m_coder->saveMap(kKeyShopBuyNums, m_shopBuyNums);
}

int UserValues::getShopBuyNumByName(const std::string& name) const { return valueOr0(m_shopBuyNums, name); }

void UserValues::reduceShopBuyNum(const std::string& name) {
  const auto found = m_shopBuyNums.find(name);
  // Decrementing through operator[] would instead create an absent name with -1.
  if (found != m_shopBuyNums.end()) --found->second;
  m_coder->saveMap(kKeyShopBuyNums, m_shopBuyNums);
}

void UserValues::breakFirstPlay(const std::string& name) {
  m_firstPlays[name] = 1;
  m_coder->saveMap(kKeyFirstPlays, m_firstPlays);
}

void UserValues::resumeFirstPlay(const std::string& name) {
  // Stored as 0 and not erased; getFirstPlayByName answers 0 for a resumed name and for an unknown
  // one alike.
  m_firstPlays[name] = 0;
  m_coder->saveMap(kKeyFirstPlays, m_firstPlays);
}

int UserValues::getFirstPlayByName(const std::string& name) const { return valueOr0(m_firstPlays, name); }

// --- Statistics ---------------------------------------------------------------------------------------------------

void UserValues::_setIntValue(int& field, const char* key, int value) {
  // Shared by the three statistics, which are saved at once but send no change event.
  field = value;
  m_coder->saveValue(key, field);
}

void UserValues::addOperRoleCounts() { _setIntValue(m_operRoleCounts, kKeyOperRoleCounts, m_operRoleCounts + 1); }
void UserValues::addOperMixRoleCounts() {
  _setIntValue(m_operMixRoleCounts, kKeyOperMixRoleCounts, m_operMixRoleCounts + 1);
}
void UserValues::setOperRoleLevel(int level) { _setIntValue(m_operRoleLevel, kKeyOperRoleLevel, level); }

// --- The change event ---------------------------------------------------------------------------------------------

void UserValues::dispatchUserValuesChangedEvent(UserValueType type, UserValueOccur occur, void* data) const {
  // The record is on the stack and listeners receive its address, so one that needs the values
  // later must copy them.
  UserValueChangeEvent record{type, occur, data};
  brio::Director::getInstance().getEventDispatcher()->dispatchCustomEvent(UserValueChangeEvent::kEventName, &record);
}

brio::EventListenerCustom* UserValues::bindUserValuesChangedEventListener(brio::Node* node,
                                                                          const ChangeListener& fn) const {
  // The lambda copies fn, because the caller's function object may be gone when an event arrives.
  // The cast relies on every sender of this event name passing a UserValueChangeEvent, as the
  // dispatch above does.
  return GameUtils::getInstance()->bindCustomListener(
      node, UserValueChangeEvent::kEventName,
      [fn](brio::EventCustom* event) { fn(static_cast<UserValueChangeEvent*>(event->getUserData())); });
}

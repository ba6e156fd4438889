// Screen settings of the game and a few global hooks: the design and screen sizes and the design resolution set at
// launch; the world points of the top bar's gold icon, diamond icon and stage label that flying rewards aim at;
// the one global listener that plays and stops sounds for any part of the game; the persisted first-version flag;
// and the handler of every payment result, which credits the diamonds of a paid good (with a bonus on the first
// purchase of each recharge offer) and reports the outcome. Static only; engine thread.
#pragma once

#include <functional>

#include "engine/core/types.h"

struct PurchaseResult;
class SmartBigNum;

namespace brio {
class EventListenerCustom;
}

class GlobalSettings {
 public:
  static constexpr const char* kKeyFirstBigVersion = "__GSS_RFBV";
  static constexpr const char* kEventPaySuccess = "PaySuccess";
  // Layout names of the three reward targets in the running scene.
  static constexpr const char* kGoldIconName = "l_MainGoldIcon";
  static constexpr const char* kDiamondIconName = "Sprite_diamondIcon";
  static constexpr const char* kDefenseTextName = "l_StageLV";

  // Canvas size of the layout editor, design resolution and smallest design size, in points.
  static const brio::Size GS_EDITOR_SIZE;
  static const brio::Size GS_DESIGN_SIZE;
  static const brio::Size GS_DESIGN_MIN_SIZE;
  // Visible size in design points; 0 x 0 until refreshResolution().
  static brio::Size GS_SCREEN_SIZE;
  static float GS_SCREEN_WIDTH;
  static float GS_SCREEN_HEIGHT;
  // World points of the reward targets: (130, 600), (350, 600) and (700, 600) until measured.
  static brio::Vec2 GS_GOLD_ICON_POS;
  static brio::Vec2 GS_DIAMOND_ICON_POS;
  static brio::Vec2 GS_DEFENSE_TEXT_POS;
  static int GS_FIRST_BIG_VERSION;

  // Shows diamonds of a purchase flying from start (world points) to the diamond icon, without crediting them:
  // the payment handler has credited and saved the whole amount already. Installed by the battle's interface while
  // its window layer exists; without one nothing flies.
  using PurchaseFlight = std::function<void(const brio::Vec2& start, const SmartBigNum& amount)>;
  static void setPurchaseFlight(PurchaseFlight flight) { m_purchaseFlight = std::move(flight); }

  // Sets the design resolution to GS_DESIGN_SIZE with the height fixed (the width follows the window's aspect),
  // then records the visible size. The launch calls it once before the first scene.
  static void refreshResolution();
  // With a running scene: 0.5 s later, each reward target found by name anywhere in the running scene gives its
  // world position; a target not found keeps its point.
  static void refreshGoldDiamondDefensePos();
  // Once (later calls do nothing): the global listener ("GU_EV", fixed priority -1) of type 0, play the sound named
  // by the event; type 1, stop the music; type 2, stop the sound effects; other types nothing.
  static void addGlobalListener();
  static brio::EventListenerCustom* getGlobalListener() { return m_globalListener; }
  // Sets the first-version flag and saves it; reloadFirstBigVersion() loads it.
  static void recordFirstBigVersion();
  static void reloadFirstBigVersion();

  // The standing result callback of the store's goods (PurchaseManager calls it on the engine thread). Statuses 0
  // (paid) and 1 (restored) credit the good's diamonds at once, saved (times 1 + the recharge row's bonus on the
  // good's first purchase), show them flying when a flight is installed, and send "PaySuccess", a toast and the
  // tracking; any status above 1 is a failure, logged and tracked, and changes nothing. A result without a good is
  // logged and ignored.
  static void onPurchaseStaticCallback(const PurchaseResult& result);

  GlobalSettings() = delete;

 private:
  static void _storeWorldPositionOf(const char* name, brio::Vec2& point);
  static void _onPurchaseFailed(const PurchaseResult& result);
  static int _creditPurchase(const PurchaseResult& result);

  static brio::EventListenerCustom* m_globalListener;
  static PurchaseFlight m_purchaseFlight;
};

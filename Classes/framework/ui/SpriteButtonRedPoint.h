// A button with a notification badge (the red point), driven by name: code anywhere broadcasts the custom event
// "SPRP" with a badge name and a request (show, hide or refresh), and every badge button bound to that name and in
// the running scene reacts; a refresh runs the button's refresh callback, which decides whether to show the badge.
#pragma once

#include <functional>
#include <string>

#include "engine/core/event_listener_custom.h"
#include "engine/core/ref.h"
#include "framework/ui/SpriteButton.h"

// Engine thread only. The badge is a child of the button at z 2; it is visible exactly while it is requested shown
// and the button is enabled.
class SpriteButtonRedPoint : public SpriteButton {
 public:
  static constexpr const char* kBadgeEvent = "SPRP";
  static constexpr int kBadgeZOrder = 2;
  // The request in the payload node's tag; any other tag is a refresh.
  static constexpr int kRequestHide = 0;
  static constexpr int kRequestShow = 1;
  static constexpr int kRequestRefresh = -1;

  using RefreshCallback = std::function<void(SpriteButtonRedPoint* button, void* data)>;

  // The normal frame only; with a non-empty badgeFrame (a sprite-frame name), a hidden badge sprite of it at the
  // button's centre. Autoreleased, or null when initialisation fails.
  static SpriteButtonRedPoint* create(const std::string& normal, const std::string& badgeFrame);
  using SpriteButton::init;
  virtual bool init(const std::string& normal, const std::string& badgeFrame);

  // The base's, then the badge follows the enabled state.
  void setEnabled(bool enabled) override;

  // Makes node the badge (the old badge leaves its parent): a node without a parent is added at z 2, one under
  // another parent is moved under the button at z 2, one already under the button stays; null: no badge.
  void setRedPoint(brio::Node* node);
  brio::Node* getRedPoint() const { return m_redPoint.get(); }
  virtual void showRedPoint();
  virtual void hideRedPoint();
  virtual void refreshRedPointShown();
  bool isShownRedPoint() const { return m_shownRedPoint; }

  // Listens to "SPRP" for name (bound to the button: only while it is in the running scene), replacing an earlier
  // binding. The two-argument form also replaces the refresh callback (an empty one clears it).
  void bindTarget(const std::string& name);
  void bindTarget(const std::string& name, RefreshCallback refreshCallback);
  const std::string& getTargetName() const { return m_targetName; }
  // The refresh callback with a null data pointer, when set.
  void refreshByRefreshCallback();

  // Sends "SPRP" for name synchronously: show or hide, or a refresh carrying data to the refresh callbacks.
  static void dispatchShowHideEvent(const std::string& name, bool show);
  static void dispatchRefreshEvent(const std::string& name, void* data);

 private:
  static void dispatchRequest(const std::string& name, int request, void* data);
  void onBadgeEvent(brio::EventCustom* event);

  brio::RefPtr<brio::EventListenerCustom> m_redPointListener;
  RefreshCallback m_refreshCallback;
  brio::RefPtr<brio::Node> m_redPoint;  // a child of the button while nothing else moved it
  bool m_shownRedPoint = false;
  std::string m_targetName;
};

/*
 * Keeps one flag for whether the badge is requested and derives its visibility from that flag and
 * the enabled state, so changes to either end in refreshRedPointShown. Requests by name travel in
 * a temporary node: dispatchRequest packs name, request and data into it, and onBadgeEvent of a
 * bound button reads them back. A button takes part in this only once bindTarget has given it a
 * listener.
 */
#include "framework/ui/SpriteButtonRedPoint.h"

#include <utility>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/render/sprite.h"

SpriteButtonRedPoint* SpriteButtonRedPoint::create(const std::string& normal, const std::string& badgeFrame) {
  return brio::createAutoreleased<SpriteButtonRedPoint>(normal, badgeFrame);
}

bool SpriteButtonRedPoint::init(const std::string& normal, const std::string& badgeFrame) {
  if (!SpriteButton::init(normal, "", "")) return false;
  if (badgeFrame.empty()) return true;
  brio::Sprite* badge = brio::Sprite::createWithSpriteFrameName(badgeFrame);
  if (badge == nullptr) return true;  // logged by the engine: the button has no badge
  const brio::Size size = getContentSize();
  badge->setPosition(size.width / 2.f, size.height / 2.f);
  badge->setVisible(false);
  addChild(badge, kBadgeZOrder);
  m_redPoint = badge;
  return true;
}

void SpriteButtonRedPoint::setEnabled(bool enabled) {
  SpriteButton::setEnabled(enabled);
  refreshRedPointShown();
}

void SpriteButtonRedPoint::setRedPoint(brio::Node* node) {
  if (m_redPoint && m_redPoint.get() != node) m_redPoint->removeFromParent();
  m_redPoint = node;  // held across a move from another parent
  if (node != nullptr && node->getParent() != this) {
    if (node->getParent() != nullptr) node->removeFromParentAndCleanup(false);
    addChild(node, kBadgeZOrder);
  }
  // The new badge takes over the current state, whatever visibility it had before.
  refreshRedPointShown();
}

void SpriteButtonRedPoint::showRedPoint() {
  if (m_shownRedPoint) return;
  m_shownRedPoint = true;
  refreshRedPointShown();
}

void SpriteButtonRedPoint::hideRedPoint() {
  if (!m_shownRedPoint) return;
  m_shownRedPoint = false;
  refreshRedPointShown();
}

// The request outlives a disabled phase: showRedPoint on a disabled button sets the flag but
// leaves the badge hidden, and setEnabled(true) then reveals it without a new request.
void SpriteButtonRedPoint::refreshRedPointShown() {
  if (m_redPoint) m_redPoint->setVisible(m_shownRedPoint && isEnabled());
}

void SpriteButtonRedPoint::bindTarget(const std::string& name) {
  m_targetName = name;
  brio::EventDispatcher* dispatcher = getEventDispatcher();
  // A listener left registered here would handle the same request a second time, running the
  // refresh callback twice.
  if (m_redPointListener && m_redPointListener->isRegistered())
    dispatcher->removeEventListener(m_redPointListener.get());
  m_redPointListener = brio::EventListenerCustom::create(kBadgeEvent,
                                                         [this](brio::EventCustom* event) { onBadgeEvent(event); });
  dispatcher->addEventListenerWithSceneGraphPriority(m_redPointListener.get(), this);
}

void SpriteButtonRedPoint::bindTarget(const std::string& name, RefreshCallback refreshCallback) {
  bindTarget(name);
  m_refreshCallback = std::move(refreshCallback);
}

void SpriteButtonRedPoint::refreshByRefreshCallback() {
  if (m_refreshCallback) m_refreshCallback(this, nullptr);
}

// The user data is cast without a check, so whoever sends kBadgeEvent must pass a node, as
// dispatchRequest does.
void SpriteButtonRedPoint::onBadgeEvent(brio::EventCustom* event) {
  const auto* request = static_cast<const brio::Node*>(event->getUserData());
  if (request == nullptr || request->getName() != m_targetName) return;
  if (request->getTag() == kRequestHide) {
    hideRedPoint();
  } else if (request->getTag() == kRequestShow) {
    showRedPoint();
  } else if (m_refreshCallback) {
    // The callback may call bindTarget and so replace m_refreshCallback while it runs; the copy
    // keeps the running function alive.
    const RefreshCallback refresh = m_refreshCallback;
    refresh(this, request->getUserData());
  }
}

void SpriteButtonRedPoint::dispatchShowHideEvent(const std::string& name, bool show) {
  dispatchRequest(name, show ? kRequestShow : kRequestHide, nullptr);
}

void SpriteButtonRedPoint::dispatchRefreshEvent(const std::string& name, void* data) {
  dispatchRequest(name, kRequestRefresh, data);
}

// For example, dispatchShowHideEvent("mail", true) sends a node named "mail" with tag 1, and a
// button bound to "mail" answers with showRedPoint.
void SpriteButtonRedPoint::dispatchRequest(const std::string& name, int request, void* data) {
  brio::Node* payload = brio::Node::create();
  if (payload == nullptr) return;
  payload->setName(name);
  payload->setTag(request);
  payload->setUserData(data);
  brio::Director::getInstance().getEventDispatcher()->dispatchCustomEvent(kBadgeEvent, payload);
}

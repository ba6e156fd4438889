/*
 * Ties a shield to one request: every request method shows the shield, passes its arguments to
 * HttpSender, and on the answer first decides about hiding and then runs the caller's callback.
 * The three differ only in how they recognise success.
 */
#include "framework/ui/ShieldLayerWaiting.h"

#include <utility>

#include "engine/core/action_composite.h"
#include "engine/core/action_interval.h"
#include "engine/core/ref.h"
#include "framework/net/HttpSender.h"

ShieldLayerWaiting* ShieldLayerWaiting::create() { return brio::createAutoreleased<ShieldLayerWaiting>(); }

bool ShieldLayerWaiting::init() {
  if (!_init(ShieldLayerType::Opacity, nullptr, nullptr)) return false;
  m_hideOnSuccess = true;
  m_hideOnFailure = true;
  m_animHolder = brio::Sprite::create();
  if (m_animHolder == nullptr) return false;
  m_animHolder->setPosition(getContentSize().width / 2.f, getContentSize().height / 2.f);
  addChild(m_animHolder);
  // Must follow _init(), whose defaults set the fade time to 0.12 and key swallowing to false.
  setFadeInOutTime(kWaitingFadeInOutTime);
  setSwallowKeys(true);
  return true;
}

void ShieldLayerWaiting::repeatForever(float secondsPerTurn) {
  // A value of 2 gives 180 degrees per second. Actions already on the holder keep running, so call
  // stopAnimHolder() before changing the speed.
  m_animHolder->runAction(brio::RepeatForever::create(brio::RotateBy::create(secondsPerTurn, 360.f)));
}

void ShieldLayerWaiting::stopAnimHolder() { m_animHolder->stopAllActions(); }

void ShieldLayerWaiting::setHideDownCondition(bool hideOnSuccess, bool hideOnFailure) {
  m_hideOnSuccess = hideOnSuccess;
  m_hideOnFailure = hideOnFailure;
}

void ShieldLayerWaiting::_hideForAnswer(bool succeeded) {
  // After setHideDownCondition(true, false), a failed answer leaves the shield up and blocking
  // until someone calls hideDown().
  if (succeeded ? m_hideOnSuccess : m_hideOnFailure) hideDown();
}

void ShieldLayerWaiting::checkServerTime(ServerTimeCallback callback, float timeoutSeconds) {
  // Without a parent showUp() does nothing, but the request is still sent.
  showUp();
  brio::RefPtr<ShieldLayerWaiting> self(this);
  HttpSender::getInstance()->checkServerTime(
      [self, callback = std::move(callback)](std::uint64_t serverTime) {
        // Hiding comes before the callback, so a callback that starts another request on this
        // shield leaves it shown. A time of 0 counts as failure and is still passed on.
        self->_hideForAnswer(serverTime != 0);
        if (callback) callback(serverTime);
      },
      timeoutSeconds);
}

void ShieldLayerWaiting::sendServerRequest(const std::string& path, const std::string& body,
                                           ServerRequestCallback callback, float timeoutSeconds) {
  showUp();
  brio::RefPtr<ShieldLayerWaiting> self(this);
  HttpSender::getInstance()->sendServerRequest(
      path, body,
      [self, callback = std::move(callback)](const rapidjson::Value* data, const std::string& text) {
        // Requests are not counted: with two running, the first answer may hide the shield while
        // the second is still pending.
        self->_hideForAnswer(data != nullptr);
        if (callback) callback(data, text);
      },
      timeoutSeconds);
}

void ShieldLayerWaiting::sendServerRequestForGameSetting(const std::string& gameId, GameSettingCallback callback,
                                                         float timeoutSeconds) {
  showUp();
  brio::RefPtr<ShieldLayerWaiting> self(this);
  HttpSender::getInstance()->sendServerRequestForGameSetting(
      gameId,
      [self, callback = std::move(callback)](const char* custom, const std::string& text) {
        // An empty but non-null custom text counts as success.
        self->_hideForAnswer(custom != nullptr);
        if (callback) callback(custom, text);
      },
      timeoutSeconds);
}

// A shield with a spinning indicator that stays up while one server request runs and comes down with its answer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <rapidjson/fwd.h>

#include "engine/render/sprite.h"
#include "framework/ui/ShieldLayer.h"

// Engine thread only. An opacity shield that swallows keys and fades over 0.14 s; the caller puts its indicator
// into the anim holder (an image-less sprite at the centre). Each request shows the shield, and on the answer,
// which arrives on the engine thread, hides it when the answer's kind (success or failure) says so and then runs
// the callback. A request holds the shield until its answer, so the answer never reaches a destroyed one.
class ShieldLayerWaiting : public ShieldLayer {
 public:
  using ServerTimeCallback = std::function<void(std::uint64_t serverTime)>;
  using ServerRequestCallback = std::function<void(const rapidjson::Value* data, const std::string& text)>;
  using GameSettingCallback = std::function<void(const char* custom, const std::string& text)>;

  static constexpr float kWaitingFadeInOutTime = 0.14f;

  // Autoreleased, or null on failure.
  static ShieldLayerWaiting* create();
  bool init() override;

  // The anim holder turns by 360 degrees every secondsPerTurn seconds, forever.
  virtual void repeatForever(float secondsPerTurn);
  // Stops every action of the anim holder.
  virtual void stopAnimHolder();

  brio::Sprite* getAnimHolder() const { return m_animHolder; }
  // Whether an answer that succeeded / failed hides the shield (both true after init).
  void setHideDownCondition(bool hideOnSuccess, bool hideOnFailure);

  // The arguments go unchanged to the HTTP service (HttpSender); success: a non-zero server time, a reply with
  // data, a reply with a custom text. An empty callback is skipped.
  void checkServerTime(ServerTimeCallback callback, float timeoutSeconds);
  void sendServerRequest(const std::string& path, const std::string& body, ServerRequestCallback callback,
                         float timeoutSeconds);
  void sendServerRequestForGameSetting(const std::string& gameId, GameSettingCallback callback, float timeoutSeconds);

 private:
  // Hides the shield when an answer of this kind should.
  void _hideForAnswer(bool succeeded);

  brio::Sprite* m_animHolder = nullptr;  // child
  bool m_hideOnSuccess = true;
  bool m_hideOnFailure = true;
};

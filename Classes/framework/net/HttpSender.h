// The program's single point of HTTP access: a base server URL, GET and POST with one-shot success and error
// callbacks, and four ready-made requests (game-server request, game setting, server time, web time).
//
// Threads: every member is engine-thread only. Requests run on the engine HTTP client's worker; every callback
// runs once on the engine thread. The connect and read time-outs belong to the engine client and are shared by all
// later requests.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include <rapidjson/fwd.h>

#include "framework/net/HttpCallbackHolder.h"

namespace brio {
struct HttpResponse;
}

class HttpSender {
 public:
  // The failure code of a game-server reply that is not JSON or has no integer "resultCode".
  static constexpr int kBadReplyCode = -777;
  static constexpr int kDefaultTimeoutSeconds = 5;
  static const char* const kDefaultServerURL;
  static const char* const kDefaultWebTimeURL;

  // (data, text): data points into the parsed reply and is valid only during the call; null on failure, when text
  // is "<code>|<body or error text>" (or "<code>" alone when there is no text).
  using ServerCallback = std::function<void(const rapidjson::Value* data, const std::string& text)>;
  // (custom, text): custom is the "custom" text of the reply, valid only during the call, or null on failure.
  using GameSettingCallback = std::function<void(const char* custom, const std::string& text)>;
  // A time in the reply's unit; 0 on any failure.
  using TimeCallback = std::function<void(std::uint64_t value)>;

  // The singleton; the first call creates it (process lifetime) and runs init().
  static HttpSender* getInstance();

  // Both engine time-outs to 5 s, the base URL and the web-time URL to their defaults; no server counts as silent.
  void init();

  // The base URL put in front of every request path; a request keeps the URL it was made with.
  void setServerURL(const std::string& url) { serverURL = url; }
  const std::string& getServerURL() const { return serverURL; }
  // The whole URL of the public time service (ends in "ts.php"); a setting, replaced by tests.
  void setWebTimeURL(const std::string& url) { webTimeURL = url; }
  const std::string& getWebTimeURL() const { return webTimeURL; }

  // The engine client's time-outs, whole seconds, for every later request.
  void setTimeoutForConnect(int seconds);
  void setTimeoutForRead(int seconds);
  int getTimeoutForConnect() const;
  int getTimeoutForRead() const;

  // GET serverURL + path. Success: any 2xx reply with a body.
  void getMessage(const std::string& path, HttpCallbackHolder::Callback success, HttpCallbackHolder::Callback error);
  // POST serverURL + path with body's bytes unchanged.
  void sendMessage(const std::string& path, const std::string& body, HttpCallbackHolder::Callback success,
                   HttpCallbackHolder::Callback error);

  // The time-out arguments below are seconds, truncated; a value that truncates to 0 or less leaves the time-outs
  // unchanged, anything else sets both for this and every later request.

  // POST; success needs a JSON object with integer "resultCode" 1 and a member "data".
  void sendServerRequest(const std::string& path, const std::string& body, ServerCallback callback, float timeout);
  // POST "getCustom.json" with "gameId=<gameId>"; success needs "resultCode" 1 and a string data.custom.
  void sendServerRequestForGameSetting(const std::string& gameId, GameSettingCallback callback, float timeout);
  // POST "getServer.json"; the callback gets the non-negative integer "data", 0 on any failure.
  void checkServerTime(TimeCallback callback, float timeout);
  // POST to the web-time URL (serverURL is not used); the callback gets the decimal seconds that open the reply,
  // ended by '.', a blank or the end, x 1000 (ms); 0 on any failure, a reply that does not open with such a number,
  // or seconds too large for 64-bit signed milliseconds.
  void checkWebTime(TimeCallback callback, float timeout);

  // The reply parsers, exposed for the tests of their rules.
  static void handleServerReply(const std::string& body, const ServerCallback& callback);
  static void handleServerError(int code, const char* text, const ServerCallback& callback);
  static void handleGameSettingReply(const std::string& body, const GameSettingCallback& callback);
  static std::uint64_t parseServerTime(const std::string& body);
  static std::uint64_t parseWebTimeMillis(const std::string& body);

  HttpSender(const HttpSender&) = delete;
  HttpSender& operator=(const HttpSender&) = delete;

 private:
  HttpSender() = default;

  static void applyTimeout(float timeout);
  void send(bool post, const std::string& url, const std::string& body, HttpCallbackHolder::Callback success,
            HttpCallbackHolder::Callback error);
  // The log line of a reply: a server that does not answer is told once (informational: a deployment without that
  // server is no fault), until it answers again; an HTTP error is a warning every time.
  void logReply(const brio::HttpResponse& response);

  std::string serverURL;
  std::string webTimeURL;
  std::set<std::string> silentServers;  // "scheme://host:port" of servers whose last request got no answer
};

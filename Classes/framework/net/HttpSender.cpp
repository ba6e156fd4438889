/*
 * Sends HTTP requests through the engine's client and turns JSON or plain-text replies into
 * callback values. The request methods all end in send(), which bundles the two callbacks, hands
 * the request over, and on the reply first updates the log state and then lets the holder choose a
 * callback. The ready-made requests set the time-outs, put the caller's single callback behind
 * both outcomes, and leave the reply's meaning to static parsers that touch no member. The
 * time-outs live in the engine client, so one request's value stays in force for the next.
 */
#include "framework/net/HttpSender.h"

#include <cctype>
#include <limits>
#include <memory>
#include <utility>

#include <rapidjson/document.h>

#include "engine/core/log.h"
#include "engine/net/http_client.h"
#include "engine/net/http_request.h"

namespace {

constexpr const char* kTag = "HttpSender";
constexpr const char* kGameSettingPath = "getCustom.json";
constexpr const char* kServerTimePath = "getServer.json";

// The address without its query and fragment: what may appear in the log.
std::string loggableURL(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

// "scheme://host:port" of a URL, without user name or password.
std::string serverOf(const std::string& url) {
  const std::size_t scheme = url.find("://");
  const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
  const std::string authority = url.substr(start, url.find_first_of("/?#", start) - start);
  // rfind gives npos when there is no '@', and npos + 1 wraps to 0, so the whole authority is
  // kept. The last '@' counts, so an '@' inside a password does not leak the rest of it.
  return url.substr(0, start) + authority.substr(authority.rfind('@') + 1);
}

// The member "resultCode" of a parsed reply when it is an integer.
bool readResultCode(const rapidjson::Document& doc, int* code) {
  // *code is written only on success, so a caller's preset value survives a reply without a usable
  // code. The string "1" is not an integer and fails here. FindMember may only be called on an
  // object, hence the check first.
  if (!doc.IsObject()) return false;
  const auto it = doc.FindMember("resultCode");
  if (it == doc.MemberEnd() || !it->value.IsInt()) return false;
  *code = it->value.GetInt();
  return true;
}

// The result points into the caller's document and dies with it. Null covers both a missing member
// and a parent that is not an object, so lookups can be chained.
const rapidjson::Value* findMember(const rapidjson::Value& object, const char* name) {
  if (!object.IsObject()) return nullptr;
  const auto it = object.FindMember(name);
  return it == object.MemberEnd() ? nullptr : &it->value;
}

}  // namespace

// The default endpoints stay on this machine; a deployment names its own hosts (the framework settings table sets the
// game server's URL at start, setWebTimeURL the time service's).
const char* const HttpSender::kDefaultServerURL = "http://127.0.0.1:30000/Game_server_vrask/";
const char* const HttpSender::kDefaultWebTimeURL = "http://127.0.0.1:30000/ts.php";

HttpSender* HttpSender::getInstance() {
  static HttpSender sender;
  // The initialiser of this second static runs init() exactly once, even with concurrent first
  // calls. Later calls skip it, so URLs set since then are kept.
  static const bool initialised = (sender.init(), true);
  (void)initialised;
  return &sender;
}

void HttpSender::init() {
  setTimeoutForConnect(kDefaultTimeoutSeconds);
  setTimeoutForRead(kDefaultTimeoutSeconds);
  serverURL = kDefaultServerURL;
  webTimeURL = kDefaultWebTimeURL;
  // With the set empty, the next unanswered request to a server is told at information level
  // again.
  silentServers.clear();
}

void HttpSender::setTimeoutForConnect(int seconds) { brio::HttpClient::getInstance().setTimeoutForConnect(seconds); }
void HttpSender::setTimeoutForRead(int seconds) { brio::HttpClient::getInstance().setTimeoutForRead(seconds); }
int HttpSender::getTimeoutForConnect() const { return brio::HttpClient::getInstance().getTimeoutForConnect(); }
int HttpSender::getTimeoutForRead() const { return brio::HttpClient::getInstance().getTimeoutForRead(); }

void HttpSender::applyTimeout(float timeout) {
  if (!(timeout >= 1.f)) return;  // truncates to 0 or less (or is not a number): the time-outs stay
  // The float 2147483647.f is really 2147483648, one more than int holds, and converting it would
  // be undefined; such values are capped instead. 2.9 gives 2, and 0.5 has already returned above.
  const int seconds = timeout >= 2147483647.f ? std::numeric_limits<int>::max() : static_cast<int>(timeout);
  brio::HttpClient::getInstance().setTimeoutForConnect(seconds);
  brio::HttpClient::getInstance().setTimeoutForRead(seconds);
}

void HttpSender::logReply(const brio::HttpResponse& response) {
  const std::string server = serverOf(response.url);
  if (response.succeeded) {
    // Forgetting the server makes its next silence worth an information line again.
    silentServers.erase(server);
    return;
  }
  const std::string url = loggableURL(response.url);
  // A non-zero code means the server replied with an HTTP status. With code 0, insert().second is
  // true only for a server not yet in the set: the first silent request logs the server at
  // information level, the following ones log their URL at debug level.
  if (response.responseCode != 0) {
    brio::log(brio::LogLevel::Warn, kTag, "request to %s failed: %ld %s", url.c_str(), response.responseCode,
              response.errorText.c_str());
  } else if (silentServers.insert(server).second) {
    brio::logInfo(kTag, "%s does not answer (%s); its requests fail until it does", server.c_str(),
                  response.errorText.c_str());
  } else {
    brio::log(brio::LogLevel::Debug, kTag, "request to %s failed: %s", url.c_str(), response.errorText.c_str());
  }
}

void HttpSender::send(bool post, const std::string& url, const std::string& body, HttpCallbackHolder::Callback success,
                      HttpCallbackHolder::Callback error) {
  // std::function needs a copyable target, so the holder is shared: copies of onResponse refer to
  // the same pair of callbacks, which lives as long as the request does.
  auto holder = std::make_shared<HttpCallbackHolder>(std::move(success), std::move(error));
  brio::HttpRequest request;
  request.method = post ? brio::HttpMethod::Post : brio::HttpMethod::Get;
  request.url = url;
  if (post) request.body = body;
  request.onResponse = [this, holder](const brio::HttpResponse& response) {  // the singleton outlives its requests
    logReply(response);
    holder->handle(&response);
  };
  brio::HttpClient::getInstance().send(std::move(request));
}

void HttpSender::getMessage(const std::string& path, HttpCallbackHolder::Callback success,
                            HttpCallbackHolder::Callback error) {
  send(false, serverURL + path, std::string(), std::move(success), std::move(error));
}

void HttpSender::sendMessage(const std::string& path, const std::string& body, HttpCallbackHolder::Callback success,
                             HttpCallbackHolder::Callback error) {
  send(true, serverURL + path, body, std::move(success), std::move(error));
}

void HttpSender::sendServerRequest(const std::string& path, const std::string& body, ServerCallback callback,
                                   float timeout) {
  applyTimeout(timeout);
  // Both lambdas below need the callback, but it can be moved only once; sharing it lets whichever
  // outcome occurs use the same object.
  auto shared = std::make_shared<ServerCallback>(std::move(callback));
  sendMessage(
      path, body, [shared](int, const char* text) { handleServerReply(text, *shared); },
      [shared](int code, const char* text) { handleServerError(code, text, *shared); });
}

void HttpSender::handleServerReply(const std::string& body, const ServerCallback& callback) {
  rapidjson::Document doc;  // parsed iteratively, as every reply here: a deeply nested reply takes no more stack
  doc.Parse<rapidjson::kParseIterativeFlag>(body.c_str(), body.size());
  // This preset remains when the text is not JSON or has no integer code, giving "-777|<body>". A
  // reply with code 5 gives "5|<body>", and code 1 without "data" gives "1|<body>".
  int code = kBadReplyCode;
  if (!doc.HasParseError() && readResultCode(doc, &code) && code == 1) {
    if (const rapidjson::Value* data = findMember(doc, "data")) {
      // data belongs to the local doc, so the callback must copy what it wants to keep. On success
      // the text is the unchanged body, without a code prefix.
      if (callback) callback(data, body);
      return;
    }
  }
  if (callback) callback(nullptr, std::to_string(code) + "|" + body);
}

void HttpSender::handleServerError(int code, const char* text, const ServerCallback& callback) {
  if (!callback) return;
  // Code 404 with the text "Not Found" gives "404|Not Found"; without text it gives just "404",
  // with no bar.
  if (text == nullptr || *text == '\0') return callback(nullptr, std::to_string(code));
  callback(nullptr, std::to_string(code) + "|" + text);
}

void HttpSender::sendServerRequestForGameSetting(const std::string& gameId, GameSettingCallback callback,
                                                 float timeout) {
  applyTimeout(timeout);
  auto shared = std::make_shared<GameSettingCallback>(std::move(callback));
  sendMessage(
      kGameSettingPath, "gameId=" + gameId, [shared](int, const char* text) { handleGameSettingReply(text, *shared); },
      [shared](int code, const char*) {
        // The error text is dropped here, so the callback sees only the code as text, for example
        // "404".
        if (*shared) (*shared)(nullptr, std::to_string(code));
      });
}

void HttpSender::handleGameSettingReply(const std::string& body, const GameSettingCallback& callback) {
  if (!callback) return;
  rapidjson::Document doc;
  doc.Parse<rapidjson::kParseIterativeFlag>(body.c_str(), body.size());
  int code = 0;
  if (!doc.HasParseError() && readResultCode(doc, &code) && code == 1) {
    const rapidjson::Value* data = findMember(doc, "data");
    // A missing "data" must be caught before it is dereferenced; findMember itself copes with a
    // "data" that is not an object.
    const rapidjson::Value* custom = data != nullptr ? findMember(*data, "custom") : nullptr;
    if (custom != nullptr && custom->IsString()) return callback(custom->GetString(), body);
  }
  // Every rejected reply hands over the raw body without a code, unlike handleServerReply.
  callback(nullptr, body);
}

void HttpSender::checkServerTime(TimeCallback callback, float timeout) {
  applyTimeout(timeout);
  auto shared = std::make_shared<TimeCallback>(std::move(callback));
  sendMessage(
      kServerTimePath, std::string(),
      [shared](int, const char* text) {
        if (*shared) (*shared)(parseServerTime(text));
      },
      [shared](int, const char*) {
        if (*shared) (*shared)(0);
      });
}

std::uint64_t HttpSender::parseServerTime(const std::string& body) {
  rapidjson::Document doc;
  doc.Parse<rapidjson::kParseIterativeFlag>(body.c_str(), body.size());
  int code = 0;
  if (doc.HasParseError() || !readResultCode(doc, &code) || code != 1) return 0;
  const rapidjson::Value* data = findMember(doc, "data");
  // Negative, fractional and quoted numbers are not Uint64 and give 0, so a genuine 0 looks the
  // same as a failure. The value is passed on unscaled.
  return data != nullptr && data->IsUint64() ? data->GetUint64() : 0;
}

void HttpSender::checkWebTime(TimeCallback callback, float timeout) {
  applyTimeout(timeout);
  auto shared = std::make_shared<TimeCallback>(std::move(callback));
  // Calls send() directly because webTimeURL is already a whole address; sendMessage would put
  // serverURL in front of it.
  send(
      true, webTimeURL, std::string(),
      [shared](int, const char* text) {
        if (*shared) (*shared)(parseWebTimeMillis(text));
      },
      [shared](int, const char*) {
        if (*shared) (*shared)(0);
      });
}

std::uint64_t HttpSender::parseWebTimeMillis(const std::string& body) {
  // 9223372036854775 seconds, the largest count whose product with 1000 still fits a signed 64-bit
  // integer.
  constexpr std::uint64_t kMaxSeconds = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) / 1000;
  std::uint64_t seconds = 0;
  std::size_t i = 0;
  for (; i < body.size() && std::isdigit(static_cast<unsigned char>(body[i])); ++i) {
    seconds = seconds * 10 + static_cast<std::uint64_t>(body[i] - '0');
    // Checking after each digit keeps the accumulator small enough that the next multiplication by
    // 10 cannot overflow, however long the digit run is.
    if (seconds > kMaxSeconds) return 0;
  }
  // The end test comes first so that body[i] is read only inside the text. "1700000000.25" gives
  // 1700000000000, the fraction being dropped; "12ab" and an empty body give 0.
  const bool endsToken = i == body.size() || body[i] == '.' || std::isspace(static_cast<unsigned char>(body[i]));
  return i == 0 || !endsToken ? 0 : seconds * 1000;
}

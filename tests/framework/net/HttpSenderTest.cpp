/*
 * Sends HttpSender requests to a loopback server and checks both what the callbacks receive and
 * what the server saw. A test sets a route, sends, and pumps frames until the callback has written
 * into local variables. Those locals are captured by reference, so a test has to wait for its
 * answers before it returns. Reply parsing is also tested directly through the static functions,
 * with no request involved. The last tests cover the shared time-outs and what the sender writes
 * to the log.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "../util/GameUtilsFixture.h"
#include "support/log_capture.h"

namespace {

using gameutils_test::GameUtilsFixture;
using kri_test::LoopbackRoute;

// What a pair of callbacks reported. The success flag tells which of the two ran last, and the
// count covers both, so a request that ended in both callbacks would show as 2.
struct Outcome {
  bool success = false;
  int code = 0;
  std::string text;
  int calls = 0;
};

// Adds the waiting and recording helpers that turn the callback interface into plain return
// values.
class HttpSenderTest : public GameUtilsFixture {
 protected:
  HttpSender* sender() { return HttpSender::getInstance(); }

  // Both callbacks record into one outcome; runs frames until one of them ran.
  std::pair<HttpCallbackHolder::Callback, HttpCallbackHolder::Callback> recordInto(Outcome& out) {
    // One recorder serves both callbacks and differs only in the flag it is made with. The outcome
    // is held by reference and must outlive the request.
    auto record = [&out](bool success) {
      return [&out, success](int code, const char* text) {
        out.success = success;
        out.code = code;
        // A std::string cannot be assigned from a null pointer, so null becomes a visible marker.
        out.text = text != nullptr ? text : "<null>";
        ++out.calls;
      };
    };
    return {record(true), record(false)};
  }

  Outcome post(const std::string& path, const std::string& body) {
    Outcome out;
    auto callbacks = recordInto(out);
    sender()->sendMessage(path, body, callbacks.first, callbacks.second);
    EXPECT_TRUE(kri_test::pumpUntil([&out] { return out.calls > 0; }));
    // A few more frames after the first callback give a wrong second one the chance to run;
    // without them a check for exactly one call would prove little.
    for (int i = 0; i < 3; ++i) frame();
    return out;
  }

  // A game-server request answered by route; the text handed to the callback, and whether data came.
  std::pair<bool, std::string> serverRequest(const LoopbackRoute& route) {
    server.setRoute("/game/api", route);
    std::optional<std::pair<bool, std::string>> result;
    const auto keep = [&result](const rapidjson::Value* data, const std::string& text) {
      // Only whether data came is kept, not the pointer, so nothing reads the parsed reply after
      // the callback has ended.
      result.emplace(data != nullptr, text);
    };
    // The negative time-out leaves the shared time-outs as they are.
    sender()->sendServerRequest("api", "x=1", keep, -1.f);
    EXPECT_TRUE(kri_test::pumpUntil([&result] { return result.has_value(); }));
    // If no answer came in time, the marker makes the caller's comparison fail instead of reading
    // an empty optional.
    return result.value_or(std::make_pair(false, std::string("<none>")));
  }
};

TEST_F(HttpSenderTest, PlainRequestsGoToServerURLPlusPathWithTheBodyUnchanged) {
  server.setBody("/game/ping", "pong");
  // The explicit length of 8 covers six characters, a byte that is not valid UTF-8 and a newline.
  // All of them must reach the server unescaped.
  const std::string bytes("a=1&b=\xff\n", 8);
  const Outcome out = post("ping", bytes);
  EXPECT_TRUE(out.success);
  EXPECT_EQ(out.code, 200);
  EXPECT_EQ(out.text, "pong");
  EXPECT_EQ(out.calls, 1);

  Outcome got;
  auto callbacks = recordInto(got);
  sender()->getMessage("ping?q=2", callbacks.first, callbacks.second);
  ASSERT_TRUE(kri_test::pumpUntil([&got] { return got.calls > 0; }));
  EXPECT_TRUE(got.success);

  const auto requests = server.requests();
  // The elements are indexed below, so a wrong count has to end the test here.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/game/ping");
  EXPECT_EQ(requests[0].body, bytes);
  EXPECT_EQ(requests[1].method, "GET");
  // The target keeps the query, whereas the path of a request is the part before it.
  EXPECT_EQ(requests[1].target, "/game/ping?q=2");
}

// A 404 and an empty 200 look the same to the caller, code 0 with "no response". Other statuses
// outside 2xx pass on their number and drop the body, so the 500 never shows "oops". When the
// connection is closed without a reply the code is 0 as well, but the wording is left open and
// only has to be non-empty.
TEST_F(HttpSenderTest, RepliesOutside2xxEmptyBodiesAndTransportFailuresEndInTheErrorCallback) {
  struct Case {
    const char* what;
    LoopbackRoute route;
    int code;
    const char* text;  // null: any non-empty text
  } cases[] = {
      {"404 with a body", {404, "missing", {}, {}, false}, 0, "no response"},
      {"200 without a body", {200, "", {}, {}, false}, 0, "no response"},
      {"500 with a body", {500, "oops", {}, {}, false}, 500, "HTTP status 500"},
      {"302 without a target", {302, "moved", {}, {}, false}, 302, "HTTP status 302"},
      {"closed without reply", {200, "", {}, {}, true}, 0, nullptr},
  };
  for (const Case& c : cases) {
    server.setRoute("/game/r", c.route);
    const Outcome out = post("r", "");
    EXPECT_FALSE(out.success) << c.what;
    EXPECT_EQ(out.calls, 1) << c.what;
    EXPECT_EQ(out.code, c.code) << c.what;
    if (c.text != nullptr) {
      EXPECT_EQ(out.text, c.text) << c.what;
    } else {
      EXPECT_FALSE(out.text.empty()) << c.what;
    }
  }
}

// On success the text is the whole reply; on failure it is a code, a bar and the reply. The code
// is the reply's own resultCode if that is a number, and -777 if it is a string, if the root is
// not an object or if the text is not JSON. A data member holding null still counts as data, while
// a missing one fails even with resultCode 1.
TEST_F(HttpSenderTest, GameServerRepliesNeedResultCodeOneAndData) {
  struct Case {
    const char* body;
    bool data;
    std::string text;
  } cases[] = {
      {R"({"resultCode":1,"data":{}})", true, R"({"resultCode":1,"data":{}})"},
      {R"({"resultCode":1,"data":null})", true, R"({"resultCode":1,"data":null})"},
      {R"({"resultCode":1})", false, R"(1|{"resultCode":1})"},
      {R"({"resultCode":"1","data":0})", false, R"(-777|{"resultCode":"1","data":0})"},
      {R"({"resultCode":4,"data":0})", false, R"(4|{"resultCode":4,"data":0})"},
      {"not json", false, "-777|not json"},
      {"[1,2]", false, "-777|[1,2]"},
  };
  for (const Case& c : cases) {
    const auto result = serverRequest(LoopbackRoute{200, c.body, {}, {}, false});
    EXPECT_EQ(result.first, c.data) << c.body;
    EXPECT_EQ(result.second, c.text) << c.body;
  }
  // For a failed HTTP request the code before the bar is the one the error callback gets, so a 404
  // shows 0 and not 404.
  EXPECT_EQ(serverRequest(LoopbackRoute{503, "busy", {}, {}, false}).second, "503|HTTP status 503");
  EXPECT_EQ(serverRequest(LoopbackRoute{404, "", {}, {}, false}).second, "0|no response");
}

TEST_F(HttpSenderTest, DeeplyNestedRepliesAreReadWithoutRunningOutOfStack) {
  // A parser that called itself once per level would need 200000 nested calls here and could
  // exhaust the stack.
  const std::string nested = std::string(200000, '[') + std::string(200000, ']');
  bool data = false;
  std::string text;
  const auto seen = [&data, &text](const rapidjson::Value* value, const std::string& reply) {
    data = value != nullptr;
    // Five characters are just enough for the "-777|" prefix and keep the huge reply out of any
    // failure message.
    text = reply.substr(0, 5);
  };
  HttpSender::handleServerReply(R"({"resultCode":1,"data":)" + nested + "}", seen);
  EXPECT_TRUE(data);
  // The brackets are never closed, so the parse fails only after going down through all the
  // levels.
  HttpSender::handleServerReply(std::string(200000, '['), seen);
  EXPECT_FALSE(data);
  EXPECT_EQ(text, "-777|");
  // The reply is well formed, but its data is an array and not a number, which gives time 0.
  EXPECT_EQ(HttpSender::parseServerTime(R"({"resultCode":1,"data":)" + nested + "}"), 0u);
}

TEST_F(HttpSenderTest, DataPointerShowsTheReplysDataValue) {
  server.setBody("/game/api", R"({"resultCode":1,"data":{"n":7}})");
  int n = -1;
  // The number is read inside the callback, while the parsed reply is there. The start value -1
  // marks that no answer has come yet.
  const auto readN = [&n](const rapidjson::Value* data, const std::string&) { n = (*data)["n"].GetInt(); };
  sender()->sendServerRequest("api", "", readN, -1.f);
  ASSERT_TRUE(kri_test::pumpUntil([&n] { return n != -1; }));
  EXPECT_EQ(n, 7);
}

// The setting is handed over only if data is an object whose "custom" is a string; otherwise the
// pointer is null and the text is still the full reply. An HTTP failure gives the bare status as
// text, "500", without the bar and message that other server requests get. For the server time
// each failure becomes 0, so a caller cannot tell a bad reply from a failed request.
TEST_F(HttpSenderTest, GameSettingAndServerTimeTurnEveryFailureIntoNothing) {
  const std::string textCustom = R"({"resultCode":1,"data":{"custom":"http://s/"}})";
  const std::string numberCustom = R"({"resultCode":1,"data":{"custom":5}})";
  const std::string dataNotAnObject = R"({"resultCode":1,"data":"custom"})";
  struct SettingCase {
    LoopbackRoute route;
    const char* custom;  // null: none expected
    std::string text;
  } settings[] = {
      {{200, textCustom, {}, {}, false}, "http://s/", textCustom},
      {{200, numberCustom, {}, {}, false}, nullptr, numberCustom},
      {{200, dataNotAnObject, {}, {}, false}, nullptr, dataNotAnObject},
      {{500, "x", {}, {}, false}, nullptr, "500"},
  };
  for (const SettingCase& c : settings) {
    server.setRoute("/game/getCustom.json", c.route);
    std::optional<std::pair<std::string, std::string>> result;
    const auto keep = [&result](const char* custom, const std::string& text) {
      result.emplace(custom ? custom : "<null>", text);
    };
    sender()->sendServerRequestForGameSetting("42", keep, -1.f);
    ASSERT_TRUE(kri_test::pumpUntil([&result] { return result.has_value(); }));
    EXPECT_EQ(result->first, c.custom ? c.custom : "<null>") << c.text;
    EXPECT_EQ(result->second, c.text);
  }
  // The game id passed in as "42" travels in the request body.
  EXPECT_EQ(server.requests().back().body, "gameId=42");

  struct TimeCase {
    LoopbackRoute route;
    std::uint64_t value;
  } times[] = {
      {{200, R"({"resultCode":1,"data":1709294400123})", {}, {}, false}, 1709294400123ULL},
      {{200, R"({"resultCode":1,"data":-4})", {}, {}, false}, 0},
      {{200, R"({"resultCode":2,"data":9})", {}, {}, false}, 0},
      {{404, "", {}, {}, false}, 0},
  };
  for (const TimeCase& c : times) {
    server.setRoute("/game/getServer.json", c.route);
    std::optional<std::uint64_t> value;
    sender()->checkServerTime([&value](std::uint64_t v) { value = v; }, -1.f);
    ASSERT_TRUE(kri_test::pumpUntil([&value] { return value.has_value(); }));
    EXPECT_EQ(*value, c.value) << c.route.body;
  }
}

// The leading digits are seconds and are multiplied by 1000, and the fraction is dropped, not
// rounded: 1709294400.987 gives 1709294400000. The digits must start at the first character and
// end at a dot, white space or the end of the text, so a leading blank or an x among them gives 0.
// A number too large for 64 bits also gives 0 and does not wrap round.
TEST_F(HttpSenderTest, WebTimeIsTheWholeSecondsAtTheStartOfTheReply) {
  struct Case {
    const char* body;
    std::uint64_t ms;
  } cases[] = {
      {"1709294400.987 12 extra", 1709294400000ULL},
      {"1709294400 rest", 1709294400000ULL},
      {"1709294400", 1709294400000ULL},
      {"1709294400\n", 1709294400000ULL},
      {" 1709294400.5", 0},
      {"x1709294400", 0},
      {"17092x94400.5", 0},
      {"", 0},
      {"99999999999999999999999.1", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(HttpSender::parseWebTimeMillis(c.body), c.ms) << c.body;

  server.setBody(gameutils_test::kTimePath, "1709294400.5 1");
  const std::string base = sender()->getServerURL();
  std::optional<std::uint64_t> value;
  sender()->checkWebTime([&value](std::uint64_t v) { value = v; }, -1.f);
  // Checked before the reply arrives: the time request goes to its own address, and sending it
  // must not leave the base address changed for other requests.
  EXPECT_EQ(sender()->getServerURL(), base);
  ASSERT_TRUE(kri_test::pumpUntil([&value] { return value.has_value(); }));
  EXPECT_EQ(*value, 1709294400000ULL);
  EXPECT_EQ(server.requests().back().path, gameutils_test::kTimePath);
}

TEST_F(HttpSenderTest, OnlyATimeOutOfAWholeSecondOrMoreChangesTheSharedTimeOuts) {
  EXPECT_EQ(sender()->getTimeoutForConnect(), 5);
  EXPECT_EQ(sender()->getTimeoutForRead(), 5);
  server.setBody("/game/api", R"({"resultCode":1,"data":0})");
  server.setBody("/game/getServer.json", R"({"resultCode":1,"data":0})");
  int answered = 0;
  const auto count = [&](const rapidjson::Value*, const std::string&) { ++answered; };
  // The time-out is cut to whole seconds, so 3.7 becomes 3 for both connecting and reading. The
  // values below 1 that follow must leave that 3 alone, since 0.5 would otherwise be cut to 0.
  sender()->sendServerRequest("api", "", count, 3.7f);
  EXPECT_EQ(sender()->getTimeoutForConnect(), 3);
  EXPECT_EQ(sender()->getTimeoutForRead(), 3);
  for (float timeout : {-1.f, 0.f, 0.5f}) {
    sender()->checkServerTime([&](std::uint64_t) { ++answered; }, timeout);
    sender()->checkWebTime([&](std::uint64_t) { ++answered; }, timeout);
  }
  EXPECT_EQ(sender()->getTimeoutForConnect(), 3);
  EXPECT_EQ(sender()->getTimeoutForRead(), 3);
  // One server request plus two time checks for each of three time-outs makes 7 answers. Waiting
  // for all of them matters because the callbacks refer to the local counter.
  ASSERT_TRUE(kri_test::pumpUntil([&] { return answered == 7; }));
}

TEST_F(HttpSenderTest, RequestKeepsItsURLAndTheLogNeverShowsAQuery) {
  const kri_test::LogCapture log;
  server.setBody("/game/first", "one");
  // Nothing listens on a closed port, so this request fails, which is the case where an address is
  // likely to be logged.
  const std::string refused = "http://127.0.0.1:" + std::to_string(kri_test::LoopbackHttpServer::closedPort()) + "/";
  Outcome first;
  auto callbacks = recordInto(first);
  sender()->sendMessage("first", "", callbacks.first, callbacks.second);
  sender()->setServerURL(refused);  // the request made above keeps its address
  Outcome failed;
  auto failing = recordInto(failed);
  sender()->getMessage("login?token=s3cret&user=me", failing.first, failing.second);
  const bool done = kri_test::pumpUntil([&] { return first.calls > 0 && failed.calls > 0; });
  const std::vector<std::string> lines = log.lines();
  ASSERT_TRUE(done);
  EXPECT_TRUE(first.success);
  EXPECT_EQ(first.text, "one");
  EXPECT_FALSE(failed.success);
  // With no log lines the loop below would pass without checking anything.
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
    EXPECT_EQ(line.find("token"), std::string::npos) << line;
  }
}

TEST_F(HttpSenderTest, AServerThatDoesNotAnswerIsToldOnceUntilItAnswersAgain) {
  const kri_test::LogCapture log;
  server.setRoute("/game/gone", LoopbackRoute{200, "", {}, {}, true});  // hangs up without a reply
  server.setBody("/game/here", "yes");
  // The order matters: the first failure is told, the second stays quiet, the answer resets that
  // state, and the last failure is told again.
  for (const char* path : {"gone", "gone", "here", "gone"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(post(path, "").success, std::string(path) == "here");
  }
  int told = 0;
  int quiet = 0;
  for (const kri_test::LogLine& line : log.entries()) {
    if (line.tag != "HttpSender") continue;
    EXPECT_NE(line.level, brio::LogLevel::Warn) << line.message;
    if (line.message.find("does not answer") != std::string::npos) {
      EXPECT_EQ(line.level, brio::LogLevel::Info);
      // rfind with position 0 looks only at the start, so the message has to begin with the
      // server's address.
      EXPECT_EQ(line.message.rfind(server.url(""), 0), 0u) << line.message;
      ++told;
    }
    // The repeated failure still leaves one line, but at debug level.
    if (line.level == brio::LogLevel::Debug) ++quiet;
  }
  EXPECT_EQ(told, 2);  // the first failure, and the first after it answered
  EXPECT_EQ(quiet, 1);
}

}  // namespace

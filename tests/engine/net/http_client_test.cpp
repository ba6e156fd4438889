#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/director.h"
#include "engine/net/curl_transfer.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/loopback_http_server.h"

namespace {

using brio::HttpClient;
using brio::HttpMethod;
using brio::HttpRequest;
using brio::HttpResponse;
using kri_test::LoopbackHttpServer;
using kri_test::LoopbackRoute;
using namespace std::chrono_literals;

class HttpClientTest : public ::testing::Test {
 protected:
  void TearDown() override {
    HttpClient::destroyInstance();
    brio::Director::resetForTests();
  }

  // Sends request and runs frames until its response arrives.
  std::optional<HttpResponse> sendAndWait(HttpRequest request, std::chrono::milliseconds timeout = 5000ms) {
    std::optional<HttpResponse> result;
    request.onResponse = [&result](const HttpResponse& response) { result = response; };
    HttpClient::getInstance().send(std::move(request));
    kri_test::pumpUntil([&] { return result.has_value(); }, timeout);
    return result;
  }

  static HttpRequest requestFor(const std::string& url, HttpMethod method = HttpMethod::Get) {
    HttpRequest request;
    request.url = url;
    request.method = method;
    return request;
  }

  LoopbackHttpServer server;
};

TEST_F(HttpClientTest, GetDeliversStatusBodyHeadersAndTag) {
  LoopbackRoute route;
  route.body = "hello there";
  route.headers = {"X-Reply: yes"};
  server.setRoute("/hello", route);
  HttpRequest request = requestFor(server.url("/hello?id=3"));
  request.headers = {"X-Client: 7"};
  request.tag = "greeting";

  const auto response = sendAndWait(request);
  ASSERT_TRUE(response);
  EXPECT_TRUE(response->succeeded);
  EXPECT_EQ(response->responseCode, 200);
  EXPECT_EQ(response->body, "hello there");
  EXPECT_NE(response->headers.find("X-Reply: yes\r\n"), std::string::npos);
  EXPECT_EQ(response->tag, "greeting");
  EXPECT_EQ(response->url, server.url("/hello?id=3"));
  EXPECT_TRUE(response->errorText.empty());

  const auto received = server.requests();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].method, "GET");
  EXPECT_EQ(received[0].target, "/hello?id=3");
  EXPECT_EQ(received[0].headers.at("x-client"), "7");
}

TEST_F(HttpClientTest, BodyBytesReachTheServerUnchangedForEachMethod) {
  const std::string bytes("a=1&b=\0\xff\n2", 11);
  struct Case {
    HttpMethod method;
    const char* name;
    std::string expectedBody;
  };
  const Case cases[] = {
      {HttpMethod::Post, "POST", bytes},
      {HttpMethod::Put, "PUT", bytes},
      {HttpMethod::Delete, "DELETE", ""},
      {HttpMethod::Get, "GET", ""},
  };
  server.setBody("/echo", "ok");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpRequest request = requestFor(server.url("/echo"), c.method);
    request.body = bytes;
    const auto response = sendAndWait(request);
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->succeeded);
    EXPECT_EQ(response->body, "ok");
    const auto last = server.requests().back();
    EXPECT_EQ(last.method, c.name);
    EXPECT_EQ(last.body, c.expectedBody);
  }
}

TEST_F(HttpClientTest, EmptyPostBodyIsSentAsZeroLength) {
  server.setBody("/time", "1700000000.25 x");
  const auto response = sendAndWait(requestFor(server.url("/time"), HttpMethod::Post));
  ASSERT_TRUE(response);
  EXPECT_EQ(response->body, "1700000000.25 x");
  const auto last = server.requests().back();
  EXPECT_EQ(last.method, "POST");
  EXPECT_EQ(last.headers.at("content-length"), "0");
}

TEST_F(HttpClientTest, ErrorStatusesAreCompletedExchangesWithTheirCodeAndBody) {
  LoopbackRoute broken;
  broken.status = 500;
  broken.body = "oops";
  server.setRoute("/broken", broken);
  struct Case {
    const char* path;
    long status;
    const char* body;
  };
  for (const Case& c : {Case{"/missing", 404, ""}, Case{"/broken", 500, "oops"}}) {
    SCOPED_TRACE(c.path);
    const auto response = sendAndWait(requestFor(server.url(c.path)));
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->succeeded);
    EXPECT_EQ(response->responseCode, c.status);
    EXPECT_EQ(response->body, c.body);
  }
}

TEST_F(HttpClientTest, TransportFailuresReportNoStatusAndTheirText) {
  LoopbackRoute hangUp;
  hangUp.closeWithoutReply = true;
  server.setRoute("/hang-up", hangUp);
  LoopbackRoute redirect;
  redirect.status = 302;
  redirect.headers = {"Location: file:///etc/hostname"};
  server.setRoute("/to-file", redirect);
  const std::string cases[] = {
      "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort()) + "/refused",
      server.url("/hang-up"),
      server.url("/to-file"),
      "file:///etc/hostname",
      "not a url",
  };
  for (const std::string& url : cases) {
    SCOPED_TRACE(url);
    const auto response = sendAndWait(requestFor(url));
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->succeeded);
    EXPECT_EQ(response->responseCode, url == server.url("/to-file") ? 302 : 0);
    EXPECT_FALSE(response->errorText.empty());
    EXPECT_TRUE(response->body.empty());
  }
}

TEST_F(HttpClientTest, StalledReplyIsCutByTheReadTimeout) {
  LoopbackRoute slow;
  slow.delay = 4000ms;
  slow.body = "too late";
  server.setRoute("/slow", slow);
  struct Case {
    const char* name;
    int clientRead;
    int requestRead;
  };
  for (const Case& c : {Case{"client-wide", 1, 0}, Case{"per request", 30, 1}}) {
    SCOPED_TRACE(c.name);
    HttpClient::getInstance().setTimeoutForRead(c.clientRead);
    HttpRequest request = requestFor(server.url("/slow"));
    request.readTimeoutSeconds = c.requestRead;
    const auto start = std::chrono::steady_clock::now();
    const auto response = sendAndWait(request, 6000ms);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->succeeded);
    EXPECT_EQ(response->responseCode, 0);
    EXPECT_FALSE(response->errorText.empty());
    EXPECT_LT(elapsed, 3500ms);
  }
}

TEST_F(HttpClientTest, ConnectionThatCannotBeOpenedIsCutByTheConnectTimeout) {
  kri_test::LoopbackStalledPort stalled;
  ASSERT_NE(stalled.port(), 0);
  HttpClient::getInstance().setTimeoutForConnect(1);
  HttpClient::getInstance().setTimeoutForRead(30);
  const auto start = std::chrono::steady_clock::now();
  const auto response = sendAndWait(requestFor("http://127.0.0.1:" + std::to_string(stalled.port()) + "/"), 6000ms);
  ASSERT_TRUE(response);
  EXPECT_FALSE(response->succeeded);
  EXPECT_EQ(response->responseCode, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3000ms);
}

TEST_F(HttpClientTest, TimeoutsKeepTheLastValueSetUntilTheClientIsDestroyed) {
  HttpClient& client = HttpClient::getInstance();
  client.setTimeoutForConnect(3);
  client.setTimeoutForRead(4);
  EXPECT_EQ(client.getTimeoutForConnect(), 3);
  EXPECT_EQ(client.getTimeoutForRead(), 4);
  HttpClient::destroyInstance();
  EXPECT_EQ(HttpClient::getInstance().getTimeoutForConnect(), HttpClient::kDefaultConnectTimeoutSeconds);
  EXPECT_EQ(HttpClient::getInstance().getTimeoutForRead(), HttpClient::kDefaultReadTimeoutSeconds);
}

TEST_F(HttpClientTest, ResponsesRunOnlyOnTheEngineThreadInsideAFrame) {
  server.setBody("/a", "A");
  server.setBody("/b", "B");
  std::vector<std::string> bodies;
  std::vector<std::thread::id> threads;
  for (const char* path : {"/a", "/b"}) {
    HttpRequest request = requestFor(server.url(path));
    request.onResponse = [&](const HttpResponse& response) {
      bodies.push_back(response.body);
      threads.push_back(std::this_thread::get_id());
    };
    HttpClient::getInstance().send(request);
  }
  ASSERT_TRUE(server.waitForRequests(2, 5000ms));
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(bodies.empty()) << "delivered outside a frame";

  ASSERT_TRUE(kri_test::pumpUntil([&] { return bodies.size() == 2; }));
  EXPECT_EQ(bodies, (std::vector<std::string>{"A", "B"}));
  for (const auto& id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(HttpClientTest, DestroyInstanceAbortsTheRunningRequestAndDropsQueuedOnes) {
  LoopbackRoute slow;
  slow.delay = 10000ms;
  server.setRoute("/slow", slow);
  int delivered = 0;
  for (int i = 0; i < 3; ++i) {
    HttpRequest request = requestFor(server.url("/slow"));
    request.onResponse = [&delivered](const HttpResponse&) { ++delivered; };
    HttpClient::getInstance().send(request);
  }
  ASSERT_TRUE(server.waitForRequests(1, 5000ms));
  const auto start = std::chrono::steady_clock::now();
  HttpClient::destroyInstance();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms);
  kri_test::pumpFrames(10);
  EXPECT_EQ(delivered, 0);
  EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(HttpClientTest, ATransferCancelledBeforeItStartsFailsWithoutReachingTheServer) {
  // A worker that takes its job as the client goes (at exit, say) must not start the transfer.
  const std::atomic<bool> cancelled{true};
  HttpResponse response;
  brio::CurlTransfer::perform(requestFor(server.url("/")), brio::TransferLimits{}, cancelled, response);
  EXPECT_FALSE(response.succeeded);
  EXPECT_EQ(response.errorText, "cancelled");
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(HttpClientTest, FailureLogLinesLeaveOutTheQueryString) {
  const kri_test::LogCapture log;
  const std::string url = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort()) +
                          "/me?access_token=SECRET42";
  const auto response = sendAndWait(requestFor(url));
  ASSERT_TRUE(response);
  ASSERT_FALSE(log.empty());
  for (const std::string& line : log.lines()) EXPECT_EQ(line.find("SECRET42"), std::string::npos) << line;
}

TEST(CurlTransferTest, LoggedAddressesDropQueryFragmentAndCredentials) {
  struct Case {
    const char* url;
    const char* logged;
  };
  const Case cases[] = {
      {"https://graph.example/v3.0/42?fields=email&access_token=T", "https://graph.example/v3.0/42"},
      {"http://user:pass@host:8080/path#frag", "http://host:8080/path"},
      {"http://host/a@b/c?x=1", "http://host/a@b/c"},
      {"http://host", "http://host"},
  };
  for (const Case& c : cases) EXPECT_EQ(brio::CurlTransfer::urlForLog(c.url), c.logged) << c.url;
}

}  // namespace

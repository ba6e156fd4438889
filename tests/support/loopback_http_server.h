// A small HTTP/1.1 server for tests: binds 127.0.0.1 on an ephemeral port, answers scripted routes and records the
// requests it received. One connection at a time, one request per connection ("Connection: close"); a request body
// must come with Content-Length (no chunked uploads).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kri_test {

// What the server does for one path.
struct LoopbackRoute {
  int status = 200;
  std::string body;
  // Extra response header lines, each "Name: value" (Content-Length and Connection are always sent).
  std::vector<std::string> headers;
  // Wait before answering (the wait ends early when the server stops).
  std::chrono::milliseconds delay{0};
  // Read the request, then close the connection without any reply.
  bool closeWithoutReply = false;
};

// One request as received.
struct LoopbackRequest {
  std::string method;
  std::string target;                          // path and query, as sent
  std::string path;                            // target without its query
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

// The server thread waits in poll() on the listening socket and a stop pipe, so it never spins and stop() returns
// at once even during a delay. Routes and records are guarded by m_mutex; every member may be called from any thread.
class LoopbackHttpServer {
 public:
  // Binds and starts serving. When it cannot listen, port() is 0 and the running test fails: a test never passes
  // against a server that is not there.
  LoopbackHttpServer();
  // Stops and joins the thread.
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  std::uint16_t port() const { return m_port; }
  // "http://127.0.0.1:<port>" followed by path (which should start with "/").
  std::string url(const std::string& path) const;

  // Replaces the route of path (the target without its query). Unknown paths answer 404 with an empty body.
  void setRoute(const std::string& path, LoopbackRoute route);
  // Shorthand for a 200 reply with body.
  void setBody(const std::string& path, const std::string& body);

  // Copies of the requests received so far, in arrival order.
  std::vector<LoopbackRequest> requests() const;
  std::size_t requestCount() const;
  // Blocks until at least count requests were received or timeout passed; true when they were.
  bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

  void stop();

  // A 127.0.0.1 port that had a listener a moment ago and has none now (connections to it are refused). When no
  // port can be had, the running test fails and 0 comes back.
  static std::uint16_t closedPort();

 private:
  void run();
  void serve(int client);
  bool readRequest(int client, LoopbackRequest& request);
  LoopbackRoute routeFor(const std::string& path) const;
  bool waitOrStop(std::chrono::milliseconds delay) const;

  int m_listenFd = -1;
  int m_stopPipe[2] = {-1, -1};
  std::uint16_t m_port = 0;
  std::thread m_thread;

  mutable std::mutex m_mutex;
  mutable std::condition_variable m_received;
  std::map<std::string, LoopbackRoute> m_routes;  // guarded by m_mutex
  std::vector<LoopbackRequest> m_requests;        // guarded by m_mutex
};

// A 127.0.0.1 port whose connection attempts hang: a listener with a zero backlog that one connection, never
// accepted, already fills. For connect time-outs.
class LoopbackStalledPort {
 public:
  LoopbackStalledPort();
  ~LoopbackStalledPort();
  LoopbackStalledPort(const LoopbackStalledPort&) = delete;
  LoopbackStalledPort& operator=(const LoopbackStalledPort&) = delete;

  // 0 when the port could not be set up.
  std::uint16_t port() const { return m_port; }

 private:
  int m_listenFd = -1;
  int m_fillerFd = -1;
  std::uint16_t m_port = 0;
};

}  // namespace kri_test

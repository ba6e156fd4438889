#include "support/loopback_http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace kri_test {
namespace {

// Limits the wait for the next piece of a request; the time starts again after each piece.
constexpr int kReadTimeoutMs = 5000;
// Checked against the received bytes, head included, and against the declared body length.
constexpr std::size_t kMaxRequestBytes = 16 * 1024 * 1024;

int bindLoopback(std::uint16_t& port, int backlog = 16) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port, which getsockname() then reports.
  addr.sin_port = 0;
  socklen_t len = sizeof(addr);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(fd, backlog) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd);
    return -1;
  }
  port = ntohs(addr.sin_port);
  return fd;
}

const char* reasonFor(int status) {
  switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Parses the request line and header lines of head (without the blank line).
bool parseHead(const std::string& head, LoopbackRequest& request) {
  std::size_t lineEnd = head.find("\r\n");
  const std::string requestLine = head.substr(0, lineEnd);
  const auto sp1 = requestLine.find(' ');
  const auto sp2 = requestLine.find(' ', sp1 + 1);
  // Without a first space, sp1 + 1 wraps to 0, a valid start for the second search, so both
  // results can be tested together here.
  if (sp1 == std::string::npos || sp2 == std::string::npos) return false;
  // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, giving the method "GET", the target
  // "/a?b=1" and the path "/a".
  request.method = requestLine.substr(0, sp1);
  request.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
  request.path = request.target.substr(0, request.target.find('?'));
  while (lineEnd != std::string::npos) {
    const std::size_t start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
    const auto colon = line.find(':');
    if (colon != std::string::npos) request.headers[lower(trim(line.substr(0, colon)))] = trim(line.substr(colon + 1));
  }
  return true;
}

void sendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // send() may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
    // into an error instead of a SIGPIPE that would end the test process.
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
  m_listenFd = bindLoopback(m_port);
  if (m_listenFd < 0 || ::pipe2(m_stopPipe, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "the loopback HTTP server cannot listen on 127.0.0.1: " << std::strerror(errno);
    m_port = 0;
    return;
  }
  // Started last, because run() uses the descriptors set up above. Clients that connect earlier
  // wait in the listen backlog.
  m_thread = std::thread([this] { run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  // The thread must be joined before the descriptors it polls are closed.
  stop();
  for (int fd : {m_listenFd, m_stopPipe[0], m_stopPipe[1]}) {
    if (fd >= 0) ::close(fd);
  }
}

std::string LoopbackHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void LoopbackHttpServer::setRoute(const std::string& path, LoopbackRoute route) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_routes[path] = std::move(route);
}

void LoopbackHttpServer::setBody(const std::string& path, const std::string& body) {
  LoopbackRoute route;
  route.body = body;
  setRoute(path, std::move(route));
}

std::vector<LoopbackRequest> LoopbackHttpServer::requests() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requests;
}

std::size_t LoopbackHttpServer::requestCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requests.size();
}

bool LoopbackHttpServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(m_mutex);
  // The predicate is tested before waiting, so requests that have already arrived count, and again
  // after each wake-up.
  return m_received.wait_for(lock, timeout, [&] { return m_requests.size() >= count; });
}

void LoopbackHttpServer::stop() {
  // Not joinable after a failed construction or an earlier stop(), so the destructor may call this
  // again.
  if (!m_thread.joinable()) return;
  const char byte = 1;
  (void)!::write(m_stopPipe[1], &byte, 1);
  m_thread.join();
}

std::uint16_t LoopbackHttpServer::closedPort() {
  std::uint16_t port = 0;
  const int fd = bindLoopback(port);
  if (fd < 0) {
    ADD_FAILURE() << "no free 127.0.0.1 port to close: " << std::strerror(errno);
    return 0;
  }
  ::close(fd);
  return port;
}

void LoopbackHttpServer::run() {
  for (;;) {
    pollfd fds[2] = {{m_listenFd, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // Stopping wins over a waiting connection, which is then left unanswered.
    if (fds[1].revents != 0) return;
    if ((fds[0].revents & POLLIN) == 0) continue;
    const int client = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    serve(client);
    ::close(client);
  }
}

void LoopbackHttpServer::serve(int client) {
  LoopbackRequest request;
  if (!readRequest(client, request)) return;
  // The route is copied before the request is recorded, so a test that waits for the request and
  // then calls setRoute() changes only later replies.
  const LoopbackRoute route = routeFor(request.path);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.push_back(request);
  }
  // Waiters wake before the delay and the reply, so waitForRequests() can return while the client
  // is still waiting.
  m_received.notify_all();
  if (!waitOrStop(route.delay) || route.closeWithoutReply) return;
  std::string reply = "HTTP/1.1 " + std::to_string(route.status) + " " + reasonFor(route.status) + "\r\n";
  for (const std::string& header : route.headers) reply += header + "\r\n";
  reply += "Content-Length: " + std::to_string(route.body.size()) + "\r\nConnection: close\r\n\r\n";
  reply += route.body;
  sendAll(client, reply);
}

// Reads head and body (by Content-Length) with a deadline; false when the peer closed early, the server stops, or
// the request is malformed or too large.
bool LoopbackHttpServer::readRequest(int client, LoopbackRequest& request) {
  std::string buffer;
  std::size_t headEnd = std::string::npos;
  // npos means that the full size is unknown, which keeps the loop reading until the head has been
  // parsed.
  std::size_t wanted = std::string::npos;
  char chunk[8192];
  while (wanted == std::string::npos || buffer.size() < wanted) {
    pollfd fds[2] = {{client, POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
    const int ready = ::poll(fds, 2, kReadTimeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || fds[1].revents != 0) return false;
    const ssize_t n = ::recv(client, chunk, sizeof(chunk), 0);
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(n));
    if (buffer.size() > kMaxRequestBytes) return false;
    // The whole buffer is searched, so a blank line split across two reads is still found. Once
    // headEnd is set, the head is not parsed again.
    if (headEnd == std::string::npos && (headEnd = buffer.find("\r\n\r\n")) != std::string::npos) {
      if (!parseHead(buffer.substr(0, headEnd), request)) return false;
      const auto length = request.headers.find("content-length");
      const bool hasLength = length != request.headers.end();
      const std::size_t bodySize = hasLength ? std::strtoull(length->second.c_str(), nullptr, 10) : 0;
      // Refusing a huge declared length here also keeps the sum below from wrapping.
      if (bodySize > kMaxRequestBytes) return false;
      // A 50-byte head with a Content-Length of 10 gives 64, and the body is then the 10 bytes
      // from offset 54. Bytes beyond that are ignored.
      wanted = headEnd + 4 + bodySize;
    }
  }
  request.body = buffer.substr(headEnd + 4, wanted - headEnd - 4);
  return true;
}

LoopbackRoute LoopbackHttpServer::routeFor(const std::string& path) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  const auto it = m_routes.find(path);
  if (it != m_routes.end()) return it->second;
  LoopbackRoute notFound;
  notFound.status = 404;
  return notFound;
}

// Sleeps for delay unless stop() is called first; true when the full delay passed.
bool LoopbackHttpServer::waitOrStop(std::chrono::milliseconds delay) const {
  if (delay.count() <= 0) return true;
  pollfd fd = {m_stopPipe[0], POLLIN, 0};
  const auto deadline = std::chrono::steady_clock::now() + delay;
  for (;;) {
    // The time left is worked out again on each pass, so an interrupted poll() does not restart
    // the delay. The cast drops fractions, so less than a millisecond left counts as done.
    const auto now = std::chrono::steady_clock::now();
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
    if (left.count() <= 0) return true;
    const int ready = ::poll(&fd, 1, static_cast<int>(left.count()));
    if (ready > 0) return false;
    if (ready < 0 && errno != EINTR) return false;
  }
}

LoopbackStalledPort::LoopbackStalledPort() {
  std::uint16_t port = 0;
  m_listenFd = bindLoopback(port, 0);
  if (m_listenFd < 0) return;
  m_fillerFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  // The kernel completes this connection without an accept(). The port is published only
  // afterwards, so a non-zero port() means the queue place is taken.
  if (m_fillerFd >= 0 && ::connect(m_fillerFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) m_port = port;
}

LoopbackStalledPort::~LoopbackStalledPort() {
  // The filler stays open for the object's whole life, since it is what occupies the queue.
  for (int fd : {m_fillerFd, m_listenFd}) {
    if (fd >= 0) ::close(fd);
  }
}

}  // namespace kri_test

// A test never passes against a loopback server that is not there.
#include "support/loopback_http_server.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Lowers the soft limit of open files to what is open now, so that no socket can be made while alive.
class NoMoreFiles {
 public:
  NoMoreFiles() {
    getrlimit(RLIMIT_NOFILE, &m_saved);
    const int lowestFree = ::dup(0);
    ::close(lowestFree);
    rlimit lowered = m_saved;
    lowered.rlim_cur = static_cast<rlim_t>(lowestFree);
    setrlimit(RLIMIT_NOFILE, &lowered);
  }
  ~NoMoreFiles() { setrlimit(RLIMIT_NOFILE, &m_saved); }

 private:
  rlimit m_saved{};
};

TEST(LoopbackHttpServerTest, AServerThatCannotListenFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(
      {
        const NoMoreFiles limit;
        const kri_test::LoopbackHttpServer server;
        EXPECT_EQ(server.port(), 0);
      },
      "cannot listen on 127.0.0.1");
  EXPECT_NONFATAL_FAILURE(
      {
        const NoMoreFiles limit;
        EXPECT_EQ(kri_test::LoopbackHttpServer::closedPort(), 0);
      },
      "no free 127.0.0.1 port");
}

}  // namespace

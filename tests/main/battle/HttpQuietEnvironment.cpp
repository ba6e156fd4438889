// The framework's utilities send a web-time request on their first use (the battle's pool and scene use them).
// Before the binary exits, the HTTP worker is stopped and joined, so that no worker thread is still setting up its
// TLS library while the process tears that library down.
#include <gtest/gtest.h>

#include "engine/net/http_client.h"

namespace {

class HttpQuietEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { brio::HttpClient::destroyInstance(); }
};

const ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(new HttpQuietEnvironment);

}  // namespace

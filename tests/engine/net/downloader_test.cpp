#include "engine/net/downloader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "support/frames.h"
#include "support/loopback_http_server.h"
#include "support/temp_dir.h"

namespace {

using brio::Downloader;
using brio::FileUtils;
using kri_test::LoopbackHttpServer;
using kri_test::LoopbackRoute;
using namespace std::chrono_literals;

// What one task reported.
struct Report {
  std::string kind;  // "data", "file" or "error"
  std::string identifier;
  std::string payload;  // data, storage path or error message
  int errorCode = 0;
  std::thread::id thread;
};

class DownloaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    downloader = std::make_unique<Downloader>();
    downloader->onDataTaskSuccess = [this](const std::string& id, const std::string& data) {
      report = Report{"data", id, data, 0, std::this_thread::get_id()};
    };
    downloader->onFileTaskSuccess = [this](const std::string& id, const std::string& path) {
      report = Report{"file", id, path, 0, std::this_thread::get_id()};
    };
    downloader->onTaskError = [this](const std::string& id, int code, const std::string& message) {
      report = Report{"error", id, message, code, std::this_thread::get_id()};
    };
  }
  void TearDown() override {
    downloader.reset();
    brio::Director::resetForTests();
  }

  bool waitForReport() {
    return kri_test::pumpUntil([this] { return report.has_value(); });
  }

  LoopbackHttpServer server;
  kri_test::TempDir folder{"kri-net"};
  std::unique_ptr<Downloader> downloader;
  std::optional<Report> report;
};

TEST_F(DownloaderTest, DataTaskHandsTheBodyToTheEngineThread) {
  const std::string image("\x89PNG\r\n\x1a\n\0\0", 10);
  server.setBody("/v3.0/42/picture", image);
  downloader->createDownloadDataTask(server.url("/v3.0/42/picture?height=50&width=60"), "42_50_60");
  ASSERT_TRUE(waitForReport());
  EXPECT_EQ(report->kind, "data");
  EXPECT_EQ(report->identifier, "42_50_60");
  EXPECT_EQ(report->payload, image);
  EXPECT_EQ(report->thread, std::this_thread::get_id());
}

TEST_F(DownloaderTest, FailuresReportTheHttpStatusOrZero) {
  LoopbackRoute broken;
  broken.status = 500;
  broken.body = "error page";
  server.setRoute("/broken", broken);
  struct Case {
    std::string url;
    int code;
  };
  const Case cases[] = {
      {server.url("/missing"), 404},
      {server.url("/broken"), 500},
      {"http://127.0.0.1:" + std::to_string(LoopbackHttpServer::closedPort()) + "/x", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    report.reset();
    downloader->createDownloadDataTask(c.url, "pic");
    ASSERT_TRUE(waitForReport());
    EXPECT_EQ(report->kind, "error");
    EXPECT_EQ(report->identifier, "pic");
    EXPECT_EQ(report->errorCode, c.code);
    EXPECT_FALSE(report->payload.empty());
  }
}

TEST_F(DownloaderTest, FileTaskReplacesTheFileOnlyWhenTheDownloadCompletes) {
  FileUtils& files = FileUtils::getInstance();
  const std::string path = folder.file("picture.png");
  ASSERT_TRUE(files.writeStringToFile("old", path));
  server.setBody("/new.png", "new bytes");

  downloader->createDownloadFileTask(server.url("/missing.png"), path, "p");
  ASSERT_TRUE(waitForReport());
  EXPECT_EQ(report->kind, "error");
  EXPECT_EQ(files.getStringFromFile(path), "old");
  EXPECT_FALSE(files.isFileExist(path + ".part"));

  report.reset();
  downloader->createDownloadFileTask(server.url("/new.png"), path, "p");
  ASSERT_TRUE(waitForReport());
  EXPECT_EQ(report->kind, "file");
  EXPECT_EQ(report->payload, path);
  EXPECT_EQ(files.getStringFromFile(path), "new bytes");
  EXPECT_FALSE(files.isFileExist(path + ".part"));
}

TEST_F(DownloaderTest, FileTaskIntoAMissingFolderFails) {
  server.setBody("/a", "bytes");
  downloader->createDownloadFileTask(server.url("/a"), folder.file("no/such/folder/a"), "a");
  ASSERT_TRUE(waitForReport());
  EXPECT_EQ(report->kind, "error");
  EXPECT_EQ(report->errorCode, 0);
}

TEST_F(DownloaderTest, NothingIsReportedAfterTheDownloaderIsDestroyed) {
  LoopbackRoute slow;
  slow.delay = 300ms;
  slow.body = "late";
  server.setRoute("/slow", slow);
  server.setBody("/fast", "fast");
  downloader->createDownloadDataTask(server.url("/fast"), "fast");
  downloader->createDownloadDataTask(server.url("/slow"), "slow");
  ASSERT_TRUE(server.waitForRequests(2, 5000ms));
  std::this_thread::sleep_for(400ms);  // both answers are posted, none delivered yet
  downloader.reset();
  kri_test::pumpFrames(5);
  EXPECT_FALSE(report.has_value());
}

}  // namespace

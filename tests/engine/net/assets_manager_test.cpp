/*
 * Drives complete hot updates of an AssetsManager against a loopback HTTP server and a temporary
 * folder. The fixture writes a local manifest, serves a remote one with its files, and records the
 * manager's events through a listener on the director's dispatcher. Downloads make progress only
 * while frames are pumped, so run() starts an action and pumps until an event ends it. Tests then
 * compare the recorded codes, the paths the server was asked for and the files in the storage
 * folder. A hook called from inside the listener lets a test act in the middle of an update, for
 * example to retry or to release the manager.
 */
#include "engine/net/assets_manager.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/file_utils.h"
#include "engine/net/event_listener_assets_manager.h"
#include "support/file_utils_scope.h"
#include "support/frames.h"
#include "support/loopback_http_server.h"
#include "support/temp_dir.h"

namespace {

using brio::AssetsManager;
using brio::EventAssetsManager;
using brio::FileUtils;
using brio::RefPtr;
using kri_test::LoopbackHttpServer;
using Code = EventAssetsManager::EventCode;

// Lower-case hex digest in the form the manifests carry: MD5 gives 16 bytes, hence 32 characters.
std::string md5Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // High half of the byte first, so 0x3a becomes "3a".
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

// Copies of what an event said, so that tests can read it after the callback has returned.
struct Recorded {
  Code code;
  std::string assetId;
  std::string message;
  float percent;
  float percentByFile;
};

// Files are described by their content; a manifest lists each file's MD5 and size.
using Files = std::map<std::string, std::string>;

class AssetsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The trailing slash lets tests append asset names directly.
    storage = folder.file("storage/");
    localPath = folder.file("local.manifest");
  }

  void TearDown() override {
    // The manager goes first, while the director whose dispatcher carries its events is still
    // there.
    manager.reset();
    brio::Director::resetForTests();
  }

  std::string manifestJson(const std::string& version, const Files& assets, bool withVersionUrl = false) const {
    std::string json = "{\"packageUrl\":\"" + server.url("/files") + "\",\"remoteManifestUrl\":\"" +
                       server.url("/project.manifest") + "\",";
    if (withVersionUrl) json += "\"remoteVersionUrl\":\"" + server.url("/version.manifest") + "\",";
    json += "\"version\":\"" + version + "\",\"assets\":{";
    // Empty before the first entry and a comma from then on, so no comma is left over at the end,
    // and an empty file list gives valid JSON too.
    const char* separator = "";
    for (const auto& [name, content] : assets) {
      std::string escaped;
      // Doubles backslashes, so the name dir\back.txt survives JSON parsing unchanged. Nothing
      // else is escaped, so asset names must not contain quotes or control characters.
      for (char c : name) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
      json += separator;
      json += "\"" + escaped + "\":{\"md5\":\"" + md5Hex(content) + "\",\"size\":" + std::to_string(content.size()) +
              "}";
      separator = ",";
    }
    return json + "}}";
  }

  // Writes the local manifest, serves the remote one and every remote file, and makes the manager.
  void prepare(const std::string& localVersion, const Files& localAssets, const std::string& remoteVersion,
               const Files& remoteAssets) {
    // A fatal check leaves only this helper, not the test that called it.
    ASSERT_TRUE(files.writeStringToFile(manifestJson(localVersion, localAssets), localPath));
    // Kept so that tests can compare the manifest saved in storage with the served one, byte for
    // byte.
    remoteText = manifestJson(remoteVersion, remoteAssets);
    server.setBody("/project.manifest", remoteText);
    for (const auto& [name, content] : remoteAssets) server.setBody("/files/" + name, content);
    createManager();
  }

  void createManager() {
    manager = AssetsManager::create(localPath, storage, brio::DownloaderHints{2, 2});
    ASSERT_TRUE(manager);
    auto* listener = brio::EventListenerAssetsManager::create(manager.get(), [this](EventAssetsManager* event) {
      // Events must carry the manager that the listener was made for.
      EXPECT_EQ(event->getAssetsManager(), manager.get());
      // Stored before the hook runs, so inside the hook events.back() is already the current
      // event.
      events.push_back({event->getEventCode(), event->getAssetId(), event->getMessage(), event->getPercent(),
                        event->getPercentByFile()});
      // Comes last because the hook may release the manager, after which the event should not be
      // asked for more.
      if (onEvent) onEvent(event);
    });
    brio::Director::getInstance().getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
  }

  // Runs update() (or the given start) and frames until an event that ends the run; returns that event's code.
  Code run(const std::function<void()>& start) {
    // Only events from this index on count, so the end of an earlier run cannot end this one.
    const std::size_t first = events.size();
    start();
    const bool ended = kri_test::pumpUntil([&] {
      for (std::size_t i = first; i < events.size(); ++i) {
        const Code c = events[i].code;
        // These four codes are stages of a run. ErrorUpdating is among them because it concerns
        // one file; the run goes on and later ends with UpdateFailed. Any other code ends the run.
        if (c != Code::NewVersionFound && c != Code::UpdateProgression && c != Code::AssetUpdated &&
            c != Code::ErrorUpdating) {
          return true;
        }
      }
      return false;
    });
    EXPECT_TRUE(ended);
    // ErrorDecompress stands for "never ended" here: no test expects it, so a timeout also fails
    // the caller's comparison.
    return ended ? events.back().code : Code::ErrorDecompress;
  }
  Code runUpdate() {
    return run([this] { manager->update(); });
  }

  std::vector<Code> codes() const {
    std::vector<Code> result;
    for (const Recorded& e : events) result.push_back(e.code);
    return result;
  }
  // In the order the server lists its requests, so tests can tell both what was fetched and what
  // was left alone.
  std::vector<std::string> requestedPaths() const {
    std::vector<std::string> paths;
    for (const auto& request : server.requests()) paths.push_back(request.path);
    return paths;
  }

  FileUtils& files = FileUtils::getInstance();
  LoopbackHttpServer server;
  kri_test::FileUtilsScope savedSearchPaths;
  kri_test::TempDir folder{"kri-net"};
  std::string storage;
  std::string localPath;
  std::string remoteText;
  RefPtr<AssetsManager> manager;
  std::vector<Recorded> events;
  // Optional hook; while it is empty, the listener only records.
  std::function<void(EventAssetsManager*)> onEvent;
};

TEST_F(AssetsManagerTest, SameOrOlderRemoteVersionIsUpToDateWithoutDownloads) {
  // One equal version, one that is equal once the missing part counts as zero, and one that is
  // older.
  for (const char* remote : {"1.2", "1.2.0", "1.1.9"}) {
    SCOPED_TRACE(remote);
    events.clear();
    // The contents of a.png differ, so only the version comparison can keep it from being
    // downloaded.
    prepare("1.2", {{"a.png", "old"}}, remote, {{"a.png", "new"}});
    EXPECT_EQ(manager->getLocalManifest()->getVersion(), "1.2");
    EXPECT_EQ(runUpdate(), Code::AlreadyUpToDate);
    EXPECT_EQ(codes(), std::vector<Code>{Code::AlreadyUpToDate});
    EXPECT_EQ(manager->getState(), AssetsManager::State::UpToDate);
    EXPECT_EQ(manager->getRemoteManifest()->getVersion(), remote);
  }
  // Covers the requests of all three rounds, as the server is shared between them.
  for (const std::string& path : requestedPaths()) EXPECT_EQ(path, "/project.manifest");
}

TEST_F(AssetsManagerTest, VersionFileThatIsNotNewerSkipsTheManifest) {
  // The last argument adds the address of the small version file, which is asked for before the
  // full manifest.
  ASSERT_TRUE(files.writeStringToFile(manifestJson("3.0", {}, true), localPath));
  server.setBody("/version.manifest", R"({"version":"3.0"})");
  createManager();
  EXPECT_EQ(runUpdate(), Code::AlreadyUpToDate);
  // Version 3.0 is not newer than 3.0, so the full manifest is never requested.
  EXPECT_EQ(requestedPaths(), std::vector<std::string>{"/version.manifest"});
}

TEST_F(AssetsManagerTest, NewVersionDownloadsTheChangedFilesAndBecomesTheLocalVersion) {
  const Files local = {{"a.png", "old a"}, {"same.txt", "same"}};
  const Files remote = {{"a.png", "new a!"}, {"dir/b.txt", "bee"}, {"same.txt", "same"}};
  // Parts compare as numbers: 10 is above 9, although "1.10" sorts before "1.9" as text.
  prepare("1.9", local, "1.10", remote);

  EXPECT_EQ(runUpdate(), Code::UpdateFinished);
  EXPECT_EQ(events.front().code, Code::NewVersionFound);
  std::vector<std::string> updated;
  for (const Recorded& e : events) {
    if (e.code == Code::AssetUpdated) updated.push_back(e.assetId);
  }
  EXPECT_EQ(updated, (std::vector<std::string>{"a.png", "dir/b.txt"}));
  // The last event is UpdateFinished, so the one before it has to be the final progress report.
  const Recorded& lastProgress = events[events.size() - 2];
  EXPECT_EQ(lastProgress.code, Code::UpdateProgression);
  EXPECT_FLOAT_EQ(lastProgress.percent, 100.f);
  EXPECT_FLOAT_EQ(lastProgress.percentByFile, 100.f);

  EXPECT_EQ(files.getStringFromFile(storage + "a.png"), "new a!");
  EXPECT_EQ(files.getStringFromFile(storage + "dir/b.txt"), "bee");
  // Storage receives just the changed files; an unchanged one keeps its original place.
  EXPECT_FALSE(files.isFileExist(storage + "same.txt"));
  EXPECT_EQ(files.getStringFromFile(storage + "project.manifest"), remoteText);
  for (const std::string& path : requestedPaths()) EXPECT_NE(path, "/files/same.txt");
  // Storage has to come first in the search paths, or the lookup below could find an older a.png
  // elsewhere.
  EXPECT_EQ(files.getSearchPaths().front(), storage);
  EXPECT_EQ(files.fullPathForFilename("a.png"), storage + "a.png");
  EXPECT_EQ(manager->getLocalManifest()->getVersion(), "1.10");

  // A later run starts from the downloaded version.
  manager.reset();
  events.clear();
  // The file at localPath still says 1.9, so the 1.10 below can come only from the manifest saved
  // in storage.
  createManager();
  EXPECT_EQ(manager->getLocalManifest()->getVersion(), "1.10");
  EXPECT_EQ(runUpdate(), Code::AlreadyUpToDate);
}

TEST_F(AssetsManagerTest, BadDigestFailsTheFileAndTheUpdateUntilARetrySucceeds) {
  prepare("1.0", {}, "1.1", {{"a.png", "aaa"}, {"b.txt", "bbb"}});
  // Replaced after prepare(), so the manifest still lists the digest of "bbb" while the server
  // delivers something else.
  server.setBody("/files/b.txt", "corrupted");
  int retries = 0;
  onEvent = [&](EventAssetsManager* event) {
    // The counter moves only on UpdateFailed. The first failure sees 0 and goes on to retry; a
    // second would return here, so a lasting failure cannot loop for ever.
    if (event->getEventCode() != Code::UpdateFailed || retries++ > 0) return;
    EXPECT_EQ(manager->getFailedCount(), 1u);
    // Nothing replaced and no new manifest before every file is verified.
    EXPECT_FALSE(files.isFileExist(storage + "a.png"));
    EXPECT_FALSE(files.isFileExist(storage + "b.txt"));
    EXPECT_FALSE(files.isFileExist(storage + "project.manifest"));
    server.setBody("/files/b.txt", "bbb");
    manager->downloadFailedAssets();  // from inside the event, as the hot-update component does
  };

  EXPECT_EQ(runUpdate(), Code::UpdateFailed);
  bool sawBadDigest = false;
  for (const Recorded& e : events) {
    if (e.code == Code::ErrorUpdating) {
      EXPECT_EQ(e.assetId, "b.txt");
      EXPECT_EQ(e.message, "MD5 mismatch");
      sawBadDigest = true;
    }
  }
  EXPECT_TRUE(sawBadDigest);
  ASSERT_EQ(retries, 1);

  // run() stopped at the failure, so the retry begun inside the event needs more frames to finish.
  ASSERT_TRUE(kri_test::pumpUntil([&] { return events.back().code == Code::UpdateFinished; }));
  EXPECT_EQ(manager->getFailedCount(), 0u);
  EXPECT_EQ(files.getStringFromFile(storage + "a.png"), "aaa");
  EXPECT_EQ(files.getStringFromFile(storage + "b.txt"), "bbb");
  EXPECT_EQ(files.getStringFromFile(storage + "project.manifest"), remoteText);
  // One fetch of a.png over both attempts means its verified download was kept from the first.
  int aFetches = 0;
  for (const std::string& path : requestedPaths()) aFetches += path == "/files/a.png";
  EXPECT_EQ(aFetches, 1) << "the retry fetches only the failed file";
}

TEST_F(AssetsManagerTest, AssetNamesLeavingTheStorageFolderAreRefused) {
  // One name climbs out with "..", one is an absolute path, one uses a backslash; ok.txt is the
  // control that must be accepted.
  const Files remote = {{"../escape.txt", "x"}, {"/tmp/absolute.txt", "x"}, {"dir\\back.txt", "x"}, {"ok.txt", "fine"}};
  prepare("1", {}, "2", remote);
  EXPECT_EQ(runUpdate(), Code::UpdateFailed);
  std::vector<std::string> refused;
  for (const Recorded& e : events) {
    if (e.code == Code::ErrorUpdating) refused.push_back(e.assetId);
  }
  EXPECT_EQ(refused.size(), 3u);
  for (const std::string& name : refused) EXPECT_NE(name, "ok.txt");
  EXPECT_EQ(manager->getFailedCount(), 3u);
  // Refused names are not even requested, while ok.txt is fetched although the update as a whole
  // fails.
  EXPECT_EQ(requestedPaths(), (std::vector<std::string>{"/project.manifest", "/files/ok.txt"}));
  // Storage lies directly in this folder, so "../escape.txt" would have landed here.
  EXPECT_FALSE(files.isFileExist(folder.file("escape.txt")));
  EXPECT_FALSE(files.isFileExist(storage + "ok.txt")) << "a failed update replaces nothing";

  // A retry refuses them again.
  EXPECT_EQ(run([this] { manager->downloadFailedAssets(); }), Code::UpdateFailed);
  // Still three and not six: the retry does not add to the earlier count.
  EXPECT_EQ(manager->getFailedCount(), 3u);
}

TEST_F(AssetsManagerTest, ManifestProblemsEndTheRunWithTheirCode) {
  struct Case {
    const char* name;
    const char* remoteBody;  // nullptr: the remote manifest is not served (404)
    Code expected;
  };
  const Case cases[] = {
      {"not JSON", "<html>gateway</html>", Code::ErrorParseManifest},
      {"no assets", R"({"version":"9"})", Code::ErrorParseManifest},
      {"not served", nullptr, Code::ErrorDownloadManifest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    // Runs for each case, which also puts back a valid remote manifest before the lines below
    // spoil it.
    prepare("1", {}, "2", {});
    if (c.remoteBody != nullptr) {
      server.setBody("/project.manifest", c.remoteBody);
    } else {
      server.setRoute("/project.manifest", kri_test::LoopbackRoute{404, "", {}, {}, false});
    }
    EXPECT_EQ(runUpdate(), c.expected);
    // A single event: no NewVersionFound may come before the error.
    EXPECT_EQ(events.size(), 1u);
    EXPECT_FALSE(events.back().message.empty());
    EXPECT_EQ(manager->getLocalManifest()->getVersion(), "1");
  }
}

TEST_F(AssetsManagerTest, MissingOrMalformedLocalManifestIsReportedAtUpdate) {
  // The empty text means that there is no file at all; the other one cannot be parsed.
  for (const char* text : {"", "{broken"}) {
    SCOPED_TRACE(text);
    events.clear();
    files.removeFile(localPath);
    if (*text != '\0') {
      ASSERT_TRUE(files.writeStringToFile(text, localPath));
    }
    createManager();
    // Creating the manager succeeds even so; the problem is reported only once update() is called.
    EXPECT_FALSE(manager->getLocalManifest()->isLoaded());
    manager->update();
    // No frames are pumped in between, so the event has to be delivered from within update()
    // itself.
    EXPECT_EQ(codes(), std::vector<Code>{Code::ErrorNoLocalManifest});
  }
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(AssetsManagerTest, DownloadedVersionOlderThanTheGivenManifestIsIgnored) {
  ASSERT_TRUE(files.createDirectory(storage));
  // Has to be in place before prepare(), because the manager picks its local manifest when it is
  // created.
  ASSERT_TRUE(files.writeStringToFile(manifestJson("1.5", {}), storage + "project.manifest"));
  prepare("2.0", {}, "2.0", {});
  EXPECT_EQ(manager->getLocalManifest()->getVersion(), "2.0");
}

TEST_F(AssetsManagerTest, DestroyDownloadedVersionEmptiesStorageAndRestoresTheGivenManifest) {
  prepare("1", {}, "2", {{"a.png", "aaa"}});
  ASSERT_EQ(runUpdate(), Code::UpdateFinished);
  ASSERT_TRUE(files.isFileExist(storage + "a.png"));

  EXPECT_TRUE(manager->destroyDownloadedVersion());
  EXPECT_TRUE(files.listFiles(storage).empty());
  // The contents go, but the folder itself stays.
  EXPECT_TRUE(files.isDirectoryExist(storage));
  EXPECT_EQ(manager->getLocalManifest()->getVersion(), "1");
  EXPECT_EQ(manager->getState(), AssetsManager::State::Idle);

  // With version 1 back in force, the remote version 2 is newer again and the same file is
  // downloaded a second time.
  events.clear();
  EXPECT_EQ(runUpdate(), Code::UpdateFinished);
  EXPECT_EQ(files.getStringFromFile(storage + "a.png"), "aaa");
}

TEST_F(AssetsManagerTest, UpdateAndDestroyAreRefusedWhileAnUpdateRuns) {
  prepare("1", {}, "2", {{"a.png", "aaa"}});
  manager->update();
  // update() starts the manifest download at once, before any frame has run.
  EXPECT_EQ(manager->getState(), AssetsManager::State::DownloadingManifest);
  manager->update();
  EXPECT_FALSE(manager->destroyDownloadedVersion());
  // The check for an empty list comes first, because back() on an empty vector is undefined.
  ASSERT_TRUE(kri_test::pumpUntil([&] { return !events.empty() && events.back().code == Code::UpdateFinished; }));
  // One request for the manifest and one for a.png; a second run started by the repeated update()
  // would have raised the number.
  EXPECT_EQ(server.requestCount(), 2u);
}

TEST_F(AssetsManagerTest, ReleasingTheManagerDuringADownloadDeliversNothingMore) {
  prepare("1", {}, "2", {{"a.png", "aaa"}});
  onEvent = [&](EventAssetsManager* event) {
    // Drops the fixture's reference from inside the manager's own event, while the update still
    // has a file to fetch.
    if (event->getEventCode() == Code::NewVersionFound) manager.reset();
  };
  manager->update();
  ASSERT_TRUE(kri_test::pumpUntil([&] { return !events.empty(); }));
  // Leaves time for a late download or event to turn up before the checks that there was none.
  kri_test::pumpFrames(30);
  EXPECT_EQ(codes(), std::vector<Code>{Code::NewVersionFound});
  EXPECT_FALSE(files.isFileExist(storage + "a.png"));
}

}  // namespace

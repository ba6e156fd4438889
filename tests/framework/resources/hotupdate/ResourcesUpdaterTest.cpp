// ResourcesUpdater against a loopback server that serves a remote manifest and its files.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/core/scene.h"
#include "framework/resources/ResourcesUpdater.h"
#include "framework/save/CodedText.h"
#include "framework/save/DataCoder.h"
#include "framework/util/MD5Utils.h"
#include "support/file_bytes.h"
#include "support/file_utils_scope.h"
#include "support/frames.h"
#include "support/loopback_http_server.h"
#include "support/temp_dir.h"

namespace {

// Files described by their content.
using Files = std::map<std::string, std::string>;

// Each test gets its own loopback server, temporary folder and scene. A test describes both
// manifests through prepare, takes an updater from makeUpdater, starts it and pumps frames until
// ended reports an outcome. The results are then read from the recording vectors, the server's
// request log and the files in the storage folder.
class ResourcesUpdaterTest : public testing::Test {
 protected:
  void SetUp() override {
    brio::Director::resetForTests();
    // The writable path is set before DataCoder reloads, so whatever the reload derives from that
    // path lies in this test's temporary folder and not in one left by an earlier test.
    files().setWritablePath(dir.folder());
    DataCoder::getInstance()->reloadUserData();
    // The returned path is used as a plain prefix in prepare, with no slash added there, so it has
    // to end in one.
    resources = dir.makeFolder("res");
    files().addSearchPath(resources, true);
    scene = kri_test::runNewScene();
  }

  void TearDown() override { brio::Director::resetForTests(); }

  static brio::FileUtils& files() { return brio::FileUtils::getInstance(); }

  // A manifest laid out over several lines, as a build tool writes it.
  std::string manifestJson(const std::string& version, const Files& assets) const {
    // Version and file names go into the text unescaped, so a test may only pass strings that need
    // no JSON escaping.
    std::string json = "{\n  \"packageUrl\": \"" + server.url("/files") + "\",\n  \"remoteManifestUrl\": \"" +
                       server.url("/project.manifest") + "\",\n  \"version\": \"" + version + "\",\n  \"assets\": {";
    // The separator is written before an entry, not after it, which leaves no trailing comma: two
    // assets give "\n", entry, ",\n", entry. An empty map still gives a valid, empty "assets"
    // object.
    const char* separator = "\n";
    for (const auto& [name, content] : assets) {
      json += separator;
      // Digest and size come from the content handed in here, not from what the server holds.
      // Tests that need a mismatch rely on this: they build the manifest from one content and then
      // give the server another body.
      json += "    \"" + name + "\": {\"md5\": \"" + MD5Utils::getMD5(content, false) +
              "\", \"size\": " + std::to_string(content.size()) + "}";
      separator = ",\n";
    }
    return json + "\n  }\n}\n";
  }

  // The packaged manifest (coded, among the resources) and the remote version with its files on the server.
  void prepare(const Files& localAssets, const std::string& remoteVersion, const Files& remoteAssets) {
    // The packaged side has version 1.0 in every test that calls prepare, so a later "2.0" or
    // "3.0" can only have come from the server. The file name is the one a default updater looks
    // for.
    kri_test::writeFile(resources + "main_updater_encode.manifest",
                        CodedText::resource(manifestJson("1.0", localAssets), true));
    // The manifest has just been written behind the back of FileUtils, so results cached by an
    // earlier lookup of the same name must go before an updater is created.
    files().purgeCachedEntries();
    remoteText = manifestJson(remoteVersion, remoteAssets);
    server.setBody("/project.manifest", remoteText);
    // The route has to match packageUrl plus a slash plus the asset name; "sub/new.txt" is served
    // at "/files/sub/new.txt".
    for (const auto& [name, content] : remoteAssets) server.setBody("/files/" + name, content);
  }

  // A default updater in the scene whose callbacks record into this fixture.
  ResourcesUpdater* makeUpdater() {
    ResourcesUpdater* updater = ResourcesUpdater::create();
    // A fatal ASSERT cannot be used in a function that returns a value, so the failure is recorded
    // here and null is handed back.
    EXPECT_NE(updater, nullptr);
    if (updater == nullptr) return nullptr;
    scene->addChild(updater);
    // Results are appended instead of overwritten, so comparing with a one-element vector also
    // proves that the callback came exactly once.
    updater->setOnErrorCallback([this](int code, const std::string& message) {
      errors.push_back(code);
      lastError = message;
    });
    updater->setOnProgressCallback([this](float percent, float) { progress.push_back(percent); });
    // The recorded flag is true when nothing had to be updated and false when a new version was
    // downloaded.
    updater->setOnSuccessCallback([this](bool upToDate) { successes.push_back(upToDate); });
    return updater;
  }

  // Either outcome ends the wait, so a failed update stops the pumping as well. A test that runs a
  // second update has to clear the vector filled by the first, or this is true before the new run
  // has done anything.
  bool ended() const { return !errors.empty() || !successes.empty(); }
  bool exists(const std::string& path) const { return files().isFileExist(path); }

  // The server's log covers the whole test, so a test with several runs takes the count before a
  // run and looks at the difference.
  std::size_t requestsFor(const std::string& path) const {
    std::size_t count = 0;
    for (const auto& request : server.requests()) count += request.path == path ? 1 : 0;
    return count;
  }

  // Members are destroyed in reverse order of declaration: the temporary folder goes first, then
  // the file utils scope, and the server last. Keep this in mind when moving or adding members.
  kri_test::LoopbackHttpServer server;
  const kri_test::FileUtilsScope fileUtils;  // goes after the folder
  const kri_test::TempDir dir{"kri-hotupdate"};
  std::string resources;
  std::string remoteText;
  brio::Scene* scene = nullptr;
  std::vector<int> errors;
  std::string lastError;
  std::vector<float> progress;
  std::vector<bool> successes;
};

TEST_F(ResourcesUpdaterTest, StorageFolderLiesUnderTheSaveFolderWithANormalisedSubPath) {
  prepare({}, "1.0", {});
  const std::string base = DataCoder::getInstance()->getUserDataPath() + "resupdate/";
  // A backslash becomes a slash, and a closing slash is added where there is none, so the three
  // spellings of "dlc" share one folder. The inner slash of "a/b" stays.
  const std::pair<const char*, std::string> cases[] = {
      {"", base}, {"dlc\\", base + "dlc/"}, {"dlc", base + "dlc/"}, {"dlc/", base + "dlc/"}, {"a/b", base + "a/b/"},
  };
  for (const auto& [subPath, expected] : cases) {
    ResourcesUpdater* updater = ResourcesUpdater::create("main_updater_encode.manifest", subPath);
    ASSERT_NE(updater, nullptr);
    EXPECT_EQ(updater->getUpdatePath(), expected) << subPath;
    EXPECT_EQ(updater->getLocalVersion(), "1.0") << subPath;
    // No update has been started and the updater is not in a scene: creating it is enough to write
    // the temporary local manifest.
    EXPECT_TRUE(exists(expected + "local_updater.tmp")) << subPath;
    EXPECT_EQ(updater->getOnErrorTotalRetryCount(), 1);
    EXPECT_EQ(updater->getOnErrorRestRetryCount(), 1);
  }
}

TEST_F(ResourcesUpdaterTest, FinishedUpdateKeepsTheFilesAndOnlyTheCodedManifest) {
  // The three assets cover the three cases of the comparison: "same.txt" has equal digests and is
  // not requested, "old.txt" has a changed digest, and "sub/new.txt" is absent from the local
  // manifest and also needs a subfolder.
  prepare({{"same.txt", "same"}, {"old.txt", "v1"}}, "2.0",
          {{"same.txt", "same"}, {"old.txt", "v2"}, {"sub/new.txt", "new file"}});
  ResourcesUpdater* updater = makeUpdater();
  const std::string storage = updater->getUpdatePath();
  updater->startUpdate();
  ASSERT_TRUE(kri_test::pumpUntil([this] { return ended(); }));

  EXPECT_EQ(successes, std::vector<bool>{false});
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(updater->getLocalVersion(), "2.0");
  ASSERT_FALSE(progress.empty());
  EXPECT_FLOAT_EQ(progress.back(), 100.f);
  EXPECT_EQ(requestsFor("/files/same.txt"), 0u);
  EXPECT_EQ(files().getStringFromFile(storage + "old.txt"), "v2");
  EXPECT_EQ(files().getStringFromFile(storage + "sub/new.txt"), "new file");
  EXPECT_FALSE(exists(storage + "project.manifest"));
  EXPECT_FALSE(exists(storage + "local_updater.tmp"));
  const std::string kept = files().getStringFromFile(storage + "main_updater_encode.manifest.remote");
  EXPECT_FALSE(kept.empty());
  EXPECT_EQ(kept.find("\"version\""), std::string::npos);  // coded, not plain

  // The next run starts from the downloaded version, line breaks and all, and finds it up to date.
  updater->removeFromParent();
  // Without this the false from the first run would satisfy ended at once, and the second run
  // would be checked before it had happened.
  successes.clear();
  ResourcesUpdater* next = makeUpdater();
  EXPECT_EQ(next->getLocalVersion(), "2.0");
  next->startUpdate();
  ASSERT_TRUE(kri_test::pumpUntil([this] { return ended(); }));
  EXPECT_EQ(successes, std::vector<bool>{true});
  EXPECT_FALSE(exists(storage + "project.manifest"));
  EXPECT_FALSE(exists(storage + "local_updater.tmp"));
  EXPECT_TRUE(exists(storage + "main_updater_encode.manifest.remote"));
  // The count spans both runs: the one request belongs to the first, so the second fetched no file
  // again.
  EXPECT_EQ(requestsFor("/files/old.txt"), 1u);
}

TEST_F(ResourcesUpdaterTest, SuccessCallbackComesInTheFrameAfterTheEvent) {
  prepare({}, "1.0", {});
  ResourcesUpdater* updater = makeUpdater();
  bool reported = false;
  updater->setOnSuccessCallback([&reported](bool) { reported = true; });
  // The event is raised directly, without an update, so the delay is the only thing between this
  // call and the callback. The one-shot "DelaySuccess" schedule carries it into the next frame and
  // is gone afterwards.
  updater->onSuccess(true);
  EXPECT_FALSE(reported);
  EXPECT_TRUE(updater->isScheduled("DelaySuccess"));
  kri_test::pumpFrames(1);
  EXPECT_TRUE(reported);
  EXPECT_FALSE(updater->isScheduled("DelaySuccess"));
}

// A file whose bytes do not match the manifest's MD5 never replaces the version in use; one retry, then error 9.
TEST_F(ResourcesUpdaterTest, FileFailingItsDigestRetriesOnceThenReportsTheFailureAndReplacesNothing) {
  // A first, successful update puts 2.0 into storage. The failing run then has a downloaded
  // version to preserve, and keeping it can be told from falling back to the packaged 1.0.
  prepare({{"table.json", "{\"rule\":1}"}}, "2.0", {{"table.json", "{\"rule\":2}"}});
  ResourcesUpdater* first = makeUpdater();
  const std::string storage = first->getUpdatePath();
  first->startUpdate();
  ASSERT_TRUE(kri_test::pumpUntil([this] { return ended(); }));
  ASSERT_EQ(successes, std::vector<bool>{false});
  first->removeFromParent();
  successes.clear();

  remoteText = manifestJson("3.0", {{"table.json", "{\"rule\":3}"}});
  server.setBody("/project.manifest", remoteText);
  // The manifest announces the digest of the text with rule 3, while the server now delivers rule
  // 666, so every download of this file fails its check.
  server.setBody("/files/table.json", "{\"rule\":666}");
  const std::size_t before = requestsFor("/files/table.json");
  ResourcesUpdater* updater = makeUpdater();
  updater->startUpdate();
  ASSERT_TRUE(kri_test::pumpUntil([this] { return ended(); }));

  EXPECT_EQ(errors, std::vector<int>{9});
  EXPECT_TRUE(successes.empty());
  // Two requests are the first attempt plus the single default retry. The request made by the
  // first update is excluded by the subtraction.
  EXPECT_EQ(requestsFor("/files/table.json") - before, 2u);
  EXPECT_EQ(updater->getOnErrorRestRetryCount(), 0);
  EXPECT_EQ(files().getStringFromFile(storage + "table.json"), "{\"rule\":2}");
  EXPECT_EQ(updater->getLocalVersion(), "2.0");
  EXPECT_FALSE(exists(storage + "local_updater.tmp"));
  EXPECT_TRUE(exists(storage + "main_updater_encode.manifest.remote"));
}

TEST_F(ResourcesUpdaterTest, RetryCountSetsHowOftenFailedFilesAreFetchedAgain) {
  for (const int retries : {0, 3}) {
    errors.clear();
    prepare({}, "2.0", {{"a.txt", "good"}});
    // This must follow prepare, which has just served the "good" content that the manifest's
    // digest was made from.
    server.setBody("/files/a.txt", "bad");
    const std::size_t before = requestsFor("/files/a.txt");
    ResourcesUpdater* updater = makeUpdater();
    updater->setOnErrorTotalRetryCount(retries);
    // The reset comes after the new total, so the run begins with that many retries left. With 0
    // the file is requested once, with 3 four times.
    updater->resetOnErrorRestRetryCount();
    updater->startUpdate();
    ASSERT_TRUE(kri_test::pumpUntil([this] { return ended(); })) << retries;
    EXPECT_EQ(errors, std::vector<int>{9}) << retries;
    EXPECT_EQ(requestsFor("/files/a.txt") - before, static_cast<std::size_t>(retries + 1)) << retries;
    updater->removeFromParent();
  }
}

TEST_F(ResourcesUpdaterTest, FileNamesLeavingTheStorageFolderAreRefused) {
  prepare({}, "2.0", {{"ok.txt", "fine"}});
  // Storage is "resupdate/" inside the save folder, so one level up is the save folder and two
  // levels up its parent. The checks below look in both places. The server has no body for this
  // name, but a request for it would still show in the log.
  Files remote{{"ok.txt", "fine"}, {"../../escape.txt", "payload"}};
  remoteText = manifestJson("2.0", remote);
  server.setBody("/project.manifest", remoteText);
  ResourcesUpdater* updater = makeUpdater();
  updater->startUpdate();
  ASSERT_TRUE(kri_test::pumpUntil([this] { return ended(); }));

  // One refused name makes the whole update fail, although "ok.txt" is served correctly.
  EXPECT_EQ(errors, std::vector<int>{9});
  for (const auto& request : server.requests()) EXPECT_EQ(request.path.find("escape"), std::string::npos);
  EXPECT_FALSE(exists(DataCoder::getInstance()->getUserDataPath() + "escape.txt"));
  EXPECT_FALSE(exists(updater->getUpdatePath() + "../../escape.txt"));
}

TEST_F(ResourcesUpdaterTest, ManifestProblemsReportTheirCodeAndLeaveNoTemporaryManifest) {
  struct Case {
    const char* name;
    int status;
    const char* body;
    int code;
  };
  const Case cases[] = {
      {"missing remote manifest", 404, "", 1},
      {"malformed remote manifest", 200, "{\"version\":", 2},
  };
  for (const Case& c : cases) {
    errors.clear();
    prepare({}, "2.0", {});
    // The route replaces the manifest that prepare has just published, so the order of the two
    // calls matters.
    server.setRoute("/project.manifest", kri_test::LoopbackRoute{c.status, c.body, {}, {}, false});
    ResourcesUpdater* updater = makeUpdater();
    updater->startUpdate();
    ASSERT_TRUE(kri_test::pumpUntil([this] { return ended(); })) << c.name;
    EXPECT_EQ(errors, std::vector<int>{c.code}) << c.name;
    EXPECT_FALSE(exists(updater->getUpdatePath() + "local_updater.tmp")) << c.name;
    updater->removeFromParent();
  }
}

TEST_F(ResourcesUpdaterTest, MissingPackagedManifestIsReportedAtStart) {
  // Nothing was prepared, so no packaged manifest exists. Creation still succeeds with an empty
  // version, and the error is held back until the start.
  ResourcesUpdater* updater = makeUpdater();
  ASSERT_NE(updater, nullptr);
  EXPECT_EQ(updater->getLocalVersion(), "");
  updater->startUpdate();
  // No frame has been pumped: this error is reported inside startUpdate itself, before any request
  // is sent.
  EXPECT_EQ(errors, std::vector<int>{0});
  EXPECT_EQ(lastError, "Can't load local manifest");
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(ResourcesUpdaterTest, DeletingTheLocalVersionReturnsToThePackagedManifest) {
  prepare({}, "2.0", {{"a.txt", "downloaded"}});
  ResourcesUpdater* updater = makeUpdater();
  const std::string storage = updater->getUpdatePath();
  updater->startUpdate();
  ASSERT_TRUE(kri_test::pumpUntil([this] { return ended(); }));
  ASSERT_EQ(updater->getLocalVersion(), "2.0");

  updater->deleteLocalVersion();
  EXPECT_EQ(updater->getLocalVersion(), "1.0");
  EXPECT_FALSE(exists(storage + "a.txt"));
  EXPECT_FALSE(exists(storage + "main_updater_encode.manifest.remote"));
  // A finished update removes this file, so finding it again shows that the updater has gone back
  // to the state it has right after creation, with the packaged manifest loaded.
  EXPECT_TRUE(exists(storage + "local_updater.tmp"));
}

TEST_F(ResourcesUpdaterTest, UpdatePathGoesFirstInTheSearchPathsOnceAndIsCleanedAway) {
  prepare({}, "1.0", {});
  ResourcesUpdater* updater = makeUpdater();
  updater->addUpdatePathToSearchPath();
  updater->addUpdatePathToSearchPath();
  std::vector<std::string> paths = files().getSearchPaths();
  // Calling front on an empty vector is undefined, so the test has to stop here if there are no
  // paths.
  ASSERT_FALSE(paths.empty());
  EXPECT_EQ(paths.front(), updater->getUpdatePath());
  std::size_t count = 0;
  for (const std::string& path : paths) count += path == updater->getUpdatePath() ? 1 : 0;
  EXPECT_EQ(count, 1u);

  // The cleaning is static and needs no updater. It removes the update path and leaves the others,
  // so the resource folder that SetUp put in front is first again.
  ResourcesUpdater::cleanAllUpdatePathsInSearchPaths();
  paths = files().getSearchPaths();
  for (const std::string& path : paths) EXPECT_EQ(path.find("resupdate"), std::string::npos) << path;
  EXPECT_EQ(paths.front(), resources);
}

}  // namespace

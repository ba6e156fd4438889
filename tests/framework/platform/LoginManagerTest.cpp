// Social sign-in through the Java stand-in and a loopback Graph API: the delayed sign-in result and page mode, the
// user, profile file and token kept across runs (the token only in the protected storage), the friends and e-mail
// requests with their exact addresses and replies, ids that would leave the graph folder, and a whole sign-in run
// whose log never shows the token.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SignInFixture.h"
#include "engine/core/node.h"
#include "framework/net/HttpSender.h"
#include "support/log_capture.h"

namespace {

using Names = std::vector<std::string>;
constexpr const char* kSignIn = "com/verinutils/lib/signin/SignInFacebook";

// What a friends request gave: whether it was answered, and the friends as "id:name:first name".
struct Friends {
  bool answered = false;
  bool isNull = true;
  Names friends;

  LoginManager::FriendsCallback callback() {
    return [this](const std::vector<UserGraph>* list) {
      answered = true;
      isNull = list == nullptr;
      if (list == nullptr) return;
      for (const UserGraph& user : *list) {
        friends.push_back(user.getID() + ":" + user.getName() + ":" + user.getFirstName());
      }
    };
  }
};

struct Email {
  bool answered = false;
  bool isNull = true;
  std::string address;

  LoginManager::EmailCallback callback() {
    return [this](const std::string* email) {
      answered = true;
      isNull = email == nullptr;
      if (email != nullptr) address = *email;
    };
  }
};

class LoginManagerTest : public SignInFixture {
 protected:
  // The sign-in's result as the Java layer reports it, through the export.
  static void javaLoginResult(bool success, const std::string& token) {
    brio::jni::callStaticVoid(kSignIn, "onLoginResult", "(ZLjava/lang/String;)V", success, token);
  }

  static std::string friendsPath() { return std::string("/v3.0/") + kUserId + "/friends"; }

  static Friends askFriends() {
    Friends friends;
    manager()->getFriendsList(friends.callback());
    EXPECT_TRUE(pumpUntil([&friends] { return friends.answered; })) << "no friends answer";
    return friends;
  }

  static Email askEmail() {
    Email email;
    manager()->getAndSaveEmail(email.callback());
    EXPECT_TRUE(pumpUntil([&email] { return email.answered; })) << "no e-mail answer";
    return email;
  }

  // Every file under the test's folder whose bytes hold text, as paths relative to the folder.
  std::vector<std::string> filesHolding(const std::string& text) const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir.folder())) {
      if (!entry.is_regular_file()) continue;
      if (kri_test::readFile(entry.path().string()).find(text) == std::string::npos) continue;
      found.push_back(std::filesystem::relative(entry.path(), m_dir.folder()).string());
    }
    return found;
  }
};

TEST_F(LoginManagerTest, TheSignInResultIsHandledOneSecondAfterItArrives) {
  GameUtils::getInstance()->startEngineThreadCheck();
  brio::Node* node = brio::Director::getInstance().getNotificationNode();
  ASSERT_NE(node, nullptr);
  const std::size_t running = node->getNumberOfRunningActions();
  std::vector<bool> results;
  manager()->login([&results](bool success) { results.push_back(success); });
  EXPECT_EQ(m_pageModes, std::vector<bool>{false}) << "page mode goes off for the sign-in";

  // Frames of no time until the stand-in's result has arrived and its handling waits; then tenths of a second.
  ASSERT_TRUE(kri_test::pumpUntil([node, running] { return node->getNumberOfRunningActions() > running; },
                                  std::chrono::seconds(5), 0.f));
  kri_test::pumpFrames(9, 0.1f);
  EXPECT_TRUE(results.empty()) << "handled before a second passed";
  EXPECT_FALSE(manager()->getUserGraph().isAvailable());
  kri_test::pumpFrames(2, 0.1f);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(m_pageModes, (std::vector<bool>{false, true}));
  EXPECT_TRUE(manager()->getUserGraph().isAvailable());
}

TEST_F(LoginManagerTest, ASuccessfulSignInKeepsTheUserItsProfileAndTheTokenApart) {
  kri_test::takeCalls();
  const std::string serverURL = HttpSender::getInstance()->getServerURL();
  signInAndWaitForEmail();
  EXPECT_EQ(m_pageModes, (std::vector<bool>{false, true}));
  const UserGraph& user = manager()->getUserGraph();
  EXPECT_EQ(user.getID(), kUserId);
  EXPECT_EQ(user.getName(), "Desktop Player");
  EXPECT_EQ(user.getFirstName(), "Desktop");
  EXPECT_EQ(user.getEmail(), "player@example.com");
  EXPECT_EQ(profileOf(kUserId), "Desktop Player\tDesktop\tplayer@example.com");
  EXPECT_EQ(lastLoginText(), kUserId);

  const std::string token = storedToken();
  ASSERT_FALSE(token.empty());
  ASSERT_EQ(m_server.requests().size(), 1u);
  EXPECT_EQ(m_server.requests()[0].method, "GET");
  EXPECT_EQ(m_server.requests()[0].target, std::string("/v3.0/") + kUserId + "?fields=email&access_token=" + token);
  EXPECT_EQ(filesHolding(token), std::vector<std::string>{"save/credentials/_LM_LI"})
      << "the token is in the protected storage only";
  EXPECT_EQ(HttpSender::getInstance()->getServerURL(), serverURL) << "the sender's URL is put back";
  EXPECT_EQ(callsOf("SignInFacebook."),
            (std::vector<std::string>{"SignInFacebook.login()", "SignInFacebook.reloadUserGraph()",
                                      "SignInFacebook.isLogin()"}));
}

TEST_F(LoginManagerTest, AFailedSignInStillCallsBackAndSwitchesPageModeOnAgain) {
  script("nextSignInFails");
  EXPECT_FALSE(signIn());
  EXPECT_EQ(m_pageModes, (std::vector<bool>{false, true}));
  EXPECT_FALSE(manager()->getUserGraph().isAvailable());
  EXPECT_EQ(lastLoginText(), "<none>");
  EXPECT_EQ(storedToken(), "");
  EXPECT_EQ(m_server.requestCount(), 0u);
}

TEST_F(LoginManagerTest, TheNextRunReadsTheUserAndTokenBack) {
  signInAndWaitForEmail();
  const std::string token = storedToken();
  LoginManager::destroyInstance();
  const UserGraph& user = manager()->getUserGraph();
  EXPECT_EQ(user.getID(), kUserId);
  EXPECT_EQ(user.getName(), "Desktop Player");
  EXPECT_EQ(user.getEmail(), "player@example.com");

  m_server.setBody(friendsPath(), R"({"data": []})");
  EXPECT_FALSE(askFriends().isNull);
  EXPECT_EQ(m_server.requests().back().target,
            friendsPath() + "?fields=id,name,first_name&limit=1000&access_token=" + token);
}

TEST_F(LoginManagerTest, AnOlderLastSignInWithItsTokenMovesTheTokenToTheProtectedStorage) {
  DataCoder::getInstance()->saveValue(LoginManager::kKeyLastLogin, "123\told-token");
  kri_test::writeFile(UserGraph::getGraphFolder() + "123", "Ann\tA\tann@example.com");
  EXPECT_EQ(manager()->getUserGraph().getID(), "123");
  EXPECT_EQ(manager()->getUserGraph().getEmail(), "ann@example.com");
  EXPECT_EQ(lastLoginText(), "123");
  EXPECT_EQ(storedToken(), "old-token");
  EXPECT_TRUE(filesHolding("old-token").size() == 1u) << "only the protected storage holds it";
}

TEST_F(LoginManagerTest, OnlyTheTokenIsEncodedInTheGraphAddresses) {
  signInAndWaitForEmail();
  const std::string token = "a b&c+d/\u00e9=%";
  javaLoginResult(true, token);
  m_server.setBody(std::string("/v3.0/") + kUserId, R"({"email": "second@example.com"})");
  ASSERT_TRUE(pumpUntil([] { return manager()->getUserGraph().getEmail() == "second@example.com"; }));
  EXPECT_EQ(storedToken(), token);
  EXPECT_EQ(m_server.requests().back().target,
            std::string("/v3.0/") + kUserId + "?fields=email&access_token=a%20b%26c%2Bd%2F%C3%A9%3D%25");
}

TEST_F(LoginManagerTest, FriendsRepliesGiveTheFriendsWithUsableIdsOrNull) {
  signInAndWaitForEmail();
  kri_test::writeFile(UserGraph::getGraphFolder() + "11", "Old Name\tOld\tann@example.com");
  const struct {
    const char* name;
    int status;
    std::string body;
    bool isNull;
    Names friends;
    std::string logLine;
  } cases[] = {
      {"friends, some without a usable id",
       200,
       R"({"data": [{"id": "11", "name": "Ann Lee", "first_name": "Ann"}, {"name": "No Id"}, {"id": ""},
                    {"id": "../22", "name": "Up"}, {"id": "3/4", "name": "Slash"}, {"id": "..", "name": "Dots"},
                    {"id": "33", "name": "Bo", "first_name": "Bo"}], "paging": {}})",
       false,
       {"11:Ann Lee:Ann", "33:Bo:Bo"},
       "LoginManager: Get friends list succeed."},
      {"no friends", 200, R"({"data": []})", false, {}, "LoginManager: Get friends list succeed."},
      {"no data", 200, R"({"paging": {}})", true, {}, "LoginManager: Get friends list succeed but parse failed."},
      {"data not a list",
       200,
       R"({"data": {"id": "11"}})",
       true,
       {},
       "LoginManager: Get friends list succeed but parse failed."},
      {"not JSON", 200, "<html>busy</html>", true, {}, "LoginManager: Get friends list succeed but parse failed."},
      {"deeply nested",
       200,
       "{\"data\": " + std::string(100000, '['),
       true,
       {},
       "LoginManager: Get friends list succeed but parse failed."},
      {"server error", 500, "{}", true, {}, "LoginManager: Get friends list failed."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kri_test::LoopbackRoute route;
    route.status = c.status;
    route.body = c.body;
    m_server.setRoute(friendsPath(), route);
    const kri_test::LogCapture log;
    const Friends answer = askFriends();
    EXPECT_EQ(answer.isNull, c.isNull);
    EXPECT_EQ(answer.friends, c.friends);
    EXPECT_EQ(log.count({c.logLine}), 1);
  }
  EXPECT_EQ(profileOf("11"), "Ann Lee\tAnn\tann@example.com") << "the cached address stays";
  EXPECT_EQ(profileOf("33"), "Bo\tBo\t");
  EXPECT_EQ(filesHolding("Slash"), std::vector<std::string>{}) << "no file for a refused id";
  EXPECT_FALSE(std::filesystem::exists(UserGraph::getGraphFolder() + "../22"));
}

TEST_F(LoginManagerTest, EmailRepliesAreSavedOrReportNull) {
  m_server.setRoute(std::string("/v3.0/") + kUserId, {500, "", {}, {}, false});
  ASSERT_TRUE(signIn());
  ASSERT_TRUE(m_server.waitForRequests(1, std::chrono::seconds(5)));
  const struct {
    const char* name;
    int status;
    const char* body;
    const char* address;  // null: no address
    const char* logLine;
  } cases[] = {
      {"no address", 200, R"({"id": "1"})", nullptr, "LoginManager: Get email succeed but parse failed."},
      {"empty address", 200, R"({"email": ""})", nullptr, "LoginManager: Get email succeed but parse failed."},
      {"not JSON", 200, "email=a@b", nullptr, "LoginManager: Get email succeed but parse failed."},
      {"not found", 404, "{}", nullptr, "LoginManager: Get email failed."},
      {"address", 200, R"({"email": "p@example.com"})", "p@example.com", "LoginManager: Get email succeed!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_server.setRoute(std::string("/v3.0/") + kUserId, {c.status, c.body, {}, {}, false});
    const kri_test::LogCapture log;
    const Email email = askEmail();
    EXPECT_EQ(email.isNull, c.address == nullptr);
    EXPECT_EQ(email.address, c.address == nullptr ? "" : c.address);
    EXPECT_EQ(log.count({c.logLine}), 1);
  }
  const std::size_t requests = m_server.requestCount();
  const Email known = askEmail();
  EXPECT_EQ(known.address, "p@example.com");
  EXPECT_EQ(m_server.requestCount(), requests) << "a known address is answered without a request";
  EXPECT_EQ(profileOf(kUserId), "Desktop Player\tDesktop\tp@example.com");
}

TEST_F(LoginManagerTest, RequestsWithoutASignInFailAtOnceWithoutTraffic) {
  const kri_test::LogCapture log;
  Friends friends;
  manager()->getFriendsList(friends.callback());
  EXPECT_TRUE(friends.answered);
  EXPECT_TRUE(friends.isNull);
  Email email;
  manager()->getAndSaveEmail(email.callback());
  EXPECT_TRUE(email.answered);
  EXPECT_TRUE(email.isNull);
  EXPECT_EQ(log.count({"LoginManager: Get friends list failed by no login or user id."}), 1);
  EXPECT_EQ(log.count({"LoginManager: Get email failed by no login or user id."}), 1);
  EXPECT_EQ(m_server.requestCount(), 0u);
}

TEST_F(LoginManagerTest, IdsThatAreNotDigitsAreRefused) {
  for (const char* graph : {"../evil\tName\tFirst", "1/2\tName\tFirst", "..\tDots\tD", "12a\tName\tFirst"}) {
    SCOPED_TRACE(graph);
    script("setSignInUserGraph", std::string(graph));
    const kri_test::LogCapture log;
    ASSERT_TRUE(signIn());
    EXPECT_FALSE(manager()->getUserGraph().isAvailable());
    EXPECT_EQ(log.count({"UserGraph: refused a user id"}), 1);
    EXPECT_EQ(lastLoginText(), "<none>");
  }
  EXPECT_EQ(m_server.requestCount(), 0u) << "no request for a refused user";
  EXPECT_TRUE(std::filesystem::is_empty(UserGraph::getGraphFolder()));
  EXPECT_FALSE(std::filesystem::exists(DataCoder::getInstance()->getUserDataPath() + "evil"));

  LoginManager::destroyInstance();
  DataCoder::getInstance()->saveValue(LoginManager::kKeyLastLogin, "../../credentials/_LM_LI");
  const kri_test::LogCapture log;
  EXPECT_FALSE(manager()->getUserGraph().isAvailable());
  EXPECT_EQ(log.count({"UserGraph: refused a user id"}), 1);
}

TEST_F(LoginManagerTest, AWholeSignInRunNeverLogsTheToken) {
  const kri_test::LogCapture log;
  m_server.setRoute(std::string("/v3.0/") + kUserId, {500, "", {}, {}, false});
  ASSERT_TRUE(signIn());
  ASSERT_TRUE(m_server.waitForRequests(1, std::chrono::seconds(5)));
  const std::string token = storedToken();
  ASSERT_FALSE(token.empty());
  m_server.setBody(friendsPath(), R"({"data": [{"id": "11", "name": "Ann"}]})");
  EXPECT_FALSE(askFriends().isNull);
  m_server.setRoute(std::string("/v3.0/") + kUserId, {200, "", {}, {}, true});  // closes without a reply
  EXPECT_TRUE(askEmail().isNull);
  LoginManager::setGraphEndpoint("http://127.0.0.1:" + std::to_string(kri_test::LoopbackHttpServer::closedPort()));
  EXPECT_TRUE(askFriends().isNull);
  EXPECT_TRUE(askEmail().isNull);
  EXPECT_TRUE(manager()->getUserGraph().downloadHead({50, 50}));
  ASSERT_TRUE(pumpUntil([] { return !UserGraph::isHeadDownloading(std::string(kUserId) + "_50_50"); }));

  EXPECT_GE(log.count({"/v3.0/"}), 2) << "the failed addresses were logged";
  for (const std::string& line : log.lines()) {
    EXPECT_EQ(line.find(token), std::string::npos) << line;
    EXPECT_EQ(line.find("access_token"), std::string::npos) << line;
  }
}

}  // namespace

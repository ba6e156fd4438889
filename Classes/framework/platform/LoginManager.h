// Social sign-in through the Java class "com/verinutils/lib/signin/SignInFacebook": the signed-in user's profile
// (UserGraph) and access token kept across runs, the Graph API's friends and e-mail requests, and sharing a
// screenshot. The game does not call it yet.
//
// Kept across runs: the last user's id under the save-store key kKeyLastLogin, the profile file in the graph folder
// (UserGraph), and the access token in the platform's protected storage (brio::CredentialStore) under the same
// name, never in the save store or a plain file. An older "_LM_LI" text of the form id, a tab and a token has its
// token moved to the protected storage at start.
//
// Graph API requests go to the endpoint (setGraphEndpoint, an HTTPS host in a deployment) followed by
//   friends  /v3.0/<id>/friends?fields=id,name,first_name&limit=1000&access_token=<token>
//   e-mail   /v3.0/<id>?fields=email&access_token=<token>
// where only the token is URL-encoded and the id is the signed-in user's, digits only (GraphReplies). The token is
// never logged: addresses are logged without their query.
//
// Threads: everything runs on the engine thread, callbacks included. The Java class answers on its own threads
// through the two exports at the end of LoginManager.cpp, which copy the answer and hand it to the engine
// scheduler; the HTTP sender and the picture downloader report on the engine thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/platform/UserGraph.h"

class LoginManager {
 public:
  using LoginCallback = std::function<void(bool success)>;
  using ShareCallback = std::function<void(bool success)>;
  // The friends, valid only during the call; null when the request failed.
  using FriendsCallback = std::function<void(const std::vector<UserGraph>* friends)>;
  // The address, valid only during the call; null when it could not be had.
  using EmailCallback = std::function<void(const std::string* email)>;
  // Switches the ads bridge's page mode (interstitials the Java side may show on its own) on or off.
  using PageModeSwitch = std::function<void(bool on)>;

  // Save-store key of the last user's id, and the protected storage's name of the token.
  static constexpr const char* kKeyLastLogin = "_LM_LI";
  // Engine seconds between a sign-in result and its handling.
  static constexpr float kLoginResultDelaySeconds = 1.f;
  // The screenshot shareScreen() takes, in the writable folder.
  static constexpr const char* kShareFileName = "screen.png";
  // The Graph API endpoint until a deployment names its host: this machine, like the game's other services.
  static constexpr const char* kDefaultGraphEndpoint = "https://127.0.0.1";

  // The manager; the first call makes the graph folder and reads the last user and token.
  static LoginManager* getInstance();
  // Deletes the manager and the pictures' downloader; answers still on their way are dropped. For tests.
  static void destroyInstance();

  // The endpoint the Graph API addresses start with (no trailing "/"). Engine thread.
  static void setGraphEndpoint(const std::string& endpoint) { m_graphEndpoint = endpoint; }
  static const std::string& getGraphEndpoint() { return m_graphEndpoint; }
  // Installed by the ads library; until then sign-in leaves page mode alone.
  static void setPageModeSwitch(PageModeSwitch pageModeSwitch) { m_pageModeSwitch = std::move(pageModeSwitch); }

  // Page mode off, the login callback replaced, and the Java sign-in started; onLoginResult follows.
  void login(const LoginCallback& callback);
  // Signs out on the Java side; the user, token and files stay.
  void logout() const;
  // Asks the Java class each time.
  bool isLogin() const;
  UserGraph& getUserGraph() { return m_userGraph; }
  const UserGraph& getUserGraph() const { return m_userGraph; }
  const std::string& getGraphFolder() const { return m_graphFolder; }

  // The user graph cleared and filled from the Java class's answer (id, tab, name, tab, first name); with an
  // accepted id the profile is saved and saveLastLoginIDAndToken() runs.
  void reloadUserGraph();
  // The id under kKeyLastLogin and the token in the protected storage (an empty token removes it).
  void saveLastLoginIDAndToken() const;
  // After kLoginResultDelaySeconds: on success the token is taken, the user graph reloaded and the e-mail asked
  // for; then the login callback gets success and is emptied, and page mode goes on again.
  void onLoginResult(bool success, const std::string& token);

  // Fail at once (logged, null) without a sign-in or user id.
  void getFriendsList(const FriendsCallback& callback);
  // A known address is answered at once; otherwise it is asked for and saved into the profile.
  void getAndSaveEmail(const EmailCallback& callback);

  // Takes the screenshot kShareFileName and hands its path to the Java share; a failed screenshot answers false.
  void shareScreen(const ShareCallback& callback);
  void onShareResult(bool success);

  LoginManager(const LoginManager&) = delete;
  LoginManager& operator=(const LoginManager&) = delete;

 private:
  LoginManager() = default;
  void _init();
  // Moves the token part of an older kKeyLastLogin text to the protected storage; the id part.
  static std::string _migrateLastLogin(const std::string& text);
  void _handleLoginResult(bool success, const std::string& token);
  void _callShareCallback(bool success);
  static void _setPageMode(bool on);

  std::string _friendsAddress() const;
  std::string _emailAddress() const;
  // GET through the HTTP sender: its server URL is set to the address for this request only.
  static void _sendGraphRequest(const std::string& address, std::function<void(const std::string& body)> success,
                                std::function<void()> failure);
  // Sends the request; while this manager exists, its reply goes to onReply and a failure logs failedLine and gives
  // callback null.
  template <typename Callback>
  void _requestGraph(const std::string& address, const Callback& callback,
                     void (LoginManager::*onReply)(const std::string&, const Callback&), const char* failedLine);
  void _onFriendsReply(const std::string& body, const FriendsCallback& callback);
  void _onEmailReply(const std::string& body, const EmailCallback& callback);
  // Delayed calls and replies hold a weak copy of m_self, and do nothing once the manager is gone.
  std::weak_ptr<LoginManager*> _weakSelf() const { return m_self; }
  static LoginManager* _liveOf(const std::weak_ptr<LoginManager*>& self);

  LoginCallback m_loginCallback;  // empty when no sign-in is waiting
  ShareCallback m_shareCallback;  // empty when no share is waiting
  std::string m_accessToken;
  UserGraph m_userGraph;
  std::string m_graphFolder;
  std::shared_ptr<LoginManager*> m_self;

  static std::string m_graphEndpoint;
  static PageModeSwitch m_pageModeSwitch;
};

/*
 * Starts sign-in, Graph API requests and sharing through Java calls or the HTTP sender, and
 * finishes them in later callbacks on the engine thread. A sign-in answer travels from the Java
 * export through onLoginResult to _handleLoginResult, which takes the token, reloads the profile,
 * asks for the e-mail and then answers the caller. Delayed calls and replies resolve a weak
 * pointer with _liveOf before they touch the manager. The login and share callbacks are single
 * slots, so a newer request replaces one that is still waiting.
 */
#include "framework/platform/LoginManager.h"

#include <jni.h>

#include <utility>

#include "engine/core/credential_store.h"
#include "engine/core/director.h"
#include "engine/core/file_utils.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "engine/jni/static_call.h"
#include "framework/net/HttpSender.h"
#include "framework/platform/GraphReplies.h"
#include "framework/save/DataCoder.h"
#include "framework/util/GameUtils.h"

namespace {

constexpr const char* kTag = "LoginManager";
constexpr const char* kClass = "com/verinutils/lib/signin/SignInFacebook";
constexpr char kFieldSeparator = '\t';

// Built on first use; destroyInstance() empties the pointer but the holder itself stays, ready for
// the next getInstance().
std::unique_ptr<LoginManager>& holder() {
  static std::unique_ptr<LoginManager> instance;
  return instance;
}

void postToEngineThread(std::function<void()> work) {
  brio::Director::getInstance().getScheduler()->postToEngineThread(std::move(work));
}

// A query value: every byte but the unreserved characters (letters, digits, '-', '.', '_', '~') as %XX.
std::string encodeQueryValue(const std::string& value) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : value) {
    // Made unsigned so that bytes from 0x80 up stay positive: 0xC3 gives the indexes 12 and 3 and
    // so "%C3", while a negative char would shift to a negative index into kHex.
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0F];
    }
  }
  return encoded;
}

// Logs the failure line and gives the callback (when set) null.
template <typename Callback>
void failWith(const char* line, const Callback& callback) {
  brio::log(brio::LogLevel::Warn, kTag, "%s", line);
  if (callback) callback(nullptr);
}

// The text up to the first tab (all of it without one), and what follows that tab.
std::pair<std::string, std::string> splitAtFirstTab(const std::string& text) {
  const std::size_t tab = text.find(kFieldSeparator);
  if (tab == std::string::npos) return {text, std::string()};
  return {text.substr(0, tab), text.substr(tab + 1)};
}

}  // namespace

std::string LoginManager::m_graphEndpoint = LoginManager::kDefaultGraphEndpoint;
LoginManager::PageModeSwitch LoginManager::m_pageModeSwitch;

LoginManager* LoginManager::getInstance() {
  std::unique_ptr<LoginManager>& instance = holder();
  if (instance == nullptr) {
    // Stored before _init() runs, so a getInstance() call made during _init() would get this
    // object instead of building a second one.
    instance.reset(new LoginManager());
    instance->_init();
  }
  return instance.get();
}

void LoginManager::destroyInstance() {
  holder().reset();
  UserGraph::resetDownloads();
}

// The shared pointer owns only a small cell with the manager's address, so locking it does not
// keep the manager alive. That is enough because the users of the result run on the engine thread
// and use it at once.
LoginManager* LoginManager::_liveOf(const std::weak_ptr<LoginManager*>& self) {
  const std::shared_ptr<LoginManager*> alive = self.lock();
  return alive == nullptr ? nullptr : *alive;
}

void LoginManager::_init() {
  // This member is the cell's only lasting owner: when the manager is deleted the cell goes too,
  // and the weak copies held by pending work lock to null.
  m_self = std::make_shared<LoginManager*>(this);
  m_graphFolder = UserGraph::getGraphFolder();
  brio::FileUtils::getInstance().createDirectory(m_graphFolder);
  std::string lastLogin;
  DataCoder::getInstance()->loadValue(kKeyLastLogin, &lastLogin);
  const std::string id = _migrateLastLogin(lastLogin);
  // Without a stored id the protected storage is not read and the access token stays empty.
  if (id.empty()) return;
  m_userGraph.reloadByID(id);
  m_accessToken = brio::CredentialStore::getInstance().get(kKeyLastLogin);
}

// The save-store text is rewritten only once the token is safe in the protected storage: a failed move keeps it.
std::string LoginManager::_migrateLastLogin(const std::string& text) {
  const auto [id, token] = splitAtFirstTab(text);
  // Equal sizes mean that there was no tab, so the text is already a bare id, or empty, and
  // nothing is written. An id "123" with the token "abc" compares 3 with 7 and goes on.
  if (id.size() == text.size()) return id;
  // An empty token has nothing to move, so the put is skipped and the text is still rewritten as
  // the bare id.
  if (!token.empty() && !brio::CredentialStore::getInstance().put(kKeyLastLogin, token)) {
    brio::log(brio::LogLevel::Warn, kTag, "the last sign-in's token could not be moved to the protected storage");
    return id;
  }
  DataCoder::getInstance()->saveValue(kKeyLastLogin, id);
  return id;
}

// ==== Sign-in ====================================================================================================

void LoginManager::_setPageMode(bool on) {
  if (m_pageModeSwitch) m_pageModeSwitch(on);
}

void LoginManager::login(const LoginCallback& callback) {
  // Switched on again at the end of _handleLoginResult(), after a failed sign-in as well as a
  // successful one.
  _setPageMode(false);
  m_loginCallback = callback;
  brio::jni::callStaticVoid(kClass, "login", "()V");
}

void LoginManager::logout() const { brio::jni::callStaticVoid(kClass, "logout", "()V"); }

bool LoginManager::isLogin() const { return brio::jni::callStaticBool(kClass, "isLogin", "()Z"); }

void LoginManager::onLoginResult(bool success, const std::string& token) {
  GameUtils* utils = GameUtils::getInstance();
  utils->startEngineThreadCheck();
  const std::weak_ptr<LoginManager*> self = _weakSelf();
  // The lambda takes its own copy of the token, because the reference is only good during this
  // call and the work runs later.
  utils->_delayCallOnNotify(kLoginResultDelaySeconds, [self, success, token] {
    if (LoginManager* manager = _liveOf(self)) manager->_handleLoginResult(success, token);
  });
}

void LoginManager::_handleLoginResult(bool success, const std::string& token) {
  if (success) {
    // The token goes in first, since reloadUserGraph() stores it together with the id; the e-mail
    // request comes last because it needs both the token and the new id.
    m_accessToken = token;
    reloadUserGraph();
    getAndSaveEmail(EmailCallback());
  }
  const LoginCallback callback = std::move(m_loginCallback);
  // A moved-from std::function has an unspecified value, so the slot is emptied explicitly.
  m_loginCallback = LoginCallback();
  if (callback) callback(success);
  _setPageMode(true);
}

void LoginManager::reloadUserGraph() {
  // Cleared before Java is asked, so an answer without an id does not leave the previous user in
  // place. The early returns below skip the saves, and the id and token stored earlier stay as
  // they were.
  m_userGraph.clear();
  const std::string answer = brio::jni::callStaticString(kClass, "reloadUserGraph", "()Ljava/lang/String;");
  const auto [id, names] = splitAtFirstTab(answer);
  if (id.empty()) return;
  // An answer of "7", tab, "Ann Lee", tab, "Ann" gives the id "7", the name "Ann Lee" and the
  // first name "Ann". A missing field becomes an empty string, and text after a third tab is
  // dropped.
  const auto [name, rest] = splitAtFirstTab(names);
  if (!m_userGraph.setUser(id, name, splitAtFirstTab(rest).first)) return;
  m_userGraph.save();
  saveLastLoginIDAndToken();
}

void LoginManager::saveLastLoginIDAndToken() const {
  DataCoder::getInstance()->saveValue(kKeyLastLogin, m_userGraph.getID());
  brio::CredentialStore::getInstance().put(kKeyLastLogin, m_accessToken);
}

// ==== Graph requests =============================================================================================

std::string LoginManager::_friendsAddress() const {
  return m_graphEndpoint + "/v3.0/" + m_userGraph.getID() + "/" + "friends" + "?" + "fields=id,name,first_name&" +
         "limit=1000&" + "access_token=" + encodeQueryValue(m_accessToken);
}

std::string LoginManager::_emailAddress() const {
  return m_graphEndpoint + "/v3.0/" + m_userGraph.getID() + "?" + "fields=email&" +
         "access_token=" + encodeQueryValue(m_accessToken);
}

void LoginManager::_sendGraphRequest(const std::string& address, std::function<void(const std::string& body)> success,
                                     std::function<void()> failure) {
  // The sender is shared, so its server URL is only borrowed and is put back as soon as
  // getMessage() returns. This relies on getMessage() taking the URL during the call, not when the
  // reply arrives.
  HttpSender* sender = HttpSender::getInstance();
  const std::string previous = sender->getServerURL();
  sender->setServerURL(address);
  sender->getMessage(
      std::string(), [success = std::move(success)](int, const char* text) { success(text); },
      [failure = std::move(failure)](int, const char*) { failure(); });
  sender->setServerURL(previous);
}

// The lambdas copy the callback, as the caller's reference may be gone when the reply arrives. The
// failure line is kept as a bare pointer until then, so pass a string literal.
template <typename Callback>
void LoginManager::_requestGraph(const std::string& address, const Callback& callback,
                                 void (LoginManager::*onReply)(const std::string&, const Callback&),
                                 const char* failedLine) {
  const std::weak_ptr<LoginManager*> self = _weakSelf();
  _sendGraphRequest(
      address,
      [self, callback, onReply](const std::string& body) {
        if (LoginManager* manager = _liveOf(self)) (manager->*onReply)(body, callback);
      },
      [self, callback, failedLine] {
        if (_liveOf(self) != nullptr) failWith(failedLine, callback);
      });
}

void LoginManager::getFriendsList(const FriendsCallback& callback) {
  // A profile restored from an earlier run is not enough: the Java class must report a sign-in
  // too.
  if (!isLogin() || !m_userGraph.isAvailable()) {
    failWith("Get friends list failed by no login or user id.", callback);
    return;
  }
  _requestGraph(_friendsAddress(), callback, &LoginManager::_onFriendsReply, "Get friends list failed.");
}

void LoginManager::_onFriendsReply(const std::string& body, const FriendsCallback& callback) {
  std::vector<GraphFriend> found;
  if (!GraphReplies::readFriends(body, found)) {
    failWith("Get friends list succeed but parse failed.", callback);
    return;
  }
  std::vector<UserGraph> friends(found.size());
  for (std::size_t index = 0; index < found.size(); ++index) {
    friends[index].reloadByID(found[index].id);
    // Set after the reload, so the names from this reply replace whatever names the reload
    // brought.
    friends[index].setNameAndSave(found[index].name, found[index].firstName);
  }
  brio::logInfo(kTag, "Get friends list succeed.");
  if (callback) callback(&friends);
}

void LoginManager::getAndSaveEmail(const EmailCallback& callback) {
  if (!isLogin() || !m_userGraph.isAvailable()) {
    failWith("Get email failed by no login or user id.", callback);
    return;
  }
  if (m_userGraph.isEmailAvailable()) {
    if (callback) callback(&m_userGraph.getEmail());
    return;
  }
  _requestGraph(_emailAddress(), callback, &LoginManager::_onEmailReply, "Get email failed.");
}

void LoginManager::_onEmailReply(const std::string& body, const EmailCallback& callback) {
  std::string email;
  if (!GraphReplies::readEmail(body, email)) {
    failWith("Get email succeed but parse failed.", callback);
    return;
  }
  m_userGraph.setEmailAndSave(email);
  brio::logInfo(kTag, "Get email succeed!");
  if (callback) callback(&email);
}

// ==== Sharing ====================================================================================================

void LoginManager::shareScreen(const ShareCallback& callback) {
  // Kept in the member because either of two paths may answer it: a failed screenshot below, or
  // onShareResult() once Java has reported on the share.
  m_shareCallback = callback;
  const std::weak_ptr<LoginManager*> self = _weakSelf();
  GameUtils::screenShot(
      kShareFileName,
      [self](bool ok, const std::string& path) {
        LoginManager* manager = _liveOf(self);
        if (manager == nullptr) return;
        if (ok) {
          brio::jni::callStaticVoid(kClass, "shareImage", "(Ljava/lang/String;)V", path);
        } else {
          manager->_callShareCallback(false);
        }
      },
      1.f);
}

void LoginManager::onShareResult(bool success) { _callShareCallback(success); }

void LoginManager::_callShareCallback(bool success) {
  // The slot is emptied before the call, so a callback that starts another shareScreen() does not
  // have its new callback wiped afterwards.
  const ShareCallback callback = std::move(m_shareCallback);
  m_shareCallback = ShareCallback();
  if (callback) callback(success);
}

// The native methods of com.verinutils.lib.signin.SignInFacebook, called on the sign-in's Java threads.
extern "C" {

JNIEXPORT void JNICALL Java_com_verinutils_lib_signin_SignInFacebook_onLoginResult(JNIEnv* env, jclass,
                                                                                   jboolean success, jstring token) {
  const bool ok = success == JNI_TRUE;
  // Converted on the calling thread, because env and the local reference token are valid only
  // there and during this native call; the engine thread gets just the copied text.
  std::string text = DataCoder::convertJavaStrToCStr(env, token);
  postToEngineThread([ok, text = std::move(text)] { LoginManager::getInstance()->onLoginResult(ok, text); });
}

JNIEXPORT void JNICALL Java_com_verinutils_lib_signin_SignInFacebook_onShareResult(JNIEnv*, jclass, jboolean success) {
  const bool ok = success == JNI_TRUE;
  // getInstance() is called inside the posted work, so a manager that does not exist yet is built
  // on the engine thread and not on a Java thread.
  postToEngineThread([ok] { LoginManager::getInstance()->onShareResult(ok); });
}

}  // extern "C"

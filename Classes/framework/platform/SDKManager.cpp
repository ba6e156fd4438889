#include "framework/platform/SDKManager.h"

#include "engine/jni/static_call.h"

namespace {

constexpr const char* kClass = "com/verinutils/lib/SDKManager";
constexpr const char* kNone = "none";

}  // namespace

SDKManager* SDKManager::getInstance() {
  static SDKManager instance;
  return &instance;
}

bool SDKManager::getNetworkState() const { return getBoolAndroid("getNetworkState"); }
bool SDKManager::isAutoSyncTime() const { return getBoolAndroid("isAutoSyncTime"); }
int SDKManager::getVersionCode() const { return getIntAndroid("getVersionCode"); }
std::string SDKManager::getVersionName() const { return getStringAndroid("getVersionName"); }
std::string SDKManager::getSystemLanguage() const { return getStringAndroid("getSystemLanguage"); }
std::string SDKManager::getCountry() const { return getStringAndroid("getCountry"); }

std::string SDKManager::getDeviceID() {
  if (m_deviceId == kNone || m_deviceId.empty()) {
    m_deviceId = getStringAndroid("getDeviceID");
    if (m_deviceId.empty()) m_deviceId = kNone;
  }
  return m_deviceId;
}

void SDKManager::removeSplash() const { callVoidAndroid("removeSplash"); }
void SDKManager::goAppStore() const { callVoidAndroid("goAppStore"); }
void SDKManager::goAppRating() const { goAppStore(); }
void SDKManager::goAppStore(const std::string& page) const { setStringAndroid("goAppStore", page); }
void SDKManager::setClipboardText(const std::string& text) const { setStringAndroid("setClipboardText", text); }
void SDKManager::showLog(const std::string& text) const { setStringAndroid("showLog", text); }

bool SDKManager::getBoolAndroid(const std::string& method) const {
  return brio::jni::callStaticBool(kClass, method.c_str(), "()Z");
}

bool SDKManager::getBoolAndroidOneStr(const std::string& method, const std::string& text) const {
  return brio::jni::callStaticBool(kClass, method.c_str(), "(Ljava/lang/String;)Z", text);
}

int SDKManager::getIntAndroid(const std::string& method) const {
  return brio::jni::callStaticInt(kClass, method.c_str(), "()I");
}

// The bridge reads the returned Java string as its UTF-8 bytes and answers "" for null.
std::string SDKManager::getStringAndroid(const std::string& method) const {
  return brio::jni::callStaticString(kClass, method.c_str(), "()Ljava/lang/String;");
}

void SDKManager::setIntAndroid(const std::string& method, int value) const {
  brio::jni::callStaticVoid(kClass, method.c_str(), "(I)V", value);
}

void SDKManager::setTwoIntAndroid(const std::string& method, int first, int second) const {
  brio::jni::callStaticVoid(kClass, method.c_str(), "(II)V", first, second);
}

void SDKManager::setBoolAndroid(const std::string& method, bool value) const {
  brio::jni::callStaticVoid(kClass, method.c_str(), "(Z)V", value);
}

void SDKManager::setStringAndroid(const std::string& method, const std::string& text) const {
  brio::jni::callStaticVoid(kClass, method.c_str(), "(Ljava/lang/String;)V", text);
}

void SDKManager::set2StringAndroid(const std::string& method, const std::string& first,
                                   const std::string& second) const {
  brio::jni::callStaticVoid(kClass, method.c_str(), "(Ljava/lang/String;Ljava/lang/String;)V", first, second);
}

void SDKManager::callVoidAndroid(const std::string& method) const {
  brio::jni::callStaticVoid(kClass, method.c_str(), "()V");
}

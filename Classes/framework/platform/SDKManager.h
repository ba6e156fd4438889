// Device and app queries and a few app actions, answered by the static methods of the Java class
// "com/verinutils/lib/SDKManager". Each call looks the method up by name and signature at the time of the call and
// runs on the calling thread; without a Java VM (or without the method) the queries answer false, 0 or "".
//
// Threads: used on the engine thread. The one piece of state, the device id cache, is read and written by the
// caller's thread without a lock.
#pragma once

#include <string>

class SDKManager {
 public:
  // The singleton, created on first use; lives until the process ends.
  static SDKManager* getInstance();

  bool getNetworkState() const;  // the device has a network connection
  bool isAutoSyncTime() const;   // the device takes its time from the network
  int getVersionCode() const;
  std::string getVersionName() const;
  std::string getSystemLanguage() const;  // language code, e.g. "de" or "pt_BR"
  std::string getCountry() const;         // country code; "" when the Java side gives none
  // The device identifier, asked from Java once and then cached; an answer of "none" (or no answer) is asked again
  // at the next call.
  std::string getDeviceID();
  void removeSplash() const;                       // removes the app's launch splash screen
  void goAppStore() const;                         // opens the app's page in the store
  void goAppRating() const;                        // the same call as goAppStore()
  void goAppStore(const std::string& page) const;  // opens the store page given by the text
  void setClipboardText(const std::string& text) const;
  void showLog(const std::string& text) const;  // hands a log line to the Java side
  // Sounds are muted through the audio service; these do nothing.
  void muteSounds() const {}
  void unmuteSounds() const {}

  // Generic calls of a static method of the Java class by name, with the signature in the comment.
  bool getBoolAndroid(const std::string& method) const;                                 // ()Z
  bool getBoolAndroidOneStr(const std::string& method, const std::string& text) const;  // (Ljava/lang/String;)Z
  int getIntAndroid(const std::string& method) const;                                   // ()I
  std::string getStringAndroid(const std::string& method) const;                        // ()Ljava/lang/String;
  void setIntAndroid(const std::string& method, int value) const;                       // (I)V
  void setTwoIntAndroid(const std::string& method, int first, int second) const;        // (II)V
  void setBoolAndroid(const std::string& method, bool value) const;                     // (Z)V
  void setStringAndroid(const std::string& method, const std::string& text) const;      // (Ljava/lang/String;)V
  void set2StringAndroid(const std::string& method, const std::string& first,
                         const std::string& second) const;  // (Ljava/lang/String;Ljava/lang/String;)V
  void callVoidAndroid(const std::string& method) const;    // ()V

  SDKManager(const SDKManager&) = delete;
  SDKManager& operator=(const SDKManager&) = delete;

 private:
  SDKManager() = default;

  std::string m_deviceId = "none";  // caller's thread; "none" until fetched
};

// The sign-in's tests: the service fixture with a loopback server as the Graph API endpoint, the page-mode switch
// recorded, and helpers for signing in through the stand-in and for the files the sign-in keeps.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "ServiceFixture.h"
#include "engine/core/credential_store.h"
#include "framework/platform/LoginManager.h"
#include "framework/platform/UserGraph.h"
#include "support/file_bytes.h"
#include "support/loopback_http_server.h"

class SignInFixture : public ServiceFixture {
 protected:
  // The stand-in's signed-in user.
  static constexpr const char* kUserId = "100000000000001";
  static constexpr const char* kEmailReply = R"({"email": "player@example.com", "id": "100000000000001"})";

  void SetUp() override {
    ServiceFixture::SetUp();
    LoginManager::setGraphEndpoint(m_server.url(""));
    LoginManager::setPageModeSwitch([this](bool on) { m_pageModes.push_back(on); });
    m_server.setBody(std::string("/v3.0/") + kUserId, kEmailReply);
  }

  void TearDown() override {
    ServiceFixture::TearDown();
    LoginManager::setPageModeSwitch(LoginManager::PageModeSwitch());
    LoginManager::setGraphEndpoint(LoginManager::kDefaultGraphEndpoint);
  }

  static LoginManager* manager() { return LoginManager::getInstance(); }

  // Signs in through the stand-in and waits for the delayed result; the sign-in's result.
  static bool signIn() {
    std::vector<bool> results;
    manager()->login([&results](bool success) { results.push_back(success); });
    EXPECT_TRUE(pumpUntil([&results] { return !results.empty(); })) << "no sign-in result";
    EXPECT_EQ(results.size(), 1u);
    return !results.empty() && results.front();
  }

  // Signs in and waits until the e-mail address that the sign-in asks for has arrived.
  static void signInAndWaitForEmail() {
    ASSERT_TRUE(signIn());
    ASSERT_TRUE(pumpUntil([] { return manager()->getUserGraph().isEmailAvailable(); })) << "no e-mail address";
  }

  // The token the protected storage holds for the sign-in.
  static std::string storedToken() { return brio::CredentialStore::getInstance().get(LoginManager::kKeyLastLogin); }
  static std::string lastLoginText() {
    return DataCoder::getInstance()->getUserFileDefaultAsString(LoginManager::kKeyLastLogin, "<none>");
  }
  static std::string profileOf(const std::string& id) { return kri_test::readFile(UserGraph::getGraphFolder() + id); }

  static bool pumpUntil(const std::function<bool()>& done,
                        std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    return kri_test::pumpUntil(done, timeout);
  }

  kri_test::LoopbackHttpServer m_server;
  std::vector<bool> m_pageModes;
};

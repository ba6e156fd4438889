// The fixture of the action runtime's tests: the director on the null renderer with a running scene, frames stepped
// by hand, and JSON views kept until the test ends.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/core/director.h"
#include "engine/core/renderer.h"
#include "engine/core/scene.h"
#include "framework/tables/VerinValueMap.h"
#include "support/frames.h"

class ActionsTest : public testing::Test {
 protected:
  void SetUp() override {
    brio::Director::resetForTests();
    brio::Director::getInstance().setRenderer(nullptr);
    m_scene = kri_test::runNewScene();
  }
  void TearDown() override { brio::Director::resetForTests(); }

  // A view of JSON text, kept until the test ends.
  VerinValueMap json(const std::string& text) {
    m_documents.push_back(std::make_unique<rapidjson::Document>());
    m_documents.back()->Parse(text.c_str());
    EXPECT_FALSE(m_documents.back()->HasParseError()) << text;
    return VerinValueMap(static_cast<const rapidjson::Value&>(*m_documents.back()));
  }

  brio::Scene* m_scene = nullptr;

 private:
  std::vector<std::unique_ptr<rapidjson::Document>> m_documents;
};

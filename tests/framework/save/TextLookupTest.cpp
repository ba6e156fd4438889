// DataCoder::getStringByTextID answers through the text lookup the language library installs; this binary has no
// language library, so nothing is installed until the test does it.
#include <gtest/gtest.h>

#include <string>

#include "framework/save/DataCoder.h"

namespace {

TEST(DataCoderTexts, EmptyUntilALookupIsInstalledThenWhatItAnswers) {
  DataCoder* coder = DataCoder::getInstance();
  EXPECT_EQ(coder->getStringByTextID("loading_title"), "");
  coder->setTextLookup([](const std::string& id) { return "text of " + id; });
  EXPECT_EQ(coder->getStringByTextID("loading_title"), "text of loading_title");
  coder->setTextLookup(nullptr);
  EXPECT_EQ(coder->getStringByTextID("loading_title"), "");
}

}  // namespace

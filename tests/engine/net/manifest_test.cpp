#include "engine/net/manifest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using brio::Manifest;

TEST(ManifestTest, VersionsCompareAsDottedNumbers) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  const Case cases[] = {
      {"1.10", "1.9", 1},     {"1.9", "1.10", -1}, {"1.0", "1", 0},    {"1.0.0", "1.0", 0}, {"2", "1.99.99", 1},
      {"1.2.3", "1.2.4", -1}, {"01.2", "1.2", 0},  {"1.2b", "1.2", 0}, {"", "0", 0},        {"0.0.1", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    const int result = Manifest::compareVersions(c.a, c.b);
    EXPECT_EQ((result > 0) - (result < 0), c.expected);
  }
}

TEST(ManifestTest, AssetNamesMustStayInsideTheStorageFolder) {
  struct Case {
    std::string name;
    bool safe;
  };
  const Case cases[] = {
      {"a.png", true},
      {"dir/sub/b.txt", true},
      {"..a/b..c", true},
      {".hidden", true},
      {"", false},
      {"/etc/passwd", false},
      {"../up.txt", false},
      {"dir/../../x", false},
      {"dir/..", false},
      {"dir\\x.txt", false},
      {"..\\x", false},
      {"dir//x", false},
      {"./x", false},
      {"dir/", false},
      {std::string("a\0b", 3), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Manifest::isSafeAssetName(c.name), c.safe);
  }
}

TEST(ManifestTest, ParsesAddressesAndAssetsWithLowerCaseDigests) {
  Manifest manifest;
  ASSERT_TRUE(manifest.parse(R"({"packageUrl":"http://h/pkg/","remoteManifestUrl":"http://h/p.manifest",
      "remoteVersionUrl":"http://h/v.manifest","version":"1.2.3",
      "assets":{"a.png":{"md5":"ABCDEF0123456789abcdef0123456789","size":12},"b":{"md5":"00"}}})",
                             Manifest::Kind::Full));
  EXPECT_TRUE(manifest.isLoaded());
  EXPECT_EQ(manifest.getVersion(), "1.2.3");
  EXPECT_EQ(manifest.getPackageUrl(), "http://h/pkg/");
  EXPECT_EQ(manifest.getRemoteManifestUrl(), "http://h/p.manifest");
  EXPECT_EQ(manifest.getRemoteVersionUrl(), "http://h/v.manifest");
  ASSERT_EQ(manifest.getAssets().size(), 2u);
  EXPECT_EQ(manifest.getAssets().at("a.png").md5, "abcdef0123456789abcdef0123456789");
  EXPECT_EQ(manifest.getAssets().at("a.png").size, 12);
  EXPECT_EQ(manifest.getAssets().at("b").size, 0);
}

TEST(ManifestTest, MalformedManifestsAreRejectedWithAReason) {
  const char* cases[] = {
      "",
      "not json",
      "[1,2]",
      R"({"assets":{}})",
      R"({"version":1.5,"assets":{}})",
      R"({"version":"1","packageUrl":5,"assets":{}})",
      R"({"version":"1"})",
      R"({"version":"1","assets":[]})",
      R"({"version":"1","assets":{"a":"md5"}})",
      R"({"version":"1","assets":{"a":{"size":3}}})",
      R"({"version":"1","assets":{"a":{"md5":"xyz"}}})",
      R"({"version":"1","assets":{"a":{"md5":"00","size":-1}}})",
      R"({"version":"1","assets":{"a":{"md5":"00","size":"3"}}})",
  };
  for (const char* json : cases) {
    SCOPED_TRACE(json);
    Manifest manifest;
    std::string error;
    EXPECT_FALSE(manifest.parse(json, Manifest::Kind::Full, &error));
    EXPECT_FALSE(manifest.isLoaded());
    EXPECT_TRUE(manifest.getAssets().empty());
    EXPECT_FALSE(error.empty());
  }
}

TEST(ManifestTest, VersionFileNeedsNoAssetsAndAFailedParseUnloads) {
  Manifest manifest;
  ASSERT_TRUE(manifest.parse(R"({"version":"2.0"})", Manifest::Kind::VersionOnly));
  EXPECT_EQ(manifest.getVersion(), "2.0");
  EXPECT_FALSE(manifest.parse("{", Manifest::Kind::VersionOnly));
  EXPECT_FALSE(manifest.isLoaded());
  EXPECT_EQ(manifest.getVersion(), "");
}

}  // namespace

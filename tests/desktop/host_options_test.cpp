/*
 * Feeds argument lists, without a program name, to the host's option parser and checks the filled
 * options, the refusals with their message, and the usage text.
 */
#include "desktop/host_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kri {
namespace {

TEST(HostOptionsTest, ParsesEveryOption) {
  HostOptions options;
  std::string error;
  ASSERT_TRUE(parseHostOptions({"--headless", "--frames", "12", "--seconds", "1.5", "--screenshot-dir", "/tmp/x",
                                "--size", "320x200", "--resources", "pack", "--save-dir", "saves", "--verbose"},
                               &options, &error))
      << error;
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.frames, 12);
  EXPECT_DOUBLE_EQ(options.seconds, 1.5);
  EXPECT_EQ(options.screenshotDir, "/tmp/x");
  EXPECT_EQ(options.width, 320);
  EXPECT_EQ(options.height, 200);
  EXPECT_EQ(options.resourceRoot, "pack");
  EXPECT_EQ(options.saveDir, "saves");
  EXPECT_TRUE(options.verbose);
  // --help is not in the list, and the other options must not switch it on.
  EXPECT_FALSE(options.showHelp);
}

TEST(HostOptionsTest, RejectsBadValuesAndUnknownOptionsWithAMessage) {
  // Besides missing and malformed values: nan can be read as a number but is no length of time,
  // 10x10 is well formed but refused, yes is a stray word because --headless takes no value, and
  // the last list breaks off after a valid option.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"},          {"--frames", "-3"},       {"--frames", "12x"},  {"--seconds", "nan"},
      {"--size", "10x10"},   {"--size", "640"},        {"--size", "64x64x"}, {"--screenshot-dir", ""},
      {"--save-dir", ""},    {"--save-dir"},           {"--resources", ""},  {"--fullscreen"},
      {"--headless", "yes"}, {"--verbose", "--frames"}};
  for (const auto& args : bad) {
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
    // Fresh for each list, so a message from an earlier one cannot pass for this one's.
    HostOptions options;
    std::string error;
    EXPECT_FALSE(parseHostOptions(args, &options, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(HostOptionsTest, UsageNamesEveryOption) {
  const std::string usage = hostUsage();
  // A new option has to be added here by hand.
  for (const char* option : {"--headless", "--frames", "--seconds", "--screenshot-dir", "--size", "--resources",
                             "--save-dir", "--verbose", "--help"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace kri

// What --help says about --lang is what --lang takes.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include "platform/device/device_language.h"

namespace glimmer {
namespace {

TEST(CommandLineTest, TheHelpListsEveryLanguageNameThatLangTakes) {
  const std::string usage = CommandLineUsage();
  // Unknown serves as the count, so the languages must be numbered from 0 without gaps, and one
  // placed after Unknown would not be tested.
  for (int i = 0; i < static_cast<int>(SystemLanguage::Unknown); ++i) {
    const std::string name(DeviceLanguage::Name(static_cast<SystemLanguage>(i)));
    SCOPED_TRACE(name);
    // The leading space keeps a name from matching the tail of a longer word.
    EXPECT_NE(usage.find(" " + name), std::string::npos);
    std::string error;
    const auto options = ParseCommandLine({"--lang", name}, error);
    ASSERT_TRUE(options) << error;
    ASSERT_TRUE(options->language);
    // Name and Parse must be inverses.
    EXPECT_EQ(DeviceLanguage::Parse(*options->language), static_cast<SystemLanguage>(i));
  }
}

}  // namespace
}  // namespace glimmer

// What the game opens, and how: only web and mail addresses, each handed to the opener as one
// argument, never through a shell.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "platform/services/share_sheet.h"
#include "platform/services/url_opener.h"

namespace glimmer {
namespace {

namespace fs = std::filesystem;

// Checks which addresses the game agrees to open and what the opener program then receives. The
// first test asks the rule alone, with schemes in either case, addresses without a host and one
// with a line break. The others replace the opener with a script that writes down its arguments,
// so they see just what a real opener would be given. It runs as a process of its own, and the
// tests wait for its file.
TEST(UrlOpenerTest, OnlyWebAndMailAddressesMayBeOpened) {
  const struct {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://glimmerdown.example/games", true},
      {"HTTP://glimmerdown.example", true},
      {"mailto:?subject=a&body=b", true},
      {"market://details?id=com.vantorel.glimmerdown", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"glimmerdown://playgame", false},
      {"https:///no-host", false},
      {"https://", false},
      {"https://x.example/\nsecond line", false},
      {"-h", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlOpener::MayOpen(c.url), c.allowed) << c.url;
}

class SpawnedOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("glimmer-opener-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
    // A stand-in opener that writes each argument it got on a line of its own.
    const fs::path script = dir_ / "opener";
    // Writes to a temporary name and renames it at the end, so once the file "args" exists it is
    // complete.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << (dir_ / "args").string()
                          << ".tmp\"\nmv \"" << (dir_ / "args").string() << ".tmp\" \"" << (dir_ / "args").string()
                          << "\"\n";
    fs::permissions(script, fs::perms::owner_all);
    // The program is a process-wide setting; TearDown puts this one back.
    previous_ = UrlOpener::Program();
    UrlOpener::SetProgram(script.string());
  }
  void TearDown() override {
    UrlOpener::SetProgram(previous_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string ArgumentsSeen() {
    // Waits up to five seconds. If the file never comes, the stream cannot open and the result is
    // an empty string, which fails the comparison.
    for (int i = 0; i < 500 && !fs::exists(dir_ / "args"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(dir_ / "args");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  fs::path dir_;
  std::string previous_;
};

// The address holds spaces, quotes, a semicolon and two command substitutions. Passed as one
// argument it comes back unchanged on one line; a shell would have split it and created the file
// "pwned".
TEST_F(SpawnedOpenerTest, AnAddressReachesTheOpenerAsOneArgumentWithItsShellCharacters) {
  const std::string url = "https://glimmerdown.example/a?x=$(touch pwned)&y=`id`;rm -rf ~ 'q' \"w\"";
  ASSERT_TRUE(UrlOpener::Open(url));
  EXPECT_EQ(ArgumentsSeen(), url + "\n");
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST_F(SpawnedOpenerTest, ARefusedAddressStartsNothing) {
  EXPECT_FALSE(UrlOpener::Open("file:///etc/passwd"));
  // A refusal leaves nothing to wait for, so a short pause gives a wrongly started script time to
  // write its file.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(dir_ / "args"));
}

TEST_F(SpawnedOpenerTest, SharingOpensAMailDraftWhoseTextCannotAddHeaders) {
  ShareSheet sheet;
  sheet.SetTitle("GLIMMERDOWN");
  sheet.SetText("https://x.example/details?id=a&cc=victim@example.com\r\nBcc: b");
  ASSERT_TRUE(sheet.Share());
  // The & in the shared text becomes %26 and its line break %0D%0A. Both therefore stay inside the
  // body, and the "cc" and "Bcc" parts do not become fields of the mail.
  EXPECT_EQ(ArgumentsSeen(),
            "mailto:?subject=GLIMMERDOWN&body=https%3A%2F%2Fx.example%2Fdetails%3Fid%3Da%26cc%3Dvictim%40example.com%0D%"
            "0ABcc%3A%20b\n");
}

}  // namespace
}  // namespace glimmer

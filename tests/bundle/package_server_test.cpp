// Runs the real package_server binary on a loopback port and talks to it over HTTP.

#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "bundle_fixture.h"

namespace glimmer::testing {
namespace {

// Each test gets a server process of its own: SetUp lays out the tree before Start forks the
// server on it, and TearDown stops and reaps that process before the base fixture cleans up.
class PackageServerTest : public BundleFixture {
 protected:
  void SetUp() override {
    BundleFixture::SetUp();
    root_ = Path("server");
    std::filesystem::create_directories(root_ / "asset_bundles/android/qx_corvils");
    bundle_.assign(300000, '\0');
    // 251 is prime, so the pattern (0, 138, 25, ...) never falls in step with a power-of-two
    // block: losing or repeating 4096 bytes shifts it by 80, and the bodies no longer compare
    // equal.
    for (std::size_t i = 0; i < bundle_.size(); ++i) bundle_[i] = static_cast<char>(i * 7919 % 251);
    WriteAll(root_ / "asset_bundles/android/qx_corvils/qx_corvils", bundle_);
    WriteAll(Path("secret"), "outside the tree");
    // The link itself lies inside the tree and only its target does not, so a check of the
    // request's text alone would let it through.
    std::filesystem::create_symlink(Path("secret"), root_ / "asset_bundles/android/link");
    Start();
  }

  void TearDown() override {
    // TearDown runs even when SetUp failed before the fork. pid_ is then -1, and kill with -1
    // would signal every process the user may signal.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
      EXPECT_TRUE(WIFEXITED(status)) << "the server did not stop cleanly on SIGTERM";
    }
    BundleFixture::TearDown();
  }

  // Port 0 lets the system choose a free port, so the number has to come back through the server's
  // first line of output. Waiting for that line also keeps a test from connecting too early.
  void Start() {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      execl(GLIMMER_PACKAGE_SERVER, GLIMMER_PACKAGE_SERVER, "--root", root_.c_str(), "--host",
            "127.0.0.1", "--port", "0", static_cast<char*>(nullptr));
      // Reached only when execl fails. _exit skips the exit handlers and stdio buffers copied from
      // the parent, which exit would run and flush a second time.
      _exit(127);
    }
    // If the parent kept this end open, fgets would never see the end of the file when the child
    // dies without printing.
    close(out[1]);
    FILE* stream = fdopen(out[0], "r");
    char line[256] = {};
    ASSERT_NE(fgets(line, sizeof line, stream), nullptr) << "the server printed nothing";
    fclose(stream);
    ASSERT_EQ(std::sscanf(line, "listening on http://127.0.0.1:%d/", &port_), 1) << line;
    ASSERT_GT(port_, 0);
  }

  std::filesystem::path root_;
  std::string bundle_;
  pid_t pid_ = -1;
  int port_ = 0;
};

TEST_F(PackageServerTest, ServesFilesWithTheirLengthAndNothingElse) {
  httplib::Client client("127.0.0.1", port_);
  auto got = client.Get("/asset_bundles/android/qx_corvils/qx_corvils");
  ASSERT_TRUE(got) << httplib::to_string(got.error());
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->body, bundle_);
  EXPECT_EQ(got->get_header_value("Content-Length"), std::to_string(bundle_.size()));

  auto head = client.Head("/asset_bundles/android/qx_corvils/qx_corvils");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(bundle_.size()));
  EXPECT_TRUE(head->body.empty());

  struct Refused {
    const char* path;
    int status;
  };
  // Once %2e is decoded to a dot, the encoded path climbs two levels from asset_bundles and so
  // leaves root_. Folders answer 404 like missing files, with no listing.
  for (const Refused& refused : {Refused{"/asset_bundles/android/qx_corvils/AssetBundles", 404},
                                 Refused{"/asset_bundles/android/qx_corvils/", 404},
                                 Refused{"/asset_bundles/android", 404},
                                 Refused{"/", 404},
                                 Refused{"/asset_bundles/../secret", 404},
                                 Refused{"/asset_bundles/%2e%2e/%2e%2e/secret", 404},
                                 Refused{"/asset_bundles/android/link", 404}}) {
    SCOPED_TRACE(refused.path);
    auto response = client.Get(refused.path);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, refused.status);
    EXPECT_EQ(response->body.find("outside the tree"), std::string::npos);
  }
  auto post = client.Post("/asset_bundles/android/qx_corvils/qx_corvils", "x", "text/plain");
  ASSERT_TRUE(post);
  EXPECT_EQ(post->status, 405);
  EXPECT_EQ(ReadAll(root_ / "asset_bundles/android/qx_corvils/qx_corvils"), bundle_);
}

// A port that is not a whole number in range is refused with status 2 and a line, before anything
// listens ("abc" once aborted with an uncaught exception, 70000 listened on 4464).
TEST(PackageServerOptionsTest, BadPortsAreRefused) {
  for (const char* port : {"abc", "70000", "-1", "80x", "", "99999999999"}) {
    SCOPED_TRACE(std::string("--port \"") + port + "\"");
    // The quotes keep the empty port as an argument of its own, and 2>&1 is needed because popen
    // reads only standard output.
    const std::string command = std::string(GLIMMER_PACKAGE_SERVER) + " --root /tmp --port '" + port + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 2) << output;
    EXPECT_NE(output.find("--port needs a number from 0 to 65535"), std::string::npos) << output;
  }
}

}  // namespace
}  // namespace glimmer::testing

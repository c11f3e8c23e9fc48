// The HTTP client against real servers on loopback: the package server with its faults, and a
// small server of the test for redirects and posts.

#include <httplib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "common/running_package_server.h"
#include "common/test_certificates.h"
#include "platform/core/sha256_stream.h"
#include "platform/net/http_client.h"
#include "platform/net/http_request.h"

namespace glimmer::testing {
namespace {

namespace fs = std::filesystem;
using content::ServerFault;
using Kind = content::ServerFault::Kind;

// Polls every 2 ms until the request is done or the time runs out, by the steady clock so that a
// change of the system time cannot stretch or cut the wait. The last IsDone() call decides, so a
// request that finishes during the final sleep still counts. Callers assert the result before they
// read the answer.
bool WaitDone(const HttpRequest& request, double seconds = 10) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!request.IsDone() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return request.IsDone();
}

// Reads in binary so that no byte is translated. A file that cannot be opened gives an empty
// string, so a comparison with a real body fails instead of throwing.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Sets no file, so the tests that use it read the answer from Body().
HttpRequestOptions InMemory(std::string url) {
  HttpRequestOptions options;
  options.url = std::move(url);
  return options;
}

// The expected digest comes from the project's own Sha256Stream, fed the whole string in one call,
// not from a value worked out elsewhere.
std::string Sha256Of(const std::string& bytes) {
  Sha256Stream digest;
  digest.Update(bytes.data(), bytes.size());
  return digest.FinishHex();
}

// Each test gets its own folder, a served file "bundle" of 400000 bytes and a short connect
// timeout. HttpClient::Instance() is shared by the tests of the process, so its defaults are saved
// before they are changed and put back afterwards.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp() writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/glimmer-net-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::create_directories(dir_ / "root/files");
    body_.resize(400000);
    // The pattern starts 0, 138, 25 and repeats every 251 bytes. That period does not divide a
    // power-of-two buffer size, so a buffer that is lost, doubled or swapped shows up as a
    // difference in the comparison.
    for (std::size_t i = 0; i < body_.size(); ++i) body_[i] = static_cast<char>((i * 7919) % 251);
    // The temporary stream closes at the end of the statement, so the whole body is on disk before
    // a server can read it.
    std::ofstream(dir_ / "root/files/bundle", std::ios::binary) << body_;
    saved_ = HttpClient::Instance().Defaults();
    // The stall time stays the game's, so that a loaded machine's pauses are not taken for
    // stalls; the test of the stall sets a short one on its request.
    HttpClientDefaults quick = saved_;
    quick.connectTimeoutSeconds = 2;
    HttpClient::Instance().SetDefaults(quick);
  }
  void TearDown() override {
    // TearDown() also runs after a failed assertion in the test, so changed defaults, such as the
    // CA file of the HTTPS test, do not reach the next test.
    HttpClient::Instance().SetDefaults(saved_);
    fs::remove_all(dir_);
  }

  fs::path dir_;
  std::string body_;
  HttpClientDefaults saved_;
};

TEST_F(HttpClientTest, WritesTheBodyToTheFileWithProgressAndItsDigest) {
  RunningPackageServer server(dir_ / "root");
  ASSERT_TRUE(server.Running()) << server.Error();
  HttpRequestOptions options;
  options.url = server.BaseAddress() + "files/bundle";
  options.file = dir_ / "got";
  options.hashBody = true;
  auto request = HttpClient::Instance().Send(options);
  ASSERT_TRUE(WaitDone(*request));
  EXPECT_TRUE(request->Succeeded()) << request->Error();
  EXPECT_FALSE(request->IsConnectionError());
  EXPECT_FALSE(request->IsHttpError());
  EXPECT_EQ(request->ResponseCode(), 200);
  EXPECT_EQ(request->Error(), "");
  EXPECT_EQ(request->BytesReceived(), body_.size());
  EXPECT_EQ(request->BytesExpected(), static_cast<std::int64_t>(body_.size()));
  EXPECT_FLOAT_EQ(request->Progress(), 1.0f);
  EXPECT_EQ(request->BodySha256(), Sha256Of(body_));
  EXPECT_EQ(ReadAll(dir_ / "got"), body_);
}

// The body goes to the file while it arrives: at a slow rate the file grows before the end, and
// the progress follows it. (A body holds at most a few buffers of a megabyte in memory, so the
// body here is more than one.)
TEST_F(HttpClientTest, TheFileGrowsAsTheBodyArrives) {
  // This makes 1310737 bytes, 262161 more than one megabyte, so a full buffer can go to the disk
  // while the rest is still on its way.
  std::string large(1024 * 1024 + 256 * 1024 + 17, '\0');
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>((i * 131) % 253);
  std::ofstream(dir_ / "root/files/large", std::ios::binary) << large;
  RunningPackageServer server(dir_ / "root");
  // The fault is keyed by the last part of the requested path, and it is set before the request is
  // sent.
  server.Server().SetFault("large", ServerFault{Kind::Slow, 0, 1310720});
  HttpRequestOptions options;
  options.url = server.BaseAddress() + "files/large";
  options.file = dir_ / "got";
  options.hashBody = true;
  options.syncFile = true;
  auto request = HttpClient::Instance().Send(options);
  std::uintmax_t sizeWhileRunning = 0;
  float progressWhileRunning = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!request->IsDone() && std::chrono::steady_clock::now() < until) {
    // The first polls may come before the file exists. The overload with an error code reports
    // that as a value, where the other one would throw and end the test.
    std::error_code code;
    const auto size = fs::file_size(dir_ / "got", code);
    // The size has to lie strictly between nothing and everything: a complete file would not show
    // that writing began before the end.
    if (!code && size > 0 && size < large.size()) {
      sizeWhileRunning = size;
      progressWhileRunning = request->Progress();
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // If no partial size was ever seen, both samples are still 0 and these checks fail, even though
  // the download itself may succeed.
  EXPECT_GT(sizeWhileRunning, 0u) << "nothing reached the file before the end";
  EXPECT_GT(progressWhileRunning, 0.0f);
  EXPECT_LT(progressWhileRunning, 1.0f);
  ASSERT_TRUE(WaitDone(*request));
  EXPECT_TRUE(request->Succeeded()) << request->Error();
  EXPECT_EQ(ReadAll(dir_ / "got"), large);
  EXPECT_EQ(request->BodySha256(), Sha256Of(large));
}

// One way for a request to fail. With httpError true the server answered with an error status;
// with false the transfer itself broke. errorPart is a piece of the error text, not the whole of
// it.
struct FailureCase {
  const char* name;
  ServerFault fault;
  bool httpError;
  const char* errorPart;
};

TEST_F(HttpClientTest, FailuresGiveTheKindAndTheClientsText) {
  const FailureCase cases[] = {
      {"not found", {Kind::NotFound}, true, "404"},
      {"server error", {Kind::ServerError}, true, "500"},
      {"cut mid-body", {Kind::Cut, 100000}, false, "transfer closed"},
      {"stall", {Kind::Stall, 50000}, false, "no data arrived for 0.3 seconds"},
  };
  RunningPackageServer server(dir_ / "root");
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    server.Server().SetFault("bundle", c.fault);
    HttpRequestOptions options;
    options.url = server.BaseAddress() + "files/bundle";
    options.file = dir_ / "got";
    // The expected text of the stall case quotes this 0.3, so the two values must change together.
    // The other cases keep the default stall time.
    if (c.fault.kind == Kind::Stall) options.stallSeconds = 0.3;
    auto request = HttpClient::Instance().Send(options);
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_FALSE(request->Succeeded());
    EXPECT_EQ(request->IsHttpError(), c.httpError);
    // A failure is of exactly one kind: either an HTTP error or a connection error, never both and
    // never neither.
    EXPECT_EQ(request->IsConnectionError(), !c.httpError);
    EXPECT_NE(request->Error().find(c.errorPart), std::string::npos) << request->Error();
  }
  // A port nobody listens on.
  const int closedPort = server.Port();
  // The port is read while the server runs and used after it has stopped, so the connection is
  // refused instead of answered.
  server.Server().Stop();
  auto refused = HttpClient::Instance().Get("http://127.0.0.1:" + std::to_string(closedPort) + "/x", dir_ / "got");
  ASSERT_TRUE(WaitDone(*refused));
  EXPECT_TRUE(refused->IsConnectionError());
  EXPECT_FALSE(refused->Error().empty());
}

TEST_F(HttpClientTest, RefusesAddressesBeforeSendingAnything) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://192.0.2.7/file", "loopback"},
      {"http://packages.example/file", "loopback"},
      {"ftp://127.0.0.1/file", "scheme"},
      {"not an address", "malformed"},
      {"", "malformed"},
  };
  for (const auto& [url, part] : cases) {
    SCOPED_TRACE(url);
    auto request = HttpClient::Instance().Get(url, dir_ / "never");
    // There is no WaitDone() here on purpose: Get() has to hand back a request that is already
    // finished.
    ASSERT_TRUE(request->IsDone()) << "a refused address is done at once";
    EXPECT_TRUE(request->IsConnectionError());
    EXPECT_NE(request->Error().find(part), std::string::npos) << request->Error();
    // The target file must not even be created, so a caller has nothing to clean up after a
    // refusal.
    EXPECT_FALSE(fs::exists(dir_ / "never"));
  }
}

// The limit has to hold in two ways: against the length the server announces and, where none is
// announced, against the bytes counted as they arrive. The middle case fixes the boundary between
// too large and allowed.
TEST_F(HttpClientTest, ABodyOverTheLimitFailsWhateverTheServerAnnounces) {
  RunningPackageServer server(dir_ / "root");
  HttpRequestOptions options;
  options.url = server.BaseAddress() + "files/bundle";
  options.file = dir_ / "got";
  options.maxBodyBytes = body_.size();
  // Announced: the Content-Length is over the limit.
  server.Server().SetFault("bundle", ServerFault{Kind::Oversize, 10});
  auto announced = HttpClient::Instance().Send(options);
  ASSERT_TRUE(WaitDone(*announced));
  EXPECT_TRUE(announced->IsConnectionError());
  EXPECT_NE(announced->Error().find("larger than"), std::string::npos) << announced->Error();
  // Exactly at the limit is fine.
  server.Server().ClearFaults();
  // The same options are sent again, so the limit is still 400000 for a body of 400000 bytes. The
  // limit is therefore inclusive, and only a larger body fails.
  auto exact = HttpClient::Instance().Send(options);
  ASSERT_TRUE(WaitDone(*exact));
  EXPECT_TRUE(exact->Succeeded()) << exact->Error();
  // Not announced (chunked): counted as it arrives.
  httplib::Server chunked;
  chunked.Get("/big", [](const httplib::Request&, httplib::Response& response) {
    // Chunked answers carry no Content-Length. The provider offers 64 pieces of 4096 bytes, 262144
    // in all. After 24 pieces the total is 98304, still under the limit of 100000; the 25th would
    // make it 102400.
    response.set_chunked_content_provider("application/octet-stream", [](std::size_t, httplib::DataSink& sink) {
      const std::string piece(4096, 'x');
      for (int i = 0; i < 64; ++i) sink.write(piece.data(), piece.size());
      sink.done();
      return true;
    });
  });
  // Without this a server thread could go on waiting for another request on a kept-open connection
  // and hold up the join() below.
  chunked.set_keep_alive_timeout(0);
  // Binding happens before the thread starts, so the port is known here and a connection made
  // before the server begins to accept simply waits in the queue.
  const int port = chunked.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { chunked.listen_after_bind(); });
  options.url = "http://127.0.0.1:" + std::to_string(port) + "/big";
  options.maxBodyBytes = 100000;
  auto streamed = HttpClient::Instance().Send(options);
  ASSERT_TRUE(WaitDone(*streamed));
  EXPECT_TRUE(streamed->IsConnectionError());
  EXPECT_NE(streamed->Error().find("larger than 100000"), std::string::npos) << streamed->Error();
  // The count itself stays within the limit: the data that would cross it is not added.
  EXPECT_LE(streamed->BytesReceived(), 100000u);
  // stop() makes listen_after_bind() return, which is what join() waits for. In the other order
  // join() would wait forever.
  chunked.stop();
  serving.join();
}

// After Abort() returns not one more byte reaches the file, so the caller may delete it.
TEST_F(HttpClientTest, AbortStopsTheWritesAtOnce) {
  RunningPackageServer server(dir_ / "root");
  server.Server().SetFault("bundle", ServerFault{Kind::Slow, 0, 400000});
  auto request = HttpClient::Instance().Get(server.BaseAddress() + "files/bundle", dir_ / "got");
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Waits for the first byte, so that the abort meets a transfer in progress and not one that has
  // yet to start.
  while (request->BytesReceived() == 0 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_GT(request->BytesReceived(), 0u);
  request->Abort();
  // The state is checked without waiting, because Abort() must have finished the request by the
  // time it returns.
  EXPECT_TRUE(request->IsDone());
  EXPECT_TRUE(request->WasAborted());
  EXPECT_TRUE(request->IsConnectionError());
  const std::uintmax_t sizeAtAbort = fs::file_size(dir_ / "got");
  fs::remove(dir_ / "got");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(fs::exists(dir_ / "got")) << "a write after the abort re-created the file";
  // A file shorter than the 400000 bytes of the body shows that the abort came in mid-transfer.
  EXPECT_LT(sizeAtAbort, body_.size());
  request->Abort();  // again: nothing happens
  // The client goes on serving new requests.
  server.Server().ClearFaults();
  auto next = HttpClient::Instance().Get(server.BaseAddress() + "files/bundle", dir_ / "again");
  ASSERT_TRUE(WaitDone(*next));
  EXPECT_TRUE(next->Succeeded()) << next->Error();
}

TEST_F(HttpClientTest, ARequestDroppedWhileRunningIsAborted) {
  RunningPackageServer server(dir_ / "root");
  server.Server().SetFault("bundle", ServerFault{Kind::Stall, 1000});
  {
    // The handle lives only in this block. After 100 ms it is destroyed while the server holds the
    // body back, and that destruction is what must end the request.
    auto request = HttpClient::Instance().Get(server.BaseAddress() + "files/bundle", dir_ / "got");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // Removing a file that was never created is no error, so this works however far the dropped
  // request had come.
  fs::remove(dir_ / "got");
  server.Server().ClearFaults();
  auto next = HttpClient::Instance().Get(server.BaseAddress() + "files/bundle", dir_ / "again");
  ASSERT_TRUE(WaitDone(*next));
  EXPECT_TRUE(next->Succeeded()) << next->Error();
  EXPECT_FALSE(fs::exists(dir_ / "got"));
}

// Covers both ways a file can fail: it cannot be opened because its folder is missing, or it opens
// and the writing fails. Both count as connection errors although the network worked, so only the
// error text tells them apart.
TEST_F(HttpClientTest, AFileThatCannotBeWrittenIsAnError) {
  RunningPackageServer server(dir_ / "root");
  auto request = HttpClient::Instance().Get(server.BaseAddress() + "files/bundle", dir_ / "no/such/folder/got");
  ASSERT_TRUE(WaitDone(*request));
  EXPECT_TRUE(request->IsConnectionError());
  EXPECT_NE(request->Error().find("cannot write"), std::string::npos) << request->Error();
  // On Linux /dev/full opens normally and fails every write for lack of space. Where the device is
  // missing this half is left out.
  if (fs::exists("/dev/full")) {
    auto full = HttpClient::Instance().Get(server.BaseAddress() + "files/bundle", "/dev/full");
    ASSERT_TRUE(WaitDone(*full));
    EXPECT_TRUE(full->IsConnectionError());
    EXPECT_NE(full->Error().find("No space left"), std::string::npos) << full->Error();
  }
}

TEST_F(HttpClientTest, HttpsIsVerifiedAgainstTheCaFile) {
  TestCertificates certificates;
  // The certificate and key have to exist before the server is built, since it is given their
  // paths.
  ASSERT_TRUE(TestCertificates::Make(dir_ / "tls", certificates)) << "the openssl command failed";
  RunningPackageServer server(dir_ / "root", content::ServerTls{certificates.certificateFile, certificates.keyFile});
  ASSERT_TRUE(server.Running()) << server.Error();
  // The system's store does not know the test's authority.
  auto untrusted = HttpClient::Instance().Get(server.BaseAddress() + "files/bundle", dir_ / "got");
  ASSERT_TRUE(WaitDone(*untrusted));
  EXPECT_TRUE(untrusted->IsConnectionError());
  EXPECT_NE(untrusted->Error().find("certificate"), std::string::npos) << untrusted->Error();

  // Starts from the current defaults, so the short connect timeout stays and only the CA file
  // changes. The request after this has the same address as the one before, so the CA file alone
  // makes it succeed.
  HttpClientDefaults defaults = HttpClient::Instance().Defaults();
  defaults.caFile = certificates.caFile;
  HttpClient::Instance().SetDefaults(defaults);
  auto trusted = HttpClient::Instance().Get(server.BaseAddress() + "files/bundle", dir_ / "got");
  ASSERT_TRUE(WaitDone(*trusted));
  EXPECT_TRUE(trusted->Succeeded()) << trusted->Error();
  EXPECT_EQ(ReadAll(dir_ / "got"), body_);
  // The certificate names 127.0.0.1, not this name.
  auto wrongName = HttpClient::Instance().Get(
      "https://127.0.0.2:" + std::to_string(server.Port()) + "/files/bundle", dir_ / "got");
  ASSERT_TRUE(WaitDone(*wrongName));
  EXPECT_TRUE(wrongName->IsConnectionError()) << "connected to a server whose certificate names another host";
}

TEST_F(HttpClientTest, RedirectsAreFollowedUpToTheLimit) {
  httplib::Server hops;
  // Every hop sends the client to the number one lower, and 0 answers with text. From /hop/3 the
  // client goes through 2 and 1 to 0, which is three redirects.
  hops.Get(R"(/hop/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
    const int left = std::atoi(request.matches[1].str().c_str());
    if (left == 0) {
      response.set_content("arrived", "text/plain");
    } else {
      // The target has no host, so the client must resolve it against the address it has just
      // asked.
      response.set_redirect("/hop/" + std::to_string(left - 1));
    }
  });
  hops.set_keep_alive_timeout(0);
  const int port = hops.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { hops.listen_after_bind(); });
  const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/hop/";
  auto few = HttpClient::Instance().Send(InMemory(base + "3"));
  ASSERT_TRUE(WaitDone(*few));
  EXPECT_TRUE(few->Succeeded()) << few->Error();
  EXPECT_EQ(few->Body(), "arrived");
  // This chain would end after 50 redirects, but the client has to give up earlier. Together with
  // the request above, the test places the limit somewhere from 3 to 49 redirects.
  auto endless = HttpClient::Instance().Send(InMemory(base + "50"));
  ASSERT_TRUE(WaitDone(*endless));
  EXPECT_TRUE(endless->IsConnectionError());
  EXPECT_NE(endless->Error().find("redirect"), std::string::npos) << endless->Error();
  hops.stop();
  serving.join();
}

TEST_F(HttpClientTest, PostsABodyAndKeepsTheAnswerInMemory) {
  httplib::Server collector;
  // The handler fills these two on the server's thread before it sets its answer. The test reads
  // them only after the request has succeeded, so they are complete by then.
  std::string received;
  std::string type;
  collector.Post("/batch", [&](const httplib::Request& request, httplib::Response& response) {
    received = request.body;
    type = request.get_header_value("Content-Type");
    response.set_content("{\"accepted\":2}", "application/json");
  });
  collector.set_keep_alive_timeout(0);
  const int port = collector.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { collector.listen_after_bind(); });
  HttpRequestOptions post = InMemory("http://127.0.0.1:" + std::to_string(port) + "/batch");
  post.method = "POST";
  post.body = "[\"MENU_OPEN\",\"INFO_OPEN\"]";
  post.contentType = "application/json";
  auto request = HttpClient::Instance().Send(post);
  ASSERT_TRUE(WaitDone(*request));
  EXPECT_TRUE(request->Succeeded()) << request->Error();
  EXPECT_EQ(request->Body(), "{\"accepted\":2}");
  EXPECT_EQ(received, "[\"MENU_OPEN\",\"INFO_OPEN\"]");
  EXPECT_EQ(type, "application/json");
  collector.stop();
  serving.join();
}

}  // namespace
}  // namespace glimmer::testing

// package_server --root DIR [--host 127.0.0.1] [--port N] [--tls-cert FILE --tls-key FILE]
//                [--fault FILE=KIND]...
// Serves the package server tree read-only over HTTP (HTTPS with a certificate). Prints
// "listening on http://HOST:PORT/" (or https) once it accepts connections (port 0 picks a free
// one); stops on SIGINT or SIGTERM. A fault plays on every request of the file with that name:
// KIND is 404, 500, cut:BYTES, stall:BYTES, slow:BYTES_PER_SECOND, corrupt, html or oversize:BYTES.

#include <signal.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "package_server.h"

int main(int argc, char** argv) {
  std::string root;
  std::string host = "127.0.0.1";
  int port = 8080;
  std::string certificate;
  std::string key;
  std::vector<std::pair<std::string, glimmer::content::ServerFault>> faults;
  if (argc % 2 == 0) {
    std::fprintf(stderr, "package_server: option %s needs a value\n", argv[argc - 1]);
    return 2;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const std::string value = argv[i + 1];
    if (flag == "--root") root = value;
    else if (flag == "--host") host = value;
    else if (flag == "--port") {
      // The whole value, in range: "abc" is no port 0 and 70000 no port 4464.
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
      if (ec != std::errc() || end != value.data() + value.size() || port < 0 || port > 65535) {
        std::fprintf(stderr, "package_server: --port needs a number from 0 to 65535, not \"%s\"\n", value.c_str());
        return 2;
      }
    }
    else if (flag == "--tls-cert") certificate = value;
    else if (flag == "--tls-key") key = value;
    else if (flag == "--fault") {
      const std::size_t equals = value.find('=');
      const auto fault = equals == std::string::npos ? std::nullopt
                                                     : glimmer::content::ServerFault::Parse(value.substr(equals + 1));
      if (!fault || equals == 0) {
        std::fprintf(stderr, "package_server: bad fault %s (FILE=KIND)\n", value.c_str());
        return 2;
      }
      faults.emplace_back(value.substr(0, equals), *fault);
    } else {
      std::fprintf(stderr, "package_server: unknown option %s\n", flag.c_str());
      return 2;
    }
  }
  if (root.empty() || port < 0 || port > 65535 || certificate.empty() != key.empty()) {
    std::fprintf(stderr,
                 "usage: package_server --root DIR [--host 127.0.0.1] [--port N] [--tls-cert FILE --tls-key FILE] "
                 "[--fault FILE=KIND]...\n");
    return 2;
  }
  // Signals go to one waiting thread, which stops the server cleanly.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  std::optional<glimmer::content::ServerTls> tls;
  if (!certificate.empty()) tls = glimmer::content::ServerTls{certificate, key};
  glimmer::content::PackageServer server(root, tls);
  for (const auto& [file, fault] : faults) server.SetFault(file, fault);
  std::string error;
  const auto bound = server.Bind(host, port, &error);
  if (!bound) {
    std::fprintf(stderr, "package_server: %s\n", error.c_str());
    return 1;
  }
  std::printf("listening on %s://%s:%d/\n", tls ? "https" : "http", host.c_str(), *bound);
  std::fflush(stdout);
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&signals, &signal);
    server.Stop();
  });
  server.Serve();
  // Serve also returns if the listener fails; wake the stopper so it can be joined.
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  return 0;
}

// package_server --root DIR [--host 127.0.0.1] [--port N]
// Serves the package server tree read-only over HTTP. Prints "listening on http://HOST:PORT/"
// once it accepts connections (port 0 picks a free one); stops on SIGINT or SIGTERM.

#include <signal.h>

#include <cstdio>
#include <string>
#include <thread>

#include "package_server.h"

int main(int argc, char** argv) {
  std::string root;
  std::string host = "127.0.0.1";
  int port = 8080;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--root") root = argv[i + 1];
    else if (flag == "--host") host = argv[i + 1];
    else if (flag == "--port") port = std::stoi(argv[i + 1]);
    else {
      std::fprintf(stderr, "package_server: unknown option %s\n", flag.c_str());
      return 2;
    }
  }
  if (root.empty()) {
    std::fprintf(stderr, "usage: package_server --root DIR [--host 127.0.0.1] [--port N]\n");
    return 2;
  }
  // Signals go to one waiting thread, which stops the server cleanly.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  glimmer::content::PackageServer server(root);
  std::string error;
  const auto bound = server.Bind(host, port, &error);
  if (!bound) {
    std::fprintf(stderr, "package_server: %s\n", error.c_str());
    return 1;
  }
  std::printf("listening on http://%s:%d/\n", host.c_str(), *bound);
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

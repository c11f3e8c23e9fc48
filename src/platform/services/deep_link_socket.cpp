/*
 * Passes a link between two processes over a Unix stream socket, and decides which links are the
 * game's. HandOver() connects, sends one line and waits for the answer; on the other side Listen()
 * binds the socket and starts a thread where Run() accepts peers one after another and Serve()
 * reads the line, calls `received` and answers. A pipe polled beside the socket lets the
 * destructor wake that thread and join it before the descriptors are closed. DeepLinkFilter keeps
 * no state and is not called by the socket code.
 */
#include "platform/services/deep_link_socket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cstring>

#include "platform/core/log.h"

namespace glimmer {

namespace {
// A peer that says nothing is dropped after this long; a later start waits a little longer for
// its answer, so one silent peer ahead of it does not fail it.
constexpr int kPeerTimeoutMs = 1000;
// Peers are served in turn, so 4000 ms outlasts three silent ones of 1000 ms each.
constexpr int kAnswerTimeoutMs = 4000;

bool Address(const std::filesystem::path& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  const std::string text = path.string();
  // The path needs room for its closing zero, which the memset above supplies: a path as long as
  // sun_path is already refused.
  if (text.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, text.c_str(), text.size());
  return true;
}

int Connect(const std::filesystem::path& path) {
  sockaddr_un address{};
  if (!Address(path, address)) return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool WaitReadable(int fd, int timeoutMs) {
  pollfd entry{fd, POLLIN, 0};
  // A hang-up counts as readable, so the recv that follows reports the end of the stream.
  return poll(&entry, 1, timeoutMs) > 0 && (entry.revents & (POLLIN | POLLHUP)) != 0;
}

bool SameUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}
}  // namespace

bool DeepLinkSocket::HandOver(const std::filesystem::path& directory, const std::string& url) {
  // The line feed marks the end of the link, so a link containing one would arrive cut short.
  if (url.size() > kLongestLink || url.find('\n') != std::string::npos) return false;
  const int fd = Connect(directory / kFileName);
  if (fd < 0) return false;
  const std::string line = url + "\n";
  // MSG_NOSIGNAL turns a peer that has already closed into a failed send instead of a SIGPIPE that
  // would end the program.
  bool ok = send(fd, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size());
  char answer[3] = {};
  ok = ok && WaitReadable(fd, kAnswerTimeoutMs) && recv(fd, answer, 2, 0) == 2 && std::memcmp(answer, "ok", 2) == 0;
  close(fd);
  return ok;
}

std::unique_ptr<DeepLinkSocket> DeepLinkSocket::Listen(const std::filesystem::path& directory,
                                                       std::function<void(std::string)> received) {
  const std::filesystem::path path = directory / kFileName;
  sockaddr_un address{};
  if (!Address(path, address)) {
    Log::Warning("the data directory's path is too long for the link socket; links of a second start are not taken");
    return nullptr;
  }
  // A socket file nobody answers on is left from a game that ended without removing it.
  if (const int other = Connect(path); other >= 0) {
    // This probe sends nothing; the running game's Serve() reads the end of the stream and drops
    // it.
    close(other);
    return nullptr;
  }
  std::error_code ec;
  // bind() fails on an existing path, so the leftover goes first. Only a socket is removed;
  // another kind of file stays and makes bind() fail.
  if (std::filesystem::is_socket(path, ec)) std::filesystem::remove(path, ec);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  // Masking 0177 creates the socket file as 0600. The mask belongs to the whole process, so it is
  // put back straight after bind().
  const mode_t previous = umask(0177);
  const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  umask(previous);
  if (!bound || listen(fd, 8) != 0) {
    Log::Warning("cannot listen for links at ", path.string(), ": ", std::strerror(errno));
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<DeepLinkSocket>(new DeepLinkSocket(fd, path, std::move(received)));
}

DeepLinkSocket::DeepLinkSocket(int fd, std::filesystem::path path, std::function<void(std::string)> received)
    : fd_(fd), path_(std::move(path)), received_(std::move(received)) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) == 0) {
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
  }
  // Started last, since Run() reads the pipe's descriptors.
  worker_ = std::thread([this] { Run(); });
}

DeepLinkSocket::~DeepLinkSocket() {
  if (wakeWrite_ >= 0) {
    const char stop = 's';
    [[maybe_unused]] const ssize_t written = write(wakeWrite_, &stop, 1);
  }
  // Run() may still be polling or serving a peer, so the descriptors must stay open until it has
  // returned.
  worker_.join();
  close(fd_);
  if (wakeRead_ >= 0) close(wakeRead_);
  if (wakeWrite_ >= 0) close(wakeWrite_);
  std::error_code ec;
  std::filesystem::remove(path_, ec);
}

void DeepLinkSocket::Run() {
  while (true) {
    pollfd entries[2] = {{fd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
    if (poll(entries, wakeRead_ >= 0 ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // The stop is checked before the listener, so it wins over a waiting peer. With no pipe only
    // one entry is polled and this one keeps its initial 0.
    if (entries[1].revents != 0) return;
    if ((entries[0].revents & POLLIN) == 0) continue;
    const int client = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    Serve(client);
    close(client);
  }
}

void DeepLinkSocket::Serve(int client) {
  if (!SameUser(client)) {
    Log::Warning("a link from another user's program was refused");
    return;
  }
  std::string line;
  char buffer[512];
  // A stream may deliver the line in pieces. `<=` allows one more read after exactly 4096 bytes,
  // as the line feed of a longest link is byte 4097.
  while (line.find('\n') == std::string::npos && line.size() <= kLongestLink) {
    if (!WaitReadable(client, kPeerTimeoutMs)) return;
    const ssize_t got = recv(client, buffer, sizeof buffer, 0);
    if (got <= 0) return;
    line.append(buffer, static_cast<std::size_t>(got));
  }
  const auto end = line.find('\n');
  if (end == std::string::npos) {
    Log::Warning("a link longer than ", kLongestLink, " bytes was refused");
    return;
  }
  // Taken before the answer, so a start that has its "ok" knows the game has the link.
  if (received_) received_(line.substr(0, end));
  send(client, "ok", 2, MSG_NOSIGNAL);
}

std::optional<std::string> DeepLinkFilter::Route(const std::string& url, const std::string& deepLinkBaseAddress) {
  for (char c : url) {
    // The cast keeps UTF-8 bytes from 0x80 up, negative where char is signed, from counting as
    // control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
  }
  const std::string prefix = std::string(kScheme) + "://";
  if (Lower(url.substr(0, prefix.size())) == prefix) {
    std::string path = url.substr(prefix.size());
    while (!path.empty() && path.front() == '/') path.erase(path.begin());
    if (path.empty()) return std::nullopt;
    return deepLinkBaseAddress + "/" + path;
  }
  // The slash must follow the base address directly; otherwise a longer host name that merely
  // begins with it would match. The bare base address is refused too.
  if (url.size() > deepLinkBaseAddress.size() && url.compare(0, deepLinkBaseAddress.size(), deepLinkBaseAddress) == 0 &&
      url[deepLinkBaseAddress.size()] == '/') {
    return url;
  }
  return std::nullopt;
}

}  // namespace glimmer

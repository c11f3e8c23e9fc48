#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace glimmer {

// Links handed from a second start of the program to the one already running: a Unix socket
// in the data directory ("links.sock", only the player may use it). The running game listens;
// a second start connects, writes its link and a line feed, and waits for "ok".
class DeepLinkSocket {
 public:
  static constexpr const char* kFileName = "links.sock";
  static constexpr std::size_t kLongestLink = 4096;

  // Hands `url` to a game listening in `directory`; true once it confirmed.
  static bool HandOver(const std::filesystem::path& directory, const std::string& url);

  // Starts listening in `directory`; each link received (from a peer of the same user) goes to
  // `received` on the listener's thread. Null when the socket cannot be made or another game
  // already listens there.
  static std::unique_ptr<DeepLinkSocket> Listen(const std::filesystem::path& directory,
                                                std::function<void(std::string)> received);
  ~DeepLinkSocket();

 private:
  DeepLinkSocket(int fd, std::filesystem::path path, std::function<void(std::string)> received);
  void Run();
  void Serve(int client);

  int fd_;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  std::filesystem::path path_;
  std::function<void(std::string)> received_;
  std::thread worker_;
};

// The game's own links: web links of the deep-link host and links of the game's URL scheme
// ("glimmerdown://playgame" stands for the base address + "/playgame"). Anything else is not
// the game's and is refused.
class DeepLinkFilter {
 public:
  static constexpr const char* kScheme = "glimmerdown";

  // The link as the game routes it (base address + path), or nullopt for a link not the game's.
  static std::optional<std::string> Route(const std::string& url, const std::string& deepLinkBaseAddress);
};

}  // namespace glimmer

#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace glimmer {

class AppSettings;
class DeepLinkSocket;
struct GameSceneControllers;

// The desktop clients of the outside services for one run: installed when made, before the
// scene is built, and taken down when it goes, after the scene. The settings of the services
// reach their controllers through Configure.
class ServiceClients {
 public:
  ServiceClients(const AppSettings& settings, const std::filesystem::path& dataDirectory);
  ~ServiceClients();
  ServiceClients(const ServiceClients&) = delete;
  ServiceClients& operator=(const ServiceClients&) = delete;

  // Every service setting into the controller that uses it; before Scene::Start.
  void Configure(const GameSceneControllers& controllers) const;
  // Takes links from later starts of the program through the socket in the data directory.
  void ListenForLinks();
  // A link from outside (the command line, a later start): the game's own links are handed to
  // the game on the next frame, anything else is logged and dropped.
  void OpenLink(const std::string& url) const;

 private:
  const AppSettings& settings_;
  std::filesystem::path dataDirectory_;
  std::unique_ptr<DeepLinkSocket> linkSocket_;
};

}  // namespace glimmer

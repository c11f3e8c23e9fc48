#pragma once

#include <cstdint>
#include <string>

namespace glimmer {

// Holds SDL subsystems for its lifetime. SDL counts initialisations per subsystem, so the
// renderer, the audio device and the text engine can each hold what they need.
class SdlSubsystems {
 public:
  // SDL_INIT_* flags; Ok() is false (and Error() says why) if SDL refused.
  explicit SdlSubsystems(std::uint32_t flags);
  ~SdlSubsystems();
  SdlSubsystems(const SdlSubsystems&) = delete;
  SdlSubsystems& operator=(const SdlSubsystems&) = delete;

  bool Ok() const { return ok_; }
  const std::string& Error() const { return error_; }

 private:
  std::uint32_t flags_;
  bool ok_ = false;
  std::string error_;
};

}  // namespace glimmer

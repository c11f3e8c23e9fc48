/*
 * Starts the requested SDL subsystems on construction and gives them back only if that start
 * succeeded.
 */
#include "platform/sdl/sdl_subsystems.h"

#include <SDL.h>

namespace glimmer {

SdlSubsystems::SdlSubsystems(std::uint32_t flags) : flags_(flags) {
  ok_ = SDL_InitSubSystem(flags) == 0;
  // Copied at once, since later SDL calls can replace the message.
  if (!ok_) error_ = SDL_GetError();
}

SdlSubsystems::~SdlSubsystems() {
  if (ok_) SDL_QuitSubSystem(flags_);
}

}  // namespace glimmer

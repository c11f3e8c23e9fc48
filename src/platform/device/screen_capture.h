#pragma once

#include <deque>
#include <filesystem>
#include <optional>

namespace glimmer {

// Screenshots the game asks for: the runtime draws the next frame again at `scale` times the
// screen's pixels into a picture of its own and writes it as a PNG.
class ScreenCapture {
 public:
  struct Request {
    std::filesystem::path file;
    int scale = 1;
  };

  static void Ask(std::filesystem::path file, int scale);
  // The oldest request not yet served (the runtime's side).
  static std::optional<Request> Take();
  static void Reset() { requests_.clear(); }

 private:
  static inline std::deque<Request> requests_;
};

}  // namespace glimmer

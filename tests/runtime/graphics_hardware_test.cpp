// OpenGL is chosen for a window only where it can draw on graphics hardware.
#include "platform/sdl/graphics_hardware.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <vector>

namespace glimmer {
namespace {

namespace fs = std::filesystem;

// Every row builds its own device folder and passes the software setting as an argument, so the
// expectation hangs on the row and not on the machine.
TEST(GraphicsHardwareTest, ADeviceNodeMeansHardwareUnlessMesaIsToldToDrawInSoftware) {
  struct Case {
    // Paths below the device folder: one ending in a slash becomes a folder, any other an empty
    // file.
    std::vector<std::string> nodes;
    const char* alwaysSoftware;
    bool hardware;
  };
  const Case cases[] = {
      {{}, nullptr, false},                       // a server, a container, a virtual display
      {{"dri/"}, nullptr, false},                 // the folder alone
      {{"null", "dri/by-path/"}, nullptr, false},
      {{"dri/renderD128"}, nullptr, true},
      {{"dri/card0"}, nullptr, true},
      {{"nvidia0", "nvidiactl"}, nullptr, true},  // NVIDIA's own driver
      {{"dri/renderD128"}, "1", false},
      {{"dri/renderD128"}, "true", false},
      {{"dri/renderD128"}, "0", true},
      {{"dri/renderD128"}, "false", true},
      {{"dri/renderD128"}, "", true},
  };
  // The process id keeps two runs at the same time out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("glimmer_devices_" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    // Without this, the renderD128 of one row would still be there for the next and could decide
    // its result.
    fs::remove_all(root);
    fs::create_directories(root);
    for (const std::string& node : c.nodes) {
      if (node.ends_with('/')) {
        fs::create_directories(root / node);
      } else {
        // An ofstream makes no folders, so "dri" has to exist before "dri/card0" can be created.
        fs::create_directories((root / node).parent_path());
        std::ofstream(root / node) << "";
      }
    }
    EXPECT_EQ(GraphicsHardwarePresent(root, c.alwaysSoftware), c.hardware)
        << (c.nodes.empty() ? "no nodes" : c.nodes.front()) << ", LIBGL_ALWAYS_SOFTWARE="
        << (c.alwaysSoftware ? c.alwaysSoftware : "(unset)");
  }
  fs::remove_all(root);
  EXPECT_FALSE(GraphicsHardwarePresent(root, nullptr)) << "a missing device folder";
}

}  // namespace
}  // namespace glimmer

#pragma once

#include <filesystem>

namespace glimmer {

// Whether OpenGL can draw on graphics hardware here: the kernel offers a graphics device (a DRM
// node under <devices>/dri, or NVIDIA's own <devices>/nvidia*) and Mesa is not told to draw in
// software (LIBGL_ALWAYS_SOFTWARE). Without one, OpenGL is a software rasterizer behind a GL
// context: slower to set up and slower each frame than SDL's own software renderer, which draws
// the same pictures.
bool GraphicsHardwarePresent();
bool GraphicsHardwarePresent(const std::filesystem::path& devices, const char* alwaysSoftware);

}  // namespace glimmer

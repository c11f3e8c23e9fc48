/*
 * Saves a numbered screenshot on a frame that reports the space key. The starting number comes
 * from probing the folder once at creation; after that the count only rises in memory.
 */
#include "presentation/take_screenshot.h"

#include <string>
#include <system_error>

#include "platform/core/app_paths.h"
#include "platform/device/input.h"
#include "platform/device/screen_capture.h"

namespace glimmer {

namespace {

std::filesystem::path ScreenshotFile(const std::filesystem::path& folder, int number) {
  return folder / ("Screenshot" + std::to_string(number) + ".png");
}

}  // namespace

int TakeScreenshot::NextFreeNumber(const std::filesystem::path& folder) {
  // With an error code, exists reports a failed lookup as false instead of throwing, which ends
  // the search at that number. With Screenshot0.png and Screenshot1.png present, the result is 2.
  std::error_code code;
  int number = 0;
  // Bounded: a folder full of screenshots still lets the game go on.
  while (number < 100000 && std::filesystem::exists(ScreenshotFile(folder, number), code)) ++number;
  return number;
}

void TakeScreenshot::OnCreate() { screenshotCount = NextFreeNumber(AppPaths::PersistentDataPath()); }

void TakeScreenshot::OnFrame() {
  if (!Input::SpaceKeyPressed()) return;
  ScreenCapture::Ask(ScreenshotFile(AppPaths::PersistentDataPath(), screenshotCount), kScale);
  ++screenshotCount;
}

}  // namespace glimmer

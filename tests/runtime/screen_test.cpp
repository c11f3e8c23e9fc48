#include <gtest/gtest.h>

#include "platform/device/screen.h"
#include "platform/ui/camera.h"

namespace glimmer {
namespace {

class ScreenTest : public ::testing::Test {
 protected:
  void TearDown() override { Screen::Reset(); }
};

TEST_F(ScreenTest, ProfilesGiveSizeAndSafeArea) {
  struct Case {
    const char* name;
    int width, height;
    Rect safeArea;
  };
  const Case cases[] = {
      {"phone", 1080, 1920, {0, 0, 1080, 1920}},
      {"notch", 1080, 2340, {0, 60, 1080, 2200}},
      {"tablet", 1536, 2048, {0, 0, 1536, 2048}},
      {"phone2160", 1080, 2160, {0, 0, 1080, 2160}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto profile = DeviceProfile::Find(c.name);
    ASSERT_TRUE(profile);
    Screen::Apply(*profile);
    EXPECT_EQ(Screen::width(), c.width);
    EXPECT_EQ(Screen::height(), c.height);
    EXPECT_EQ(Screen::safeArea(), c.safeArea);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::profileName(), c.name);
    EXPECT_EQ(Camera::ScreenSize(), (Vector2{static_cast<float>(c.width), static_cast<float>(c.height)}));
  }
}

TEST_F(ScreenTest, NotchLeavesOutTopAndBottom) {
  Screen::Apply(*DeviceProfile::Find("notch"));
  const Rect safe = Screen::safeArea();
  EXPECT_EQ(Screen::height() - (safe.y + safe.height), 80);
  EXPECT_EQ(safe.y, 60);
}

TEST_F(ScreenTest, UnknownProfileIsNotFound) { EXPECT_FALSE(DeviceProfile::Find("watch")); }

TEST_F(ScreenTest, BadSizesAreRefusedAndSafeAreaIsClipped) {
  Screen::SetSize(0, 100, {});
  EXPECT_EQ(Screen::width(), 1080);
  Screen::SetSize(800, 1200, {-10, 100, 2000, 5000});
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 100, 800, 1100}));
  EXPECT_EQ(Camera::ScreenSize(), (Vector2{800, 1200}));
}

}  // namespace
}  // namespace glimmer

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

namespace glimmer {
namespace {

// A window's shape becomes the screen's: the device's width, the window's height over width
// (between the tablet's 4:3 and 2.4), the notch and bars keeping their pixels.
TEST(DeviceProfileShapeTest, AWindowGivesTheScreenItsShape) {
  struct Case {
    const char* device;
    int windowWidth, windowHeight;
    int height;
    Rect safeArea;
  };
  const Case cases[] = {
      // The device's own shape, and a window a pixel off it, keep the device exactly.
      {"notch", 540, 1170, 2340, {0, 60, 1080, 2200}},
      {"phone", 547, 971, 1920, {0, 0, 1080, 1920}},
      // Taller and shorter: the safe area takes what the height gains or loses.
      {"notch", 500, 1150, 2484, {0, 60, 1080, 2344}},
      {"notch", 600, 900, 1620, {0, 60, 1080, 1480}},
      {"phone", 600, 900, 1620, {0, 0, 1080, 1620}},
      {"tablet", 500, 1000, 3072, {0, 0, 1536, 3072}},
      // Beyond the portrait shapes: the nearest one.
      {"phone", 1000, 500, 1440, {0, 0, 1080, 1440}},
      {"phone", 100, 2000, 2592, {0, 0, 1080, 2592}},
      // No window to measure.
      {"notch", 0, 900, 2340, {0, 60, 1080, 2200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.device << " in " << c.windowWidth << " x " << c.windowHeight);
    const DeviceProfile device = *DeviceProfile::Find(c.device);
    const DeviceProfile shaped = device.ShapedLike(c.windowWidth, c.windowHeight);
    EXPECT_EQ(shaped.name, device.name);
    EXPECT_EQ(shaped.width, device.width);
    EXPECT_EQ(shaped.height, c.height);
    EXPECT_EQ(shaped.safeArea, c.safeArea);
  }
}

TEST(DeviceProfileShapeTest, TheDeviceKeyStepsThroughEveryProfileAndRoundAgain) {
  std::string name = "phone";
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < DeviceProfile::All().size(); ++i) {
    name = DeviceProfile::After(name).name;
    seen.push_back(name);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"notch", "tablet", "phone2160", "phone"}));
  EXPECT_EQ(DeviceProfile::After("custom").name, "phone") << "a screen of the settings' own";
}

}  // namespace
}  // namespace glimmer

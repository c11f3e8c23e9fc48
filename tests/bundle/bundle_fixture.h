/*
 * Gives each test a folder of its own and the means to make, store and compare pictures in it. A
 * test typically builds a picture with Pattern, turns it into file bytes with PngBytes, and later
 * compares what was loaded with a second Pattern of the same arguments through SamePixels. ReadAll
 * and WriteAll move raw bytes, so files can be inspected or altered.
 */
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/graphics/picture.h"

namespace glimmer::testing {

// A fresh temporary folder per test, and helpers to make small pictures and files in it.
class BundleFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              ("glimmer_bundle_" + std::string(info->test_suite_name()) + "_" + info->name() +
               "_" + std::to_string(::getpid()));
    // Clears what a crashed run with the same process id may have left behind.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path Path(const std::string& name) const { return folder_ / name; }

  // A picture whose every pixel differs from its neighbours, so any mix-up shows.
  static Picture Pattern(int width, int height, PixelFormat format, unsigned seed) {
    Picture picture(width, height, format);
    // The standard fixes this generator's sequence, so equal arguments give equal pictures and no
    // expected image has to be stored.
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // One number supplies all channels from its low byte upwards: 0x44332211 gives red 0x11,
        // green 0x22, blue 0x33 and, for RGBA32, alpha 0x44. Other formats get alpha 255.
        const unsigned value = static_cast<unsigned>(random());
        picture.SetPixel(x, y, Color32{static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                       static_cast<std::uint8_t>(value >> 16),
                                       static_cast<std::uint8_t>(format == PixelFormat::RGBA32 ? value >> 24 : 255)});
      }
    }
    return picture;
  }

  static std::string PngBytes(const Picture& picture) {
    const std::vector<std::uint8_t> bytes = picture.EncodePng();
    return std::string(bytes.begin(), bytes.end());
  }

  static std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  static void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // Compares size and pixels but not the format; tests that care check Format themselves.
  static bool SamePixels(const Picture& a, const Picture& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y) {
      for (int x = 0; x < a.Width(); ++x) {
        if (!(a.GetPixel(x, y) == b.GetPixel(x, y))) return false;
      }
    }
    return true;
  }

 private:
  std::filesystem::path folder_;
};

}  // namespace glimmer::testing

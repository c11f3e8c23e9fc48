/*
 * Checks PNG decoding, encoding and file handling of Picture against a small generated image whose
 * pixels all differ. PNG files store the top row first while Picture counts y from the bottom, so
 * the helpers convert between the two and a flipped image cannot pass. Encoded output is also read
 * back by libpng, so an encoder and a decoder sharing one mistake would still be caught. The
 * failure tests feed damaged or oversized input, and the replaced operator new measures what the
 * decoder allocates while a test has tracking armed.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <unistd.h>

#include "platform/graphics/picture.h"
#include "test_png_writer.h"

// Records the largest single allocation made through operator new while armed, so a test can
// show that a decoder refused a huge picture before allocating it.
namespace {
// Atomic because the replaced operator new serves the whole program and may run on several threads
// at once.
std::atomic<bool> tracking_allocations{false};
std::atomic<std::size_t> largest_allocation{0};
}  // namespace

// Replacement operators pair malloc with free by design; GCC cannot see that they match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (tracking_allocations.load(std::memory_order_relaxed)) {
    std::size_t seen = largest_allocation.load(std::memory_order_relaxed);
    // A failed exchange reloads seen with the current maximum, so the loop ends once this size is
    // stored or a size at least as large is already there.
    while (size > seen && !largest_allocation.compare_exchange_weak(seen, size)) {
    }
  }
  // malloc may return null for zero bytes, but operator new must return a valid pointer, so an
  // empty request asks for one byte.
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
// Memory from the replaced operator new comes from malloc, so both the plain and the sized form
// must hand it to free.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#pragma GCC diagnostic pop

namespace glimmer {
namespace {

using testing::ExpectedAfterStoring;
using testing::PngWithHeaderOnly;
using testing::TestPngKind;
using testing::WriteTestPng;

// A 9 x 7 picture as a person sees it, top row first, every pixel different, with a few
// transparent ones. The top-left pixel is pure red, the bottom-left pure blue.
constexpr int kWidth = 9;
constexpr int kHeight = 7;
// Red depends only on the column and green only on the row, so a swapped, shifted or mirrored
// pixel is noticed. The largest values, 163, 180 and 114, all fit a byte.
std::vector<Color32> TopFirstPixels() {
  std::vector<Color32> pixels;
  for (int row = 0; row < kHeight; ++row) {
    for (int x = 0; x < kWidth; ++x) {
      // For x = 2 and row = 1 this gives 43, 30, 103 and, as 3 is divisible by 3, alpha 0.
      pixels.push_back({static_cast<std::uint8_t>(20 * x + 3), static_cast<std::uint8_t>(30 * row),
                        static_cast<std::uint8_t>(100 + x + row),
                        static_cast<std::uint8_t>((x + row) % 3 == 0 ? 0 : 255)});
    }
  }
  // Both corners would be transparent by the formula, so they are overwritten with opaque colours
  // that are easy to recognise; the bottom-left one has index 6 * 9 = 54.
  pixels.front() = {255, 0, 0, 255};
  pixels[static_cast<std::size_t>((kHeight - 1) * kWidth)] = {0, 0, 255, 255};
  return pixels;
}

// A failed ASSERT leaves only this helper, not the calling test, but it does stop at the first
// wrong pixel instead of reporting up to 63.
void ExpectMatchesTopFirst(const Picture& picture, const std::vector<Color32>& top_first,
                           TestPngKind kind) {
  ASSERT_EQ(picture.Width(), kWidth);
  ASSERT_EQ(picture.Height(), kHeight);
  for (int row = 0; row < kHeight; ++row) {
    for (int x = 0; x < kWidth; ++x) {
      // Some layouts cannot hold the full colour, so the expectation is first reduced to what the
      // given kind stores.
      const Color32 expected =
          ExpectedAfterStoring(top_first[static_cast<std::size_t>(row * kWidth + x)], kind);
      // File row 0 is y = 6 in the picture and file row 6 is y = 0.
      ASSERT_EQ(picture.GetPixel(x, kHeight - 1 - row), expected) << "top row " << row << ", x " << x;
    }
  }
}

struct DecodeCase {
  const char* name;
  TestPngKind kind;
  bool interlaced;
  PixelFormat format;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

class PngDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(PngDecodeTest, DecodesEveryLayoutWithTheTopRowLast) {
  const DecodeCase& c = GetParam();
  const std::vector<Color32> top_first = TopFirstPixels();
  const std::vector<std::uint8_t> png = WriteTestPng(kWidth, kHeight, top_first, c.kind, c.interlaced);
  std::string error;
  const std::optional<Picture> picture = Picture::DecodePng(png, &error);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->Format(), c.format);
  ExpectMatchesTopFirst(*picture, top_first, c.kind);
}

// Layouts that carry transparency must decode to RGBA32 and the rest to RGB24, so grey, palette
// and 16-bit sources end in one of two formats. The names become part of the test names, so they
// must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PngDecodeTest,
    ::testing::Values(DecodeCase{"Rgb8", TestPngKind::Rgb8, false, PixelFormat::RGB24},
                      DecodeCase{"Rgba8", TestPngKind::Rgba8, false, PixelFormat::RGBA32},
                      DecodeCase{"Rgba8Interlaced", TestPngKind::Rgba8, true, PixelFormat::RGBA32},
                      DecodeCase{"Gray8", TestPngKind::Gray8, false, PixelFormat::RGB24},
                      DecodeCase{"Gray1Interlaced", TestPngKind::Gray1, true, PixelFormat::RGB24},
                      DecodeCase{"GrayAlpha8", TestPngKind::GrayAlpha8, false, PixelFormat::RGBA32},
                      DecodeCase{"Rgb16", TestPngKind::Rgb16, false, PixelFormat::RGB24},
                      DecodeCase{"Gray16Interlaced", TestPngKind::Gray16, true, PixelFormat::RGB24},
                      DecodeCase{"Palette8", TestPngKind::Palette8, false, PixelFormat::RGB24},
                      DecodeCase{"PaletteTransparent", TestPngKind::PaletteTransparent, true,
                                 PixelFormat::RGBA32}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

// Reads a PNG with libpng's own simplified reader, top row first.
std::vector<std::uint8_t> ReadWithLibpng(const std::vector<std::uint8_t>& png, int* width, int* height) {
  // libpng requires the structure to be zeroed and its version set before reading begins.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  EXPECT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
  // Reading the header fills in the file's own format, so the wanted one is set afterwards; the
  // buffer size below depends on it, 9 * 7 * 4 = 252 bytes here.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows, top row first, which the byte offsets in the
  // encoding test rely on.
  EXPECT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
  *width = static_cast<int>(image.width);
  *height = static_cast<int>(image.height);
  return rgba;
}

TEST(PngEncodeTest, RoundTripsBothFormatsAndWritesTheTopRowFirst) {
  for (PixelFormat format : {PixelFormat::RGBA32, PixelFormat::RGB24}) {
    Picture picture(kWidth, kHeight, format);
    const std::vector<Color32> top_first = TopFirstPixels();
    for (int row = 0; row < kHeight; ++row) {
      for (int x = 0; x < kWidth; ++x) {
        // Writing through the flipped y puts the red pixel at (0, 6) and the blue one at (0, 0).
        picture.SetPixel(x, kHeight - 1 - row, top_first[static_cast<std::size_t>(row * kWidth + x)]);
      }
    }
    const std::vector<std::uint8_t> png = picture.EncodePng();
    ASSERT_FALSE(png.empty());

    int width = 0, height = 0;
    const std::vector<std::uint8_t> rgba = ReadWithLibpng(png, &width, &height);
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    // The file's first pixel is the picture's top-left, i.e. our (0, height - 1): red.
    EXPECT_EQ(rgba[0], 255);
    EXPECT_EQ(rgba[2], 0);
    // The file's last row starts with the picture's (0, 0): blue.
    const std::size_t bottom_left = static_cast<std::size_t>((kHeight - 1) * kWidth * 4);
    // The offset is 6 * 9 * 4 = 216, so red is byte 216 and blue byte 218.
    EXPECT_EQ(rgba[bottom_left], 0);
    EXPECT_EQ(rgba[bottom_left + 2], 255);

    const std::optional<Picture> decoded = Picture::DecodePng(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Format(), format);
    EXPECT_EQ(decoded->GetPixel(0, 0), (Color32{0, 0, 255, 255}));
    // Compared with the picture and not with the source pixels, because RGB24 has no room for
    // their alpha.
    EXPECT_EQ(decoded->GetPixels(0, 0, kWidth, kHeight), picture.GetPixels(0, 0, kWidth, kHeight));
  }
  // A picture without pixels yields an empty result instead of a file.
  EXPECT_TRUE(Picture(0, 3).EncodePng().empty());
}

TEST(PngEncodeTest, FilesRoundTripAndMissingFilesReportWhy) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("glimmer_png_" + std::to_string(::getpid()));
  std::filesystem::create_directories(directory);
  Picture picture(5, 4, PixelFormat::RGB24);
  // (4, 3) is the last column and the top row, so a mix-up of the axes or a vertical flip would
  // move the marked pixel.
  picture.SetPixel(4, 3, {1, 2, 3, 255});
  ASSERT_TRUE(picture.SavePngFile(directory / "saved.png"));
  // No file with the ".partial" ending may remain beside the result after a successful save.
  EXPECT_FALSE(std::filesystem::exists(directory / "saved.png.partial"));
  std::string error;
  const std::optional<Picture> loaded = Picture::LoadPngFile(directory / "saved.png", &error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(loaded->GetPixel(4, 3), (Color32{1, 2, 3, 255}));

  EXPECT_FALSE(Picture::LoadPngFile(directory / "absent.png", &error));
  EXPECT_NE(error.find("absent.png"), std::string::npos);
  // Saving does not create a missing parent folder; it reports failure.
  EXPECT_FALSE(picture.SavePngFile(directory / "no_such_folder" / "x.png"));
  std::filesystem::remove_all(directory);
}

TEST(PngDecodeFailureTest, EveryTruncationIsRejectedWithAReason) {
  const std::vector<std::uint8_t> png =
      WriteTestPng(kWidth, kHeight, TopFirstPixels(), TestPngKind::Rgba8, false);
  // The count of live pictures must return to this value, which shows that no failed decode keeps
  // one alive.
  const long live_before = Picture::LiveCount();
  for (std::size_t length = 0; length < png.size(); ++length) {
    std::string error;
    const std::vector<std::uint8_t> prefix(png.begin(), png.begin() + static_cast<long>(length));
    EXPECT_FALSE(Picture::DecodePng(prefix, &error)) << "prefix of " << length << " bytes";
    EXPECT_FALSE(error.empty()) << "prefix of " << length << " bytes";
  }
  EXPECT_EQ(Picture::LiveCount(), live_before);
  // The whole file decodes, so the failures above come from the missing bytes alone.
  EXPECT_TRUE(Picture::DecodePng(png));
}

TEST(PngDecodeFailureTest, CorruptBytesAreRejected) {
  const std::vector<std::uint8_t> png =
      WriteTestPng(kWidth, kHeight, TopFirstPixels(), TestPngKind::Rgb8, false);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"garbage", std::vector<std::uint8_t>(200, 0x5a)});
  // Copies the good file and flips a single bit, leaving the original intact for the next case.
  auto flipped = [&](std::size_t at) {
    std::vector<std::uint8_t> bytes = png;
    bytes[at] ^= 0x40;
    return bytes;
  };
  cases.push_back({"signature byte", flipped(3)});
  // The signature takes 8 bytes and the chunk length and type 4 each, so the width fills bytes 16
  // to 19; the flip at 18 turns 9 into 16393 without updating the checksum.
  cases.push_back({"IHDR width byte (CRC mismatch)", flipped(18)});
  // The closing IEND chunk takes 12 bytes and the checksum before it 4, so 20 from the end falls
  // within the last payload bytes.
  cases.push_back({"IDAT payload byte (CRC mismatch)", flipped(png.size() - 20)});
  // 33 bytes are the signature (8) and the complete IHDR chunk (4 + 4 + 13 + 4), so the damage
  // starts right after a valid header.
  std::vector<std::uint8_t> garbage_after_header(png.begin(), png.begin() + 33);
  garbage_after_header.resize(400, 0xff);
  cases.push_back({"garbage after IHDR", garbage_after_header});
  cases.push_back({"zero width", PngWithHeaderOnly(0, 10, true)});

  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Picture::DecodePng(c.bytes, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

TEST(PngDecodeFailureTest, AbsurdDimensionsAreRefusedBeforeAllocating) {
  struct Case {
    const char* name;
    std::uint32_t width, height;
  };
  // 20 x 17000 is only 340,000 pixels, so a limit on the total alone would not refuse it. 16000 x
  // 16000 passes the side limit but would need 768 MB even at three bytes a pixel, so the shortage
  // of data has to be noticed first.
  for (const Case& c : {Case{"over the side limit", 100000, 100000},
                        Case{"over the side limit in one direction", 20, 17000},
                        Case{"PNG maximum", 0x7fffffff, 0x7fffffff},
                        Case{"within the limit but backed by 60 bytes", 16000, 16000}}) {
    const std::vector<std::uint8_t> png = PngWithHeaderOnly(c.width, c.height, true);
    std::string error;
    // The maximum is cleared before tracking is armed, and tracking ends before the expectations
    // run, so only allocations made during the decode count.
    largest_allocation = 0;
    tracking_allocations = true;
    const bool decoded = Picture::DecodePng(png, &error).has_value();
    tracking_allocations = false;
    EXPECT_FALSE(decoded) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    // Only the largest single request is bounded, so small working buffers are allowed but a pixel
    // buffer for these sizes is not.
    EXPECT_LT(largest_allocation.load(), 64u * 1024) << c.name << ": " << error;
  }
}

}  // namespace
}  // namespace glimmer

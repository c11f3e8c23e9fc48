/*
 * Writes bundles with BundleWriter and opens them again with ContentBundle, directly or through a
 * BundleLoadRequest on a worker. The tests follow an asset from its bytes to the loaded picture or
 * text, count live pictures to see who keeps them in memory, and damage archives to see that
 * opening refuses them with a reason. Checks happen in two stages: the archive is examined on
 * opening, while a picture is decoded only when it is loaded.
 */
#include "platform/assets/content_bundle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "bundle_fixture.h"
#include "bundle_writer.h"
#include "platform/assets/bundle_load_request.h"

namespace glimmer::testing {
namespace {

using content::BundleWriter;

class ContentBundleTest : public BundleFixture {
 protected:
  // Two pictures (one of each pixel format) and two texts, one with carriage returns and UTF-8.
  std::filesystem::path WriteSample() {
    BundleWriter writer;
    // The tests rebuild the expected picture from the same size, format and seed, so these
    // arguments must stay in step with theirs.
    writer.AddPicture("1", PngBytes(Pattern(48, 32, PixelFormat::RGB24, 1)));
    writer.AddPicture("1001", PngBytes(Pattern(21, 20, PixelFormat::RGBA32, 2)));
    writer.AddText("qx_bexons_cordinates", kDescription);
    writer.AddText("ru", kRussian);
    const auto path = Path("sample");
    std::string error;
    EXPECT_TRUE(writer.Write(path, &error)) << error;
    return path;
  }

  static std::unique_ptr<ContentBundle> WaitFor(const std::shared_ptr<BundleLoadRequest>& request,
                                                std::vector<float>* progress = nullptr) {
    // After 20 s the loop gives up, so a stuck worker shows up as a failed check in the test
    // instead of hanging the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!request->IsDone() && std::chrono::steady_clock::now() < deadline) {
      if (progress) progress->push_back(request->Progress());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One more reading after the loop records the final value, even if the request was done before
    // the first pass.
    if (progress) progress->push_back(request->Progress());
    return request->TakeResult();
  }

  // The bare carriage returns would reveal any conversion of line endings on the way in or out.
  static constexpr const char* kDescription = "1;a;10;30;20;20\r1;b;50;30;20;20\r";
  static constexpr const char* kRussian = "Найди пять отличий\rВторой уровень\r";
};

TEST_F(ContentBundleTest, RoundTripKeepsPixelsAndTextBytes) {
  const auto path = WriteSample();
  std::string error;
  auto bundle = ContentBundle::Open(path, &error);
  ASSERT_NE(bundle, nullptr) << error;

  EXPECT_EQ(bundle->AssetNames(),
            (std::vector<std::string>{"1", "1001", "qx_bexons_cordinates", "ru"}));
  EXPECT_TRUE(bundle->Contains("1001"));
  // Assets go by their name without the file ending that their entry has in the archive.
  EXPECT_FALSE(bundle->Contains("1001.png"));
  EXPECT_FALSE(bundle->Contains("2"));

  auto level = bundle->LoadPicture("1");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->Format(), PixelFormat::RGB24);
  EXPECT_TRUE(SamePixels(*level, Pattern(48, 32, PixelFormat::RGB24, 1)));
  auto thumbnail = bundle->LoadPicture("1001");
  ASSERT_NE(thumbnail, nullptr);
  EXPECT_EQ(thumbnail->Format(), PixelFormat::RGBA32);
  EXPECT_TRUE(SamePixels(*thumbnail, Pattern(21, 20, PixelFormat::RGBA32, 2)));
  // The bundle keeps what it loaded and hands out the same picture.
  EXPECT_EQ(bundle->LoadPicture("1"), level);

  EXPECT_EQ(bundle->LoadText("qx_bexons_cordinates"), std::string(kDescription));
  EXPECT_EQ(bundle->LoadText("ru"), std::string(kRussian));
  // Kinds do not mix: a text is no picture and a picture no text.
  EXPECT_EQ(bundle->LoadPicture("ru"), nullptr);
  EXPECT_EQ(bundle->LoadText("1"), std::nullopt);
  EXPECT_EQ(bundle->LoadText("uk"), std::nullopt);
}

TEST_F(ContentBundleTest, WriterStoresPicturesAndDeflatesTexts) {
  BundleWriter writer;
  const std::string png = PngBytes(Pattern(64, 64, PixelFormat::RGB24, 3));
  // Long runs of one letter shrink to almost nothing, which makes stored and deflated easy to tell
  // apart.
  const std::string text(20000, 'x');
  writer.AddPicture("p", png);
  writer.AddText("t", text);
  std::string error;
  ASSERT_TRUE(writer.Write(Path("b"), &error)) << error;
  const std::string bytes = ReadAll(Path("b"));
  // Stored: the PNG appears verbatim in the archive; deflated: the text does not.
  EXPECT_NE(bytes.find(png), std::string::npos);
  EXPECT_EQ(bytes.find(text.substr(0, 2000)), std::string::npos);
  // Leaves 20000 / 4 = 5000 bytes for the deflated text and the archive's own headers together.
  EXPECT_LT(bytes.size(), png.size() + text.size() / 4);
  // The same assets give the same bytes.
  ASSERT_TRUE(writer.Write(Path("c"), &error)) << error;
  // Writing twice from one writer must not use up its entries, and nothing that varies between
  // writes, such as the time, may get into the archive.
  EXPECT_EQ(ReadAll(Path("c")), bytes);
}

TEST_F(ContentBundleTest, UnloadLetsPicturesDieWithTheirLastHolder) {
  const auto path = WriteSample();
  std::string error;
  auto bundle = ContentBundle::Open(path, &error);
  ASSERT_NE(bundle, nullptr) << error;
  // The count covers all pictures in the process, so the test compares with this starting value
  // and not with zero.
  const long before = Picture::LiveCount();
  {
    auto level = bundle->LoadPicture("1");
    ASSERT_NE(level, nullptr);
  }
  bundle->LoadPicture("1001");
  // Nobody but the bundle holds them: they stay until it lets go.
  EXPECT_EQ(Picture::LiveCount(), before + 2);

  auto held = bundle->LoadPicture("1");
  // With true the bundle closes and also drops its own hold on loaded pictures; only one held
  // elsewhere survives.
  bundle->Unload(true);
  EXPECT_FALSE(bundle->IsOpen());
  EXPECT_FALSE(bundle->Contains("1"));
  EXPECT_EQ(bundle->LoadPicture("1001"), nullptr);
  EXPECT_EQ(bundle->LoadText("ru"), std::nullopt);
  // The held picture is still the caller's, intact; the other one is gone.
  EXPECT_EQ(Picture::LiveCount(), before + 1);
  EXPECT_EQ(held->Width(), 48);
  held.reset();
  EXPECT_EQ(Picture::LiveCount(), before);
}

TEST_F(ContentBundleTest, UnloadWithoutObjectsKeepsLoadedPicturesUntilUnused) {
  const auto path = WriteSample();
  std::string error;
  auto bundle = ContentBundle::Open(path, &error);
  ASSERT_NE(bundle, nullptr) << error;
  const long before = Picture::LiveCount();
  auto held = bundle->LoadPicture("1");
  bundle->LoadPicture("1001");
  bundle->Unload(false);
  // The picture is still in memory, as the count below shows, but a bundle that was unloaded no
  // longer hands it out.
  EXPECT_EQ(bundle->LoadPicture("1001"), nullptr);
  EXPECT_EQ(Picture::LiveCount(), before + 2);
  // Only "1001" is unused.
  EXPECT_EQ(bundle->UnloadUnusedAssets(), 1);
  EXPECT_EQ(Picture::LiveCount(), before + 1);
  held.reset();
  // Now that the caller has let go of "1" as well, a second call finds it unused and frees it.
  EXPECT_EQ(bundle->UnloadUnusedAssets(), 1);
  EXPECT_EQ(Picture::LiveCount(), before);
}

TEST_F(ContentBundleTest, AsyncOpenReportsProgressAndHandsOverTheBundle) {
  BundleWriter writer;
  // Enough data that the worker reports progress more than once.
  for (int i = 0; i < 40; ++i) {
    // Each picture gets its own seed, so that one entry returned for another would be noticed.
    writer.AddPicture(std::to_string(i + 1), PngBytes(Pattern(96, 96, PixelFormat::RGB24, 10u + i)));
  }
  std::string error;
  ASSERT_TRUE(writer.Write(Path("big"), &error)) << error;

  auto request = ContentBundle::OpenAsync(Path("big"));
  std::vector<float> progress;
  auto bundle = WaitFor(request, &progress);
  ASSERT_TRUE(request->IsDone());
  ASSERT_NE(bundle, nullptr) << request->Error();
  EXPECT_TRUE(request->Error().empty());
  EXPECT_FLOAT_EQ(request->Progress(), 1.0f);
  // Progress may stand still but not go back. How many readings there are depends on timing, so
  // their number is not checked.
  for (std::size_t i = 1; i < progress.size(); ++i) {
    EXPECT_LE(progress[i - 1], progress[i]);
    EXPECT_GE(progress[i], 0.0f);
    EXPECT_LE(progress[i], 1.0f);
  }
  // The result is handed over once.
  EXPECT_EQ(request->TakeResult(), nullptr);
  auto picture = bundle->LoadPicture("40");
  ASSERT_NE(picture, nullptr);
  // Entry "40" was written with i = 39, hence seed 10 + 39 = 49.
  EXPECT_TRUE(SamePixels(*picture, Pattern(96, 96, PixelFormat::RGB24, 49)));
}

TEST_F(ContentBundleTest, AsyncOpenOfAMissingFileEndsWithAnError) {
  // A missing file still yields a request; the failure is reported through it once it is done.
  auto request = ContentBundle::OpenAsync(Path("absent"));
  auto bundle = WaitFor(request);
  ASSERT_TRUE(request->IsDone());
  EXPECT_EQ(bundle, nullptr);
  EXPECT_NE(request->Error().find("no such bundle"), std::string::npos) << request->Error();
}

TEST_F(ContentBundleTest, RequestsDestroyedWhileRunningStopSafely) {
  BundleWriter writer;
  // Four entries of 8 MiB random bytes keep the worker busy for a while. They are no PNG data,
  // which does not matter here because opening does not decode pictures.
  std::string big(8 * 1024 * 1024, '\0');
  std::mt19937 random(7);
  for (char& c : big) c = static_cast<char>(random());
  for (int i = 0; i < 4; ++i) writer.AddPicture(std::to_string(i), big);
  std::string error;
  ASSERT_TRUE(writer.Write(Path("huge"), &error)) << error;
  for (int i = 0; i < 8; ++i) {
    auto request = ContentBundle::OpenAsync(Path("huge"));
    // The request is dropped at the end of each pass, after a wait that grows from 0 to 1400
    // microseconds, so destruction meets the worker at different stages.
    std::this_thread::sleep_for(std::chrono::microseconds(200 * i));
  }
  // Reaching here without a crash or a hang is the point; a last one still completes.
  auto request = ContentBundle::OpenAsync(Path("huge"));
  EXPECT_NE(WaitFor(request), nullptr) << request->Error();
}

// Bytes of a valid bundle after `damage`.
struct BadBundle {
  const char* name;
  // Takes the bytes by value, so each case alters its own copy and the valid bundle stays intact
  // for the next.
  std::function<std::string(std::string)> damage;
  const char* expectedReason;  // a piece of the error text
};

// Finds a zip record by its marker. On a little-endian machine 0x04034b50 becomes the bytes 50 4b
// 03 04, as they stand before each local header. The result is npos when there is none.
std::size_t FindSignature(const std::string& bytes, std::uint32_t signature, std::size_t from = 0) {
  char magic[4];
  std::memcpy(magic, &signature, 4);
  return bytes.find(std::string(magic, 4), from);
}

// Overwrites four bytes, lowest first, as zip headers store numbers: 200 << 20 is 0x0c800000 and
// is written as 00 00 80 0c. The string must already reach to at + 4.
void PutLe32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

TEST_F(ContentBundleTest, BadFilesAreRefusedWithAReason) {
  // One stored picture entry and one deflated text entry.
  BundleWriter writer;
  // The order matters: the damage below expects the picture as the first entry and the text as the
  // second.
  writer.AddPicture("1", PngBytes(Pattern(40, 40, PixelFormat::RGB24, 5)));
  writer.AddText("t", std::string(3000, 'a'));
  std::string error;
  ASSERT_TRUE(writer.Write(Path("good"), &error)) << error;
  const std::string good = ReadAll(Path("good"));

  const std::vector<BadBundle> cases = {
      {"empty file", [](std::string) { return std::string(); }, "empty"},
      {"not a zip", [](std::string) { return std::string("just some text, not an archive\n"); },
       "not a readable bundle"},
      {"truncated", [](std::string b) { return b.substr(0, b.size() / 2); }, "not a readable bundle"},
      {"central directory cut",
       [](std::string b) { return b.substr(0, b.size() - 10); }, "not a readable bundle"},
      {"corrupt picture data",
       [](std::string b) {
         // Inside the stored PNG: past the local header and the PNG signature.
         const std::size_t at = FindSignature(b, 0x04034b50) + 30 + 5 + 200;
         // The offset adds the 30 fixed bytes of the local header, the 5 of the name "1.png" and
         // 200 into the data. XOR with a value other than zero is sure to change a byte, and the
         // length stays the same, so only the contents are wrong.
         b[at] = static_cast<char>(b[at] ^ 0x5a);
         b[at + 1] = static_cast<char>(b[at + 1] ^ 0x5a);
         return b;
       },
       "damaged"},
      {"absurd declared size",
       [](std::string b) {
         // The text entry claims 200 MiB in both its headers (a zip bomb's shape).
         const std::size_t local = FindSignature(b, 0x04034b50, FindSignature(b, 0x04034b50) + 4);
         // The uncompressed size sits 22 bytes into a local header. The search starts 4 bytes
         // after the first marker and so finds the second entry, the text.
         PutLe32(b, local + 22, 200u << 20);
         const std::size_t central = FindSignature(b, 0x02014b50, FindSignature(b, 0x02014b50) + 4);
         // In the central directory the same field is 24 bytes in. Both copies are changed so that
         // the headers agree with each other.
         PutLe32(b, central + 24, 200u << 20);
         return b;
       },
       "claims"},
  };
  for (const BadBundle& bad : cases) {
    SCOPED_TRACE(bad.name);
    WriteAll(Path("bad"), bad.damage(good));
    std::string reason;
    EXPECT_EQ(ContentBundle::Open(Path("bad"), &reason), nullptr);
    EXPECT_NE(reason.find(bad.expectedReason), std::string::npos) << reason;
    // The asynchronous path refuses the same file the same way.
    auto request = ContentBundle::OpenAsync(Path("bad"));
    EXPECT_EQ(WaitFor(request), nullptr);
    EXPECT_NE(request->Error().find(bad.expectedReason), std::string::npos) << request->Error();
  }
  std::string reason;
  EXPECT_EQ(ContentBundle::Open(Path("missing"), &reason), nullptr);
  EXPECT_NE(reason.find("no such bundle"), std::string::npos) << reason;
  std::filesystem::create_directories(Path("folder"));
  EXPECT_EQ(ContentBundle::Open(Path("folder"), &reason), nullptr);
}

TEST_F(ContentBundleTest, ArchivesThatAreNotBundlesAreRefused) {
  // Unlike the damaged files above, these are intact archives; it is the names or the number of
  // their entries that a bundle does not allow.
  struct Case {
    const char* name;
    std::function<void(BundleWriter&)> fill;
    const char* expectedReason;
  };
  const std::vector<Case> cases = {
      {"entry of another kind", [](BundleWriter& w) { w.AddEntry("1.bin", "x", true); },
       "unexpected entry"},
      {"entry in a folder", [](BundleWriter& w) { w.AddEntry("a/1.png", "x", true); },
       "unexpected entry"},
      {"nameless entry", [](BundleWriter& w) { w.AddEntry(".txt", "x", true); }, "unexpected entry"},
      {"too many entries",
       [](BundleWriter& w) {
         // Running up to and including the limit gives one entry more than allowed.
         for (int i = 0; i <= ContentBundle::kMaxEntries; ++i) w.AddText(std::to_string(i), "");
       },
       "too many entries"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BundleWriter writer;
    c.fill(writer);
    std::string error;
    ASSERT_TRUE(writer.Write(Path("odd"), &error)) << error;
    std::string reason;
    EXPECT_EQ(ContentBundle::Open(Path("odd"), &reason), nullptr);
    EXPECT_NE(reason.find(c.expectedReason), std::string::npos) << reason;
  }
}

TEST_F(ContentBundleTest, APictureThatDoesNotDecodeLoadsAsNothing) {
  BundleWriter writer;
  // Opening succeeds and the name is listed, because the bytes are first looked at as a picture in
  // LoadPicture, which then returns null.
  writer.AddPicture("1", "PNG? no, these bytes only pretend");
  std::string error;
  ASSERT_TRUE(writer.Write(Path("b"), &error)) << error;
  auto bundle = ContentBundle::Open(Path("b"), &error);
  ASSERT_NE(bundle, nullptr) << error;
  EXPECT_TRUE(bundle->Contains("1"));
  EXPECT_EQ(bundle->LoadPicture("1"), nullptr);
}

// A small file may declare a huge picture: the use's largest size is checked from the header,
// before anything is decoded (a 16384 x 16384 level picture once cost 768 MiB).
TEST_F(ContentBundleTest, APictureLargerThanItsUseAllowsIsRefusedBeforeDecoding) {
  BundleWriter writer;
  // A blank picture of this size packs into a small PNG but would take 24 million bytes once
  // decoded at three bytes a pixel.
  writer.AddPicture("7", PngBytes(Picture(2000, 4000, PixelFormat::RGB24)));
  writer.AddPicture("8", PngBytes(Pattern(496, 912, PixelFormat::RGB24, 3)));
  std::string error;
  ASSERT_TRUE(writer.Write(Path("b"), &error)) << error;
  auto bundle = ContentBundle::Open(Path("b"), &error);
  ASSERT_NE(bundle, nullptr) << error;
  // Exactly the size of picture "8", so the test also shows that the limit itself is still
  // allowed.
  const Picture::SizeLimit level{496, 912};
  const long before = Picture::LiveCount();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(bundle->LoadPicture("7", level), nullptr);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("declares 2000 x 4000 pixels, more than the 496 x 912"), std::string::npos) << log;
  EXPECT_EQ(Picture::LiveCount(), before) << "the picture was decoded anyway";
  EXPECT_NE(bundle->LoadPicture("8", level), nullptr) << "the largest allowed size is refused";
  // One pixel less in width is enough to refuse it, even though the bundle already holds this
  // picture from the call before.
  EXPECT_EQ(bundle->LoadPicture("8", Picture::SizeLimit{495, 912}), nullptr);
}

}  // namespace
}  // namespace glimmer::testing

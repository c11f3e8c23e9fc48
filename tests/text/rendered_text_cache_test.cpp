/*
 * Checks when a rendered label is reused and when it is drawn again. Most tests go through a
 * TextRenderer and compare the shared pointers it returns along with the cache's hit and miss
 * counts; the byte limit and the keys are tested on RenderedTextCache directly. Counts build up
 * over a test, so the expected numbers depend on the order of the calls.
 */
#include "platform/text/rendered_text_cache.h"

#include <gtest/gtest.h>

#include "platform/text/text_renderer.h"
#include "text_test_support.h"

namespace glimmer {
namespace {

TextRequest Label(std::string text) {
  TextRequest request;
  request.text = std::move(text);
  request.pixelSize = 20;
  request.boxWidth = 120;
  request.boxHeight = 30;
  return request;
}

TEST(RenderedTextCacheTest, UnchangedLabelIsServedFromTheCache) {
  TextRenderer renderer(test::FixtureFonts());
  const TextRequest request = Label("Coins: 50");
  auto first = renderer.Render(request);
  auto second = renderer.Render(request);
  // Compares pointers: the second call must return the same object, not merely an equal picture.
  EXPECT_EQ(first, second);
  EXPECT_EQ(renderer.Cache().Hits(), 1u);
  EXPECT_EQ(renderer.Cache().Misses(), 1u);

  // Anything that changes the look is a different label.
  std::vector<TextRequest> variants(9, request);
  // Each variant differs from the request in exactly one field, so a field left out of the key
  // would return the first picture.
  variants[0].text = "Coins: 51";
  variants[1].font = "hind";
  variants[2].pixelSize = 21;
  variants[3].color.g = 0;
  variants[4].boxWidth = 121;
  variants[5].horizontal = HorizontalAlignment::Right;
  variants[6].bestFit = true;
  variants[7].lineSpacing = 1.5f;
  variants[8].rightToLeftVisual = true;
  for (const TextRequest& variant : variants) EXPECT_NE(renderer.Render(variant), first);
  EXPECT_EQ(renderer.Cache().Hits(), 1u);
  // One miss for the first rendering and one for each of the 9 variants.
  EXPECT_EQ(renderer.Cache().Misses(), 10u);
}

TEST(RenderedTextCacheTest, LeastRecentlyUsedLabelGoesFirst) {
  TextRenderer renderer(test::FixtureFonts(), /*cacheEntries=*/2);
  auto a = renderer.Render(Label("A"));
  renderer.Render(Label("B"));
  EXPECT_EQ(renderer.Render(Label("A")), a);  // A is now the most recent
  renderer.Render(Label("C"));                // evicts B
  EXPECT_EQ(renderer.Render(Label("A")), a);
  const auto misses = renderer.Cache().Misses();
  renderer.Render(Label("B"));
  EXPECT_EQ(renderer.Cache().Misses(), misses + 1);
  // Before B returned, C was the older of the two entries, so C made room and A stayed.
  EXPECT_EQ(renderer.Cache().Size(), 2u);
  // An evicted picture stays valid for whoever holds it.
  EXPECT_EQ(a->picture.Width(), 120);
}

TEST(RenderedTextCacheTest, ByteBudgetBoundsThePictures) {
  auto picture = [](int side) {
    auto rendered = std::make_shared<RenderedText>();
    rendered->picture = Picture(side, side, PixelFormat::RGBA32);
    return rendered;
  };
  // The limit of 100 entries is out of reach, so the 1000 bytes decide: three pictures need 1200,
  // the oldest goes, and 800 remain.
  RenderedTextCache cache(100, 1000);  // 400 bytes per 10 x 10 picture
  cache.Insert(Label("1"), picture(10));
  cache.Insert(Label("2"), picture(10));
  cache.Insert(Label("3"), picture(10));
  EXPECT_EQ(cache.Size(), 2u);
  EXPECT_EQ(cache.Bytes(), 800u);
  EXPECT_EQ(cache.Find(Label("1")), nullptr);
  EXPECT_NE(cache.Find(Label("3")), nullptr);
  cache.Insert(Label("big"), picture(20));  // 1600 bytes: never kept
  EXPECT_EQ(cache.Find(Label("big")), nullptr);
  // The oversized picture must not push out the two that fit.
  EXPECT_EQ(cache.Size(), 2u);
}

TEST(RenderedTextCacheTest, KeysTellTextAndFontApart) {
  // Joined without a separator, text and font would read "abc" in both requests.
  TextRequest a = Label("ab");
  a.font = "c";
  TextRequest b = Label("a");
  b.font = "bc";
  EXPECT_NE(RenderedTextCache::KeyOf(a), RenderedTextCache::KeyOf(b));
}

TEST(RenderedTextCacheTest, NewFontRootDropsTheCache) {
  FontLibrary library(test::FixtureRoot());
  TextRenderer renderer(library);
  auto before = renderer.Render(Label("Root"));
  library.SetRoot(test::FixtureRoot());
  // The root is set to the same path, yet the label is drawn anew. Holding the old picture keeps
  // its address from being reused, so the pointers can be compared.
  EXPECT_NE(renderer.Render(Label("Root")), before);
  EXPECT_EQ(renderer.Cache().Hits(), 0u);
}

}  // namespace
}  // namespace glimmer

/*
 * Checks the text manifest that lists bundle files by name, size and SHA-256 digest. One test
 * describes a real file on disk, one formats entries and parses them back, and one feeds Parse
 * texts it must refuse with an error message.
 */
#include "platform/assets/bundle_manifest.h"

#include <gtest/gtest.h>

#include "bundle_fixture.h"

namespace glimmer::testing {
namespace {

class BundleManifestTest : public BundleFixture {};

TEST_F(BundleManifestTest, DescribesFilesBySizeAndSha256) {
  WriteAll(Path("qx_corvils_txt"), "abc");
  const auto entry = BundleManifest::Describe(Path("qx_corvils_txt"));
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->fileName, "qx_corvils_txt");
  EXPECT_EQ(entry->size, 3u);
  // The FIPS 180-2 test vector for "abc".
  EXPECT_EQ(entry->sha256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // A file that is not there gives no entry instead of one with size 0.
  EXPECT_FALSE(BundleManifest::Describe(Path("absent")).has_value());
}

TEST_F(BundleManifestTest, FormatParsesBack) {
  BundleManifest manifest;
  // The digests are made up but have the required 64 hex digits; shorter ones are refused in the
  // test below.
  manifest.Add({"qx_corvils_txt", 14204, std::string(64, 'a')});
  manifest.Add({"qx_corvils", 26888237, std::string(64, '0')});
  const std::string text = manifest.Format();
  EXPECT_EQ(text.substr(0, text.find('\n')), "glimmerdown-bundle-manifest 1");
  std::string error;
  const auto parsed = BundleManifest::Parse(text, &error);
  ASSERT_TRUE(parsed.has_value()) << error;
  // Covers every field and the order of the entries, as the whole lists are compared.
  EXPECT_EQ(parsed->Entries(), manifest.Entries());
  ASSERT_NE(parsed->Find("qx_corvils"), nullptr);
  EXPECT_EQ(parsed->Find("qx_corvils")->size, 26888237u);
  EXPECT_EQ(parsed->Find("qx_bexons"), nullptr);
}

TEST_F(BundleManifestTest, RefusesTextsThatAreNotManifests) {
  const std::string digest(64, 'f');
  // The header, the number of fields, the size and the digest are each broken in turn. The text
  // ending right after the digest lacks only its final newline, and even that is refused.
  const std::vector<std::string> bad = {
      "",
      "glimmerdown-bundle-manifest 2\n",
      "some other file\n",
      "glimmerdown-bundle-manifest 1\nqx 12\n",
      "glimmerdown-bundle-manifest 1\nqx twelve " + digest + "\n",
      "glimmerdown-bundle-manifest 1\nqx 12 " + digest.substr(1) + "\n",
      "glimmerdown-bundle-manifest 1\nqx 12 " + std::string(64, 'G') + "\n",
      "glimmerdown-bundle-manifest 1\nqx 12 " + digest,
      "glimmerdown-bundle-manifest 1\nqx 12 " + digest + " extra\n",
  };
  for (const std::string& text : bad) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(BundleManifest::Parse(text, &error).has_value());
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace glimmer::testing

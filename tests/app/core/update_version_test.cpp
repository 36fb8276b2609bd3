/*
 * Fixes the ordering of version strings that the update decision rests on. Parsing splits a string
 * into numeric segments and a prerelease part, and comparison works on those, ignoring build
 * metadata. Text without a valid core still compares, below valid versions, whereas a segment that
 * overflows throws.
 */
#include "app/core/update_version.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tessarel::update_version_test {
namespace {

TEST(UpdateVersionTest, VersionsSortAsReleasesDoWithBuildMetadataIgnored) {
  // Numbers compare by value, so beta.2 precedes beta.11 and 2.0.1 precedes 2.10.0. A prerelease
  // comes before its release, and a numeric identifier before a word.
  const std::vector<std::string> ascending = {
      "dev",          "1.4.0-beta",    "1.4.0",      "1.4.1-beta.1", "2.0.0-alpha", "2.0.0-alpha.1", "2.0.0-alpha.beta",
      "2.0.0-beta.2", "2.0.0-beta.11", "2.0.0-rc.1", "2.0.0",        "2.0.1",       "2.10.0"};
  for (std::size_t i = 0; i + 1 < ascending.size(); ++i) {
    EXPECT_LT(compareUpdateVersions(ascending[i], ascending[i + 1]), 0) << ascending[i] << " < " << ascending[i + 1];
    EXPECT_GT(compareUpdateVersions(ascending[i + 1], ascending[i]), 0) << ascending[i + 1] << " > " << ascending[i];
  }
  // A missing segment counts as zero, outer spaces are ignored, and a bare trailing hyphen means
  // no prerelease.
  const std::pair<const char*, const char*> equal[] = {
      {"1.4.0", "1.4.0+12"}, {"2.0.0", "2.0.0+7"}, {"1.4", "1.4.0"}, {" 1.2.3 ", "1.2.3"}, {"1.0.0-", "1.0.0"}};
  for (const auto& [left, right] : equal) EXPECT_EQ(compareUpdateVersions(left, right), 0) << left << " = " << right;
}

TEST(UpdateVersionTest, OnlyADottedListOfDigitsIsAValidCore) {
  for (const char* valid : {"1", "1.4.0", "0.0.1-rc.1+build.5", "10.20.30"}) {
    EXPECT_TRUE(UpdateVersion::parse(valid).isValid()) << valid;
  }
  // Digits must be ASCII, hence the Arabic-Indic three.
  for (const char* invalid : {"", "   ", "v1.0", "1..0", "1.0.", "1.a", "1.٣", "+12", "-beta"}) {
    const UpdateVersion version = UpdateVersion::parse(invalid);
    EXPECT_FALSE(version.isValid()) << invalid;
    // Nothing partial is kept: "1.a" does not leave a segment 1 behind.
    EXPECT_TRUE(version.segments().empty()) << invalid;
  }
  EXPECT_EQ(UpdateVersion::parse("1.4.1-beta.1+9").prerelease(), "beta.1");
  EXPECT_EQ(UpdateVersion::parse("1.4.1-beta.1+9").segments(), (std::vector<std::int64_t>{1, 4, 1}));
}

TEST(UpdateVersionTest, NewerMeansStrictlyAboveTheInstalledVersion) {
  EXPECT_FALSE(isVersionNewer("1.4.0+12", "1.4.0"));
  EXPECT_TRUE(isVersionNewer("1.4.1-beta.1", "1.4.0"));
  EXPECT_FALSE(isVersionNewer("1.4", "1.4.0"));
  EXPECT_TRUE(isVersionNewer("0.0.1", "dev")) << "an invalid installed version sorts below every valid one";
}

TEST(UpdateVersionTest, ASegmentTooLargeFor64BitsFails) {
  // Overflow is an exception and not an invalid version, so callers must be ready to catch it.
  EXPECT_THROW((void)UpdateVersion::parse("1.99999999999999999999"), std::out_of_range);
}

}  // namespace
}  // namespace tessarel::update_version_test

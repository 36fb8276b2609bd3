/*
 * Checks how changelog text is turned into versions with categorised entries, and how those
 * versions are ordered and filtered. Most tests give literal text to parseChangelog and pass the
 * result to latestChanges or changesSince, while the last two load from a directory through the
 * run loop. Parsing keeps the order of the headings; ordering by number happens only in the later
 * calls, which is also where a malformed version fails.
 */
#include "app/core/changelog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/http/transport_error.h"
#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"

namespace tessarel::changelog_test {
namespace {

std::vector<std::string> versionsOf(const Changelog& changelog) {
  std::vector<std::string> versions;
  for (const auto& [version, entries] : changelog) versions.push_back(version);
  return versions;
}

TEST(ChangelogTest, OnlyTaggedEntriesWithTextInsideAVersionAreRead) {
  const Changelog changelog = parseChangelog(
      "- [added] before any version\n"
      "## 1.2.0\n"
      "  - [Added] First **thing**  \n"
      "- [fixed]    trimmed text   \n"
      "- [misc] ignored\n"
      "### A third-level heading\n"
      "- [added]\n"
      "- [added]   \n"
      "free text\n"
      "\n"
      "## 1.3.0\n"
      "- [UPDATE] Later\n");
  ASSERT_EQ(versionsOf(changelog), (std::vector<std::string>{"1.2.0", "1.3.0"}));
  // The entry above the first heading, the unknown tag and the two entries without text drop out.
  // Tags match in either case, outer spaces are trimmed, and the asterisks inside the text stay.
  const std::vector<ChangelogEntry> expected = {{ChangeCategory::added, "First **thing**"},
                                                {ChangeCategory::fixed, "trimmed text"}};
  EXPECT_EQ(changelog[0].second, expected);
  ASSERT_EQ(changelog[1].second.size(), 1u);
  EXPECT_EQ(toString(changelog[1].second[0].category), "ChangeCategory.update");
}

TEST(ChangelogTest, ARepeatedHeadingEmptiesTheVersionInItsFirstPlace) {
  const Changelog changelog =
      parseChangelog("## 1.0.0\n- [added] old\n## 0.9.0\n- [fixed] x\n## 1.0.0\n- [improved] new\n");
  // The second 1.0.0 heading reuses slot 0 and discards "old", so the version is neither moved
  // behind 0.9.0 nor listed twice.
  ASSERT_EQ(versionsOf(changelog), (std::vector<std::string>{"1.0.0", "0.9.0"}));
  EXPECT_EQ(changelog[0].second, (std::vector<ChangelogEntry>{{ChangeCategory::improved, "new"}}));
}

TEST(ChangelogTest, VersionsAreOrderedAsNumbersNotAsText) {
  const Changelog changelog =
      parseChangelog("## 1.10.0\n- [added] b\n## 1.9.0\n- [added] a\n## 2.0.0\n- [added] c\n## 0.5\n- [added] d\n");
  // Compared as text, 1.9.0 would come before 1.10.0. Of the four versions the lowest, 0.5, is
  // left out.
  EXPECT_EQ(versionsOf(latestChanges(changelog)), (std::vector<std::string>{"2.0.0", "1.10.0", "1.9.0"}));
  EXPECT_EQ(versionsOf(changesSince(changelog, "1.9.0")), (std::vector<std::string>{"2.0.0", "1.10.0"}));
  // "2.0" is no heading in this text; its absent third part counts as zero, so it equals 2.0.0 and
  // nothing is newer.
  EXPECT_TRUE(changesSince(changelog, "2.0").empty());
  EXPECT_EQ(compareVersions("2.0", "2.0.0"), 0);
  EXPECT_LT(compareVersions("1.9", "1.10"), 0);
}

TEST(ChangelogTest, AVersionThatIsNoDottedListOfIntegersFailsTheOrdering) {
  for (const char* bad : {"v2.0.0", "2.0.0-beta", "2..0", ""}) {
    EXPECT_THROW((void)compareVersions(bad, "1.0.0"), std::invalid_argument) << bad;
  }
  // Parsing accepts the heading "v2" as it stands, so the exception comes from the ordering.
  const Changelog changelog = parseChangelog("## 1.0.0\n- [added] a\n## v2\n- [added] b\n");
  EXPECT_THROW((void)latestChanges(changelog), std::invalid_argument);
}

TEST(ChangelogTest, TheBundledAssetParsesAndOrders) {
  const Changelog changelog = test::runUntilComplete(getLatestChanges(TESSAREL_SOURCE_DIR));
  ASSERT_FALSE(changelog.empty());
  for (const auto& [version, entries] : changelog) EXPECT_FALSE(entries.empty()) << version;
}

TEST(ChangelogTest, AMissingAssetFailsTheLoad) {
  EXPECT_THROW((void)test::runUntilComplete(loadChangelog(test::sandboxDir() / "nowhere")), platform::GlibError);
}

}  // namespace
}  // namespace tessarel::changelog_test

/*
 * Pins how a free-text snippet kind is normalised, labelled, placed in the report and judged fit
 * to save. Labels and placements are looked up regardless of case and outer blanks, and a kind
 * that is not built in is accepted too.
 */
#include "shared/src/models/report_snippet_kinds.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tessarel::report_snippet_kinds_test {
namespace {

TEST(ReportSnippetKindsTest, NormalisingTrimsCollapsesBlanksAndUpperCases) {
  // The last case is an accented letter in UTF-8, whose bytes C3 A9 must become C3 89:
  // upper-casing has to reach beyond ASCII.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {" terms ", "TERMS"},           {"schedule \t\n notes", "SCHEDULE NOTES"}, {"", ""}, {"   ", ""},
      {"Caf\xC3\xA9", "CAF\xC3\x89"},
  };
  for (const auto& [kind, expected] : cases) EXPECT_EQ(ReportSnippetKinds::normalize(kind), expected) << kind;
}

TEST(ReportSnippetKindsTest, TheTwoBuiltInKindsHaveTheirOwnLabelAndPlacementAndOthersFlow) {
  EXPECT_EQ(ReportSnippetKinds::label(" terms"), "Terms & Conditions");
  EXPECT_EQ(ReportSnippetKinds::placementDescription("terms"), "Starts on its own page");
  EXPECT_EQ(ReportSnippetKinds::label("Disclosure"), "Schedule Disclosures");
  EXPECT_EQ(ReportSnippetKinds::placementDescription("DISCLOSURE"), "Printed beside the schedule totals");
  // A kind without a label of its own shows its normalised text.
  EXPECT_EQ(ReportSnippetKinds::label("  extended   warranty "), "EXTENDED WARRANTY");
  EXPECT_EQ(ReportSnippetKinds::placementDescription(""), "Inserted in the normal report flow");
}

TEST(ReportSnippetKindsTest, AKindOfUpToSixtyFourCodePointsCanBeSaved) {
  std::string sixtyFourAccented;
  // Each letter takes two bytes, so this string has 128 bytes but 64 code points and would fail a
  // limit counted in bytes.
  for (int i = 0; i < 64; ++i) sixtyFourAccented += "\xC3\xA9";
  // The last entry is 66 characters long as given and passes because its outer blanks are not
  // counted.
  const std::vector<std::string> pass = {"w", std::string(64, 'a'), sixtyFourAccented, "  " + std::string(64, 'b')};
  const std::vector<std::string> fail = {"", "   ", std::string(65, 'a'), sixtyFourAccented + "x"};
  for (const std::string& kind : pass) EXPECT_TRUE(ReportSnippetKinds::isSavable(kind)) << kind;
  for (const std::string& kind : fail) EXPECT_FALSE(ReportSnippetKinds::isSavable(kind)) << kind;
}

}  // namespace
}  // namespace tessarel::report_snippet_kinds_test

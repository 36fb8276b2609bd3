/*
 * Checks, without opening a window, the free functions that decide what the Overview tab shows.
 * Stage and width pick the layout. On the desktop the file count, the presence of a summary and a
 * running generation pick the content, and the summary side takes its face, banner and regenerate
 * button from the summary text and two flags. Two tables feed the parameterized tests, and each
 * row's label names it in a failure. The last table covers the smallest share of the width the
 * file panel may take.
 */
#include "app/screens/assessments/tender/overview_tab_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tessarel::overview_tab_rules_test {
namespace {

using Stage = AssessmentLifecycleStage;

TEST(OverviewTabRules, GuidedBeforeTheSummaryThenDesktopFrom768OfTheTabsWidth) {
  // At 1280 pixels the width alone would give the desktop layout, so a guided result here shows
  // that the stage is asked before the width.
  for (Stage stage : {Stage::create, Stage::addInputs, Stage::indexing, Stage::ready}) {
    EXPECT_EQ(overviewLayoutFor(stage, 1280), OverviewLayout::guided) << toString(stage);
  }
  EXPECT_EQ(overviewLayoutFor(Stage::summaryView, 768), OverviewLayout::desktop);
  EXPECT_EQ(overviewLayoutFor(Stage::summaryView, 767), OverviewLayout::mobile);
}

TEST(OverviewTabRules, AWhitespaceSummaryCountsAsNone) {
  EXPECT_FALSE(overviewHasSummary(std::nullopt));
  EXPECT_FALSE(overviewHasSummary(std::string(" \n\t")));
  EXPECT_TRUE(overviewHasSummary(std::string("# Scope")));
  // The arguments are the right to generate, a running generation and the presence of a summary:
  // with nothing written yet there is nothing to regenerate, even for a user who may generate.
  EXPECT_FALSE(overviewCanRegenerate(true, false, false));
}

TEST(OverviewTabRules, TheDesktopShowsTheUploadSurfaceOnlyWithNothingToRead) {
  EXPECT_EQ(overviewDesktopContentFor(0, false, false), OverviewDesktopContent::uploadSurface);
  EXPECT_EQ(overviewDesktopContentFor(0, false, true), OverviewDesktopContent::summaryAlone)
      << "a first summary being written";
  EXPECT_EQ(overviewDesktopContentFor(0, true, false), OverviewDesktopContent::summaryAlone);
  // Files win over the other two arguments: with two files and no summary the split still appears,
  // so the file list stays in reach.
  EXPECT_EQ(overviewDesktopContentFor(2, false, false), OverviewDesktopContent::split);
}

// The six states of the summary side.
struct SummaryCase {
  const char* label;
  std::optional<std::string> summary;
  bool generating;
  bool canGenerate;
  SummaryViewportFace face;
  // Set only where a document is on screen while a new one is being written; a first run shows its
  // progress as a face of its own.
  bool banner;
  bool regenerate;
};

// GoogleTest finds this overload by the argument's namespace and prints the label as the
// parameter's value in a failure.
void PrintTo(const SummaryCase& c, std::ostream* os) { *os << c.label; }

class SummaryStateTest : public testing::TestWithParam<SummaryCase> {};

TEST_P(SummaryStateTest, EachRowShowsItsFace) {
  const SummaryCase& c = GetParam();
  const SummaryViewport viewport = summaryViewportFor(c.summary, c.generating);
  EXPECT_EQ(viewport.face, c.face);
  EXPECT_EQ(viewport.generatingBanner, c.banner);
  EXPECT_EQ(overviewCanRegenerate(c.canGenerate, c.generating, overviewHasSummary(c.summary)), c.regenerate);
}

INSTANTIATE_TEST_SUITE_P(
    States, SummaryStateTest,
    testing::Values(
        SummaryCase{"no summary, may generate", std::nullopt, false, true, SummaryViewportFace::generatePrompt, false,
                    false},
        SummaryCase{"no summary, may not", std::nullopt, false, false, SummaryViewportFace::generatePrompt, false,
                    false},
        SummaryCase{"first run", std::nullopt, true, true, SummaryViewportFace::firstRunProgress, false, false},
        SummaryCase{"summary, may regenerate", "# Scope", false, true, SummaryViewportFace::document, false, true},
        SummaryCase{"summary, may not", "# Scope", false, false, SummaryViewportFace::document, false, false},
        SummaryCase{"summary being updated", "# Scope", true, true, SummaryViewportFace::document, true, false},
        SummaryCase{"whitespace only", "  \n ", false, true, SummaryViewportFace::generatePrompt, false, false}));

TEST(OverviewTabRules, ThePromptExplainsWhoMayGenerate) {
  EXPECT_EQ(noSummaryExplanation(true),
            "The assistant reads the files, line items and notes on this assessment and writes the summary from them. "
            "It runs in the chat panel and takes a few minutes.");
  EXPECT_EQ(noSummaryExplanation(false), "Upload and index files, then ask a manager to generate the summary.");
}

TEST(OverviewTabRules, LeadingBlankLinesGoButAStandaloneDocumentPassesUnchanged) {
  const SummaryViewport markdown = summaryViewportFor(std::string("\n\n  # Scope\n"), false);
  // The two blank lines and the indent before the heading go, while the newline at the end stays.
  EXPECT_EQ(markdown.text, "# Scope\n");
  EXPECT_TRUE(markdown.viewScrolls);
  // None of the three begins directly with its html tag: a newline, a byte order mark, or an XML
  // prolog with a comment stands before it. Each must still be recognised as a document and keep
  // those leading bytes.
  for (const std::string document : {std::string("\n<!DOCTYPE html><html><body>x</body></html>"),
                                     std::string("\xEF\xBB\xBF<html><body>x</body></html>"),
                                     std::string("<?xml version=\"1.0\"?><!-- s --><html></html>")}) {
    const SummaryViewport viewport = summaryViewportFor(document, false);
    EXPECT_EQ(viewport.text, document);
    EXPECT_FALSE(viewport.viewScrolls);
  }
}

struct FloorCase {
  const char* label;
  int width;
  int divider;
  std::optional<double> floor;
};

void PrintTo(const FloorCase& c, std::ostream* os) { *os << c.label; }

class FilePanelFloorTest : public testing::TestWithParam<FloorCase> {};

TEST_P(FilePanelFloorTest, KeepsTheFilePanel56PixelsWideAtMostThreeQuarters) {
  const std::optional<double> floor = filePanelFloor(GetParam().width, GetParam().divider);
  // Both sides must agree on having a value before either is dereferenced below.
  ASSERT_EQ(floor.has_value(), GetParam().floor.has_value());
  if (floor) {
    EXPECT_DOUBLE_EQ(*floor, *GetParam().floor);
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, FilePanelFloorTest,
                         testing::Values(FloorCase{"60 px: 56 of 50 is past the cap", 60, 10, 0.75},
                                         FloorCase{"570 px: 56 of 560", 570, 10, 0.1},
                                         FloorCase{"568 px beside an 8 px divider: 56 of 560", 568, 8, 0.1},
                                         FloorCase{"no wider than the divider", 10, 10, std::nullopt},
                                         FloorCase{"narrower than the divider", 4, 10, std::nullopt}));

}  // namespace
}  // namespace tessarel::overview_tab_rules_test

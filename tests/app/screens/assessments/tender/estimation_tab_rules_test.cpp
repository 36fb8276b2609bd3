/*
 * Checks the rules of the estimation tab that need no window: which layout is shown, how files are
 * labelled and picked, how many pages the current file has and which line item the details show.
 * The page tracker is the one part with state; it ties each report to a file id, so its calls are
 * tested as a sequence.
 */
#include "app/screens/assessments/tender/estimation_tab_rules.h"

#include <gtest/gtest.h>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/line_item.h"

namespace tessarel::estimation_tab_rules_test {
namespace {

std::shared_ptr<AssessmentFile> file(std::string id, std::optional<std::string> name,
                                     std::optional<std::int64_t> pages = std::nullopt) {
  auto made = std::make_shared<AssessmentFile>(nullptr, std::move(id), std::move(name));
  made->totalPages = pages;
  return made;
}

TEST(EstimationTabRules, TheViewFollowsTheFilesTheSelectionAndTheWidth) {
  struct Case {
    bool selected;
    std::size_t files;
    int width;
    EstimationTabView view;
  };
  // The width matters only once a file is selected, and then 768 is the first desktop width and
  // 767 the last mobile one.
  const Case cases[] = {
      {false, 0, 1280, EstimationTabView::noFile},   {false, 0, 500, EstimationTabView::noFile},
      {false, 2, 1280, EstimationTabView::fileList}, {false, 2, 500, EstimationTabView::fileList},
      {true, 2, 768, EstimationTabView::desktop},    {true, 2, 767, EstimationTabView::mobile},
  };
  for (const auto& each : cases) {
    EXPECT_EQ(estimationTabView(each.selected, each.files, each.width), each.view)
        << each.selected << " " << each.files << " " << each.width;
  }
  EXPECT_FALSE(estimationShowsFileSelector(1));
  EXPECT_TRUE(estimationShowsFileSelector(2));
}

// A missing name and an empty one read the same. An unknown id picks the first file, so a null
// result means that the list itself is empty.
TEST(EstimationTabRules, TheSelectorNamesFilesAndFallsBackToTheFirst) {
  const std::vector files = {file("a", "Plan.pdf"), file("b", std::nullopt), file("c", "")};
  EXPECT_EQ(estimationFileLabel(*files[0]), "Plan.pdf");
  EXPECT_EQ(estimationFileLabel(*files[1]), "Unnamed file");
  EXPECT_EQ(estimationFileLabel(*files[2]), "Unnamed file");
  EXPECT_EQ(estimationFileForSelectorValue(files, "b"), files[1]);
  EXPECT_EQ(estimationFileForSelectorValue(files, "nope"), files[0]);
  EXPECT_EQ(estimationFileForSelectorValue({}, "a"), nullptr);
}

// Each step builds on the tracker's state from the one before, so their order cannot be changed
// freely. Three sheet names make three pages, and the 40 pages reported for "plan" are dropped
// because "sheet" is tracked by then.
TEST(EstimationTabRules, AnotherFileResetsThePagesAndALateReportIsIgnored) {
  const auto plan = file("plan", "Plan.pdf", 12);
  const auto sheet = file("sheet", "Costs.xlsx");
  EstimationPageTracker tracker(plan);
  EXPECT_EQ(tracker.totalPages(), 12);

  tracker.reportSheetNames({"A", "B"}, "plan");
  tracker.followSelectedFile(sheet);
  EXPECT_EQ(tracker.trackedFileId(), "sheet");
  EXPECT_EQ(tracker.totalPages(), 1) << "a file without a count has one page";
  EXPECT_FALSE(tracker.sheetNames());

  tracker.reportTotalPages(40, "plan");
  EXPECT_EQ(tracker.totalPages(), 1) << "the report was for the previous file";
  tracker.reportSheetNames({"Summary", "Labour", "Materials"}, "sheet");
  EXPECT_EQ(tracker.totalPages(), 3);
  ASSERT_TRUE(tracker.sheetNames());
  EXPECT_EQ(tracker.sheetNames()->size(), 3u);

  // This is a new object with the same id, so files are told apart by id and not by pointer.
  tracker.followSelectedFile(file("sheet", "Costs.xlsx"));
  EXPECT_EQ(tracker.totalPages(), 3) << "the same file keeps what was reported";
  tracker.followSelectedFile(nullptr);
  EXPECT_EQ(tracker.trackedFileId(), std::nullopt);
  EXPECT_EQ(tracker.totalPages(), 1);
  // With no file tracked, a report without an id matches and is taken.
  tracker.reportTotalPages(5, std::nullopt);
  EXPECT_EQ(tracker.totalPages(), 5);
  EXPECT_EQ(EstimationPageTracker(nullptr).totalPages(), 1);
}

// The live item hangs below the root, so the search has to go down into child items, and it
// matches by id since the two objects differ. Without a match the stored copy is returned, and
// without a stored item nothing is.
TEST(EstimationTabRules, TheDetailsShowTheLiveItemElseTheStoredCopy) {
  auto stored = std::make_shared<LineItem>("child");
  stored->name = "Old name";
  auto live = std::make_shared<LineItem>("child");
  live->name = "New name";
  auto root = std::make_shared<LineItem>("root");
  root->childLineItems = {live};
  EXPECT_EQ(estimationLiveDetailItem({root}, stored), live);
  EXPECT_EQ(estimationLiveDetailItem({}, stored), stored) << "deleted elsewhere";
  EXPECT_EQ(estimationLiveDetailItem({root}, nullptr), nullptr);
  EXPECT_EQ(estimationLineItemsTitle(3), "Line Items (3)");
  EXPECT_EQ(estimationLineItemsTitle(0), "Line Items (0)");
}

}  // namespace
}  // namespace tessarel::estimation_tab_rules_test

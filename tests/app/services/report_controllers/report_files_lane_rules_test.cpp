/*
 * Checks the plain functions behind a report's file lane: which files it lists and lets the user
 * remove, which count as images, how wide its pane is, and the texts it shows. The functions work
 * on values and need no controller or backend. The pane's sizing is the exception to being
 * stateless: it gets a memory object that carries the last width, the presence of files and a
 * user's drag from one call to the next, so the order of calls matters there.
 */
#include "app/services/report_controllers/report_files_lane_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/report.h"

namespace tessarel {
namespace {

Report reportFrom(const char* json) { return Report::fromJson(Json::parse(json)); }

// A file without a name shows up as "?", which keeps the list's length and order visible in a
// failed comparison.
std::vector<std::string> namesOf(const std::vector<std::shared_ptr<AssessmentFile>>& files) {
  std::vector<std::string> names;
  for (const auto& file : files) names.push_back(file->name.value_or("?"));
  return names;
}

// File f2 is in both lists. It is shown once, at the place the assessment gives it but with the
// report's version, hence "photo of the report" between "plan" and "quote".
TEST(ReportFilesLaneRulesTest, TheLaneListsTheAssessmentsFilesThenTheReportsOwnEachIdOnce) {
  const Report linked = reportFrom(R"({"id":"r1",
      "assessment":{"id":"a1","files":[{"id":"f1","name":"plan"},{"id":"f2","name":"photo"}]},
      "files":[{"id":"f3","name":"quote"},{"id":"f2","name":"photo of the report"}]})");
  EXPECT_EQ(namesOf(visibleReportFiles(linked)), (std::vector<std::string>{"plan", "photo of the report", "quote"}));
  // Removal is for files the report holds itself; f1 comes from the assessment alone.
  EXPECT_FALSE(isRemovableReportFile(linked, *visibleReportFiles(linked)[0])) << "the assessment's file";
  EXPECT_TRUE(isRemovableReportFile(linked, *visibleReportFiles(linked)[2]));

  const Report alone = reportFrom(R"({"id":"r1","files":[{"id":"f3","name":"quote"}]})");
  EXPECT_EQ(namesOf(visibleReportFiles(alone)), (std::vector<std::string>{"quote"}));
}

// The assessment's f2 is not among the ids, so a picker can still offer it for attaching to the
// report itself.
TEST(ReportFilesLaneRulesTest, TheReportsOwnFilesAreTheOnesThePickersLeaveOut) {
  const Report report = reportFrom(R"({"id":"r1","assessment":{"id":"a1","files":[{"id":"f2","name":"photo"}]},
      "files":[{"id":"f1","name":"plan"}]})");
  EXPECT_EQ(reportFileIds(report), (std::set<std::string>{"f1"}));
}

// Case does not matter, as "JPEG" shows, but the list is exact: "tiff" is an image while "tif" is
// not. A missing or empty extension is no image either.
TEST(ReportFilesLaneRulesTest, OnlyTheReportsImageExtensionsAttachAsImages) {
  for (const char* image : {"jpg", "JPEG", "png", "gif", "webp", "bmp", "tiff", "svg"}) {
    EXPECT_TRUE(isReportImageExtension(std::string(image))) << image;
  }
  for (const std::optional<std::string>& document :
       {std::optional<std::string>("heic"), std::optional<std::string>("pdf"), std::optional<std::string>("tif"),
        std::optional<std::string>(), std::optional<std::string>("")}) {
    EXPECT_FALSE(isReportImageExtension(document)) << document.value_or("none");
  }
}

TEST(ReportFilesLaneRulesTest, TheFilesPaneTakesAFifthWithoutFilesAndTwoHundredFortyPixelsUpToAFifthWithThem) {
  struct Case {
    const char* label;
    bool hasFiles;
    double available;
    ReportFilesSplitSizing sizing;
  };
  // Sizes are fractions of the available width. The minimum is 56 pixels but at most a fifth: 56 /
  // 1000 = 0.056, while 56 / 200 = 0.28 is cut to 0.2. With files the share is 240 pixels under
  // the same limit: 240 / 2000 = 0.12, while 240 / 1000 = 0.24 is cut to 0.2.
  const std::vector<Case> cases = {
      {"no files", false, 1000, {0.056, 0.2}},
      {"files at 2000", true, 2000, {0.028, 0.12}},
      {"files at 1000: a fifth", true, 1000, {0.056, 0.2}},
      {"a narrow split keeps a fifth as minimum", true, 200, {0.2, 0.2}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.label);
    // A new memory for each row, since the share is given only on the first call or when files
    // appear or disappear.
    ReportFilesSplitMemory memory;
    const std::optional<ReportFilesSplitSizing> sizing = reportFilesSplitSizing(memory, row.hasFiles, row.available);
    ASSERT_TRUE(sizing.has_value());
    EXPECT_DOUBLE_EQ(sizing->minimum, row.sizing.minimum);
    ASSERT_TRUE(sizing->share.has_value());
    EXPECT_DOUBLE_EQ(*sizing->share, *row.sizing.share);
    // Checks the share in pixels too. Without files the 240 pixel limit does not apply, so 1e9
    // takes it out of the comparison and a fifth remains.
    EXPECT_DOUBLE_EQ(*sizing->share * row.available, std::min(row.hasFiles ? 240.0 : 1e9, 0.2 * row.available));
  }
}

// The calls share one memory and depend on their order. An empty result means that nothing has to
// be set; a result without a share means that the divider stays where it is.
TEST(ReportFilesLaneRulesTest, TheShareIsSetAgainOnlyWhenTheLaneGainsOrLosesFilesAndNeverAfterADrag) {
  ReportFilesSplitMemory memory;
  ASSERT_TRUE(reportFilesSplitSizing(memory, false, 1000).has_value());
  EXPECT_FALSE(reportFilesSplitSizing(memory, false, 1000).has_value()) << "nothing changed";
  const std::optional<ReportFilesSplitSizing> wider = reportFilesSplitSizing(memory, false, 2000);
  ASSERT_TRUE(wider.has_value());
  EXPECT_FALSE(wider->share.has_value()) << "only the minimum follows the width";
  const std::optional<ReportFilesSplitSizing> withFiles = reportFilesSplitSizing(memory, true, 2000);
  ASSERT_TRUE(withFiles.has_value());
  EXPECT_DOUBLE_EQ(withFiles->share.value_or(0), 0.12);
  // Stands for a drag by the user. From here on even the loss of all files moves only the minimum.
  memory.userResized = true;
  const std::optional<ReportFilesSplitSizing> dragged = reportFilesSplitSizing(memory, false, 1000);
  ASSERT_TRUE(dragged.has_value());
  EXPECT_FALSE(dragged->share.has_value());
  EXPECT_FALSE(reportFilesSplitSizing(memory, true, 0).has_value()) << "no width";
}

TEST(ReportFilesLaneRulesTest, TheLanesTextsCountFilesAndNameTheOneToRemove) {
  EXPECT_EQ(reportFilesFailedText(1), "1 file failed to upload.");
  EXPECT_EQ(reportFilesFailedText(2), "2 files failed to upload.");
  EXPECT_EQ(reportFilesAddedText(1), "1 file added to report.");
  EXPECT_EQ(reportFilesAddedText(4), "4 files added to report.");
  EXPECT_EQ(removeReportFileQuestion(std::string("plan.pdf")), "Remove \"plan.pdf\" from the report?");
  // A missing name and a blank one both fall back to "this file".
  EXPECT_EQ(removeReportFileQuestion(std::nullopt), "Remove \"this file\" from the report?");
  EXPECT_EQ(removeReportFileQuestion(std::string("  ")), "Remove \"this file\" from the report?");
}

TEST(ReportFilesLaneRulesTest, AFileOverFiftyMegabytesIsRefusedByItsSizeAlone) {
  EXPECT_EQ(oversizedReportFileText("scan.pdf", 52'428'800), std::nullopt);
  EXPECT_EQ(oversizedReportFileText("scan.pdf", 52'428'801), "scan.pdf is too large (50.0 MB > 50.0 MB)");
  EXPECT_EQ(oversizedReportFileText("video.mov", 104'857'600), "video.mov is too large (100.0 MB > 50.0 MB)");
}

}  // namespace
}  // namespace tessarel

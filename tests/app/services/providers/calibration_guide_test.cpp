/*
 * Checks the calibration guide, which picks its mode from the report, the calibration stage and a
 * flag asking for onboarding, and decides when to show the what's-next banner. mode() is more than
 * a query: the guide remembers that onboarding was shown, and showsWhatsNext() answers from that
 * memory, so the order of calls matters. Two free functions, for telling HTML reports and for
 * writing the report's time, are tested at the end. Reports are built in memory, without a
 * backend.
 */
#include "app/services/providers/calibration_guide.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tessarel::calibration_guide_test {
namespace {

using Report = platform::AsyncValue<std::optional<Memory>>;

Memory reportMemory() {
  Memory memory;
  memory.uid = "0xabc";
  memory.name = "CALIBRATION_REPORT";
  memory.content = "<h1>Rates</h1>";
  return memory;
}

Report loaded() { return Report::data(reportMemory()); }
// A finished load that found no report, which is not the same as one still loading.
Report none() { return Report::data(std::nullopt); }
Report failed() { return Report::error({std::make_exception_ptr(std::runtime_error("down")), ""}); }

// Turns modes into words so a failed comparison is readable. The last return covers a value
// outside the enumerators.
const char* modeName(CalibrationGuideMode mode) {
  switch (mode) {
    case CalibrationGuideMode::loading:
      return "loading";
    case CalibrationGuideMode::onboarding:
      return "onboarding";
    case CalibrationGuideMode::setup:
      return "setup";
    case CalibrationGuideMode::report:
      return "report";
  }
  return "?";
}

struct ModeCase {
  const char* label;
  bool onboarding;
  Report report;
  CalibrationStage stage;
  const char* mode;
  // A report arriving later would be welcomed by the what's-next banner.
  bool whatsNext;
};

TEST(CalibrationGuideTest, ChoosesItsModeFromTheReportTheStageAndTheFlag) {
  // A report wins over the onboarding flag, and a known stage wins over a report still loading.
  // When onboarding is asked for but a report is already there, it was never shown, so no banner
  // follows.
  const ModeCase cases[] = {
      {"nothing known yet", false, Report::loading(), CalibrationStage::unknown, "loading", false},
      {"the stage known before the report", false, Report::loading(), CalibrationStage::inProgress, "setup", false},
      {"a report, even when onboarding was asked for", true, loaded(), CalibrationStage::calibrated, "report", false},
      {"not started", false, none(), CalibrationStage::notStarted, "onboarding", true},
      {"asked for onboarding", true, none(), CalibrationStage::inProgress, "onboarding", true},
      {"in progress", false, none(), CalibrationStage::inProgress, "setup", false},
      {"a report that failed to load is none", false, failed(), CalibrationStage::notStarted, "onboarding", true},
      {"a report reloading keeps report mode", false, loaded().asLoading(), CalibrationStage::calibrated, "report",
       false},
  };
  for (const ModeCase& row : cases) {
    SCOPED_TRACE(row.label);
    // A new guide for each row keeps one row's remembered onboarding out of the next.
    CalibrationGuide guide(row.onboarding);
    EXPECT_STREQ(modeName(guide.mode(row.report, row.stage)), row.mode);
    EXPECT_EQ(guide.showsWhatsNext(), row.whatsNext);
  }
}

TEST(CalibrationGuideTest, SkippingOnboardingStaysInSetupUntilAReportArrives) {
  CalibrationGuide guide(false);
  EXPECT_EQ(guide.mode(none(), CalibrationStage::notStarted), CalibrationGuideMode::onboarding);
  guide.skipOnboarding();
  // The report and stage are the same as in the first call, so the skip alone turns onboarding
  // into setup.
  EXPECT_EQ(guide.mode(none(), CalibrationStage::notStarted), CalibrationGuideMode::setup);
  EXPECT_EQ(guide.mode(loaded(), CalibrationStage::calibrated), CalibrationGuideMode::report);
  // Onboarding was seen, so the first report is welcomed until dismissed.
  EXPECT_TRUE(guide.showsWhatsNext());
  guide.dismissWhatsNext();
  EXPECT_FALSE(guide.showsWhatsNext());
}

TEST(CalibrationGuideTest, ReportModeShowsTheSetupPagerAndComesBack) {
  CalibrationGuide guide(false);
  EXPECT_EQ(guide.mode(loaded(), CalibrationStage::calibrated), CalibrationGuideMode::report);
  EXPECT_FALSE(guide.showingSetup());
  guide.showSetup();
  EXPECT_TRUE(guide.showingSetup());
  // Showing the setup pager does not change the mode; it is a separate flag on top of report mode,
  // which is why going back needs no new report.
  EXPECT_EQ(guide.mode(loaded(), CalibrationStage::calibrated), CalibrationGuideMode::report);
  guide.backToReport();
  EXPECT_FALSE(guide.showingSetup());
}

TEST(CalibrationGuideTest, TellsHtmlReportsByTheirTrimmedStart) {
  EXPECT_TRUE(calibrationReportIsHtml("\n\n  <html><body>x</body></html>"));
  // Tags further down don't count: the text starts with "#", so it isn't HTML. Blank text is empty
  // once trimmed and isn't HTML either.
  EXPECT_FALSE(calibrationReportIsHtml("# Rates\n<b>bold</b>"));
  EXPECT_FALSE(calibrationReportIsHtml("   "));
}

TEST(CalibrationGuideTest, WritesTheReportTimeInOneFormatInLocalTime) {
  // 15:07 becomes 3:07 PM: the minutes keep their leading zero, while day and hour have none.
  EXPECT_EQ(calibrationReportTime(DateTime::local(2026, 3, 4, 15, 7)), "Mar 4, 2026 3:07 PM");
}

}  // namespace
}  // namespace tessarel::calibration_guide_test

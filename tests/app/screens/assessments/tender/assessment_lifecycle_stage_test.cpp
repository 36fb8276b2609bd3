/*
 * Checks how an assessment's stage is derived, first from file statuses and four flags, then from
 * a whole state object that supplies those inputs. The rules are ordered: an active run, line
 * items, a summary or one being written gives the summary view whatever the files say. Otherwise
 * the files decide, from none at all through waiting and indexing to ready. Stages are compared as
 * text, so a failure prints their names.
 */
#include "app/screens/assessments/tender/assessment_lifecycle_stage.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/services/providers/tender_assessment_state.h"
#include "shared/src/models/assessment.h"
#include "tests/app/screens/assessments/tender/tender_test_files.h"
#include "tests/shared/src/models/html_render_payload_fixtures.h"

namespace tessarel::assessment_lifecycle_stage_test {
namespace {

using Status = std::optional<ProcessingStatus>;
using Stage = AssessmentLifecycleStage;

// Cases are filled by position, so the order of the four flags matters: run, line items, summary,
// summary being written. An empty status stands for a file that has none yet.
struct StageCase {
  const char* label;
  std::vector<Status> statuses;
  bool isRunActive = false;
  bool hasLineItems = false;
  bool hasSummary = false;
  bool isSummaryGenerating = false;
  Stage expected;
};

void PrintTo(const StageCase& c, std::ostream* os) { *os << c.label; }

class LifecycleStageTest : public testing::TestWithParam<StageCase> {};

TEST_P(LifecycleStageTest, TheFirstRuleThatHoldsDecidesTheStage) {
  const StageCase& c = GetParam();
  EXPECT_EQ(toString(deriveAssessmentLifecycleStage(test::tenderFiles(c.statuses), c.isRunActive, c.hasLineItems,
                                                    c.hasSummary, c.isSummaryGenerating)),
            toString(c.expected));
}

constexpr auto kQueued = ProcessingStatus::queued;
constexpr auto kSucceeded = ProcessingStatus::succeeded;

// With no files, a true first flag gives the summary view and four false flags give create, so the
// flags are looked at before the files. One file in progress outweighs an absent and a queued one,
// and an errored file beside two succeeded ones still counts as indexing, because ready needs
// every file to have succeeded.
INSTANTIATE_TEST_SUITE_P(
    Cases, LifecycleStageTest,
    testing::Values(
        StageCase{"no files but a queued run", {}, true, false, false, false, Stage::summaryView},
        StageCase{"only a summary", {}, false, false, true, false, Stage::summaryView},
        StageCase{"a summary being written", {kSucceeded}, false, false, false, true, Stage::summaryView},
        StageCase{"line items", {kQueued}, false, true, false, false, Stage::summaryView},
        StageCase{"no files", {}, false, false, false, false, Stage::create},
        StageCase{"absent and queued", {std::nullopt, kQueued}, false, false, false, false, Stage::addInputs},
        StageCase{"not started", {ProcessingStatus::notStarted}, false, false, false, false, Stage::addInputs},
        StageCase{"absent, queued and one in progress",
                  {std::nullopt, kQueued, ProcessingStatus::inProgress},
                  false,
                  false,
                  false,
                  false,
                  Stage::indexing},
        StageCase{"three succeeded", {kSucceeded, kSucceeded, kSucceeded}, false, false, false, false, Stage::ready},
        StageCase{"two succeeded and one errored",
                  {kSucceeded, kSucceeded, ProcessingStatus::errored},
                  false,
                  false,
                  false,
                  false,
                  Stage::indexing}));

TEST(LifecycleStageText, NamesTheEnumeration) {
  EXPECT_EQ(toString(Stage::addInputs), "AssessmentLifecycleStage.addInputs");
  EXPECT_EQ(toString(Stage::summaryView), "AssessmentLifecycleStage.summaryView");
}

// The blank summary text stays the same throughout; adding the payload is what moves the stage
// from adding inputs to the summary view.
TEST(LifecycleStageOfState, ARenderPayloadWithBlankTextCountsAsASummary) {
  TenderAssessmentState state;
  state.files = test::tenderFiles({kQueued});
  state.allFilesSummary = "  \n";
  EXPECT_EQ(lifecycleStageOf(state), Stage::addInputs) << "blank text alone is no summary";
  state.summaryRenderPayload = SummaryHtmlRenderPayload::fromJson(test::summaryPayload("<p>Scope</p>"));
  EXPECT_EQ(lifecycleStageOf(state), Stage::summaryView);
}

// The state has no files, line items or summary, so the status alone makes the difference: queued
// and in progress count as a run, while succeeded and errored fall through to the rule for no
// files.
TEST(LifecycleStageOfState, AQueuedOrRunningAssessmentIsAnActiveRun) {
  for (const auto& [status, expected] :
       std::vector<std::pair<ProcessingStatus, Stage>>{{ProcessingStatus::queued, Stage::summaryView},
                                                       {ProcessingStatus::inProgress, Stage::summaryView},
                                                       {ProcessingStatus::succeeded, Stage::create},
                                                       {ProcessingStatus::errored, Stage::create}}) {
    TenderAssessmentState state;
    state.assessment = std::make_shared<Assessment>("a1");
    state.assessment->status = status;
    EXPECT_EQ(lifecycleStageOf(state), expected) << status.toString();
  }
}

}  // namespace
}  // namespace tessarel::assessment_lifecycle_stage_test

/*
 * Checks the wording and layout rules behind the guided cards without opening a window. A test
 * builds plain values or files through the shared tenderFile and tenderFiles helpers, hands them
 * to a free function and compares the returned words or flag. The card titles run as a
 * parameterised table, where one body serves all rows; the other rules are plain tests. Nothing is
 * carried from one test to the next, so their order does not matter.
 */
#include "app/screens/assessments/tender/guided_card_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/app/screens/assessments/tender/tender_test_files.h"

namespace tessarel::guided_card_rules_test {
namespace {

using Status = std::optional<ProcessingStatus>;
using Stage = AssessmentLifecycleStage;
constexpr auto kGuidedCardRulesSucceeded = ProcessingStatus::succeeded;
constexpr auto kErrored = ProcessingStatus::errored;
constexpr auto kGuidedCardRulesQueued = ProcessingStatus::queued;

TEST(GuidedCardRules, TheInputsChipCountsInWords) {
  EXPECT_EQ(inputsChipLabel(0), "0 inputs");
  EXPECT_EQ(inputsChipLabel(1), "1 input");
  EXPECT_EQ(inputsChipLabel(2), "2 inputs");
}

struct TitleCase {
  const char* label;
  Stage stage;
  std::vector<Status> statuses;
  const char* eyebrow;
  const char* title;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TitleCase. Without it a failing row would be printed as raw bytes instead of its label.
void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.label; }

class PipelineCardTitleTest : public testing::TestWithParam<TitleCase> {};

TEST_P(PipelineCardTitleTest, TheHeaderFollowsTheStageAndTheFiles) {
  const GuidedCardCopy copy = pipelineCardCopy(GetParam().stage, test::tenderFiles(GetParam().statuses));
  EXPECT_EQ(copy.eyebrow, GetParam().eyebrow);
  EXPECT_EQ(copy.title, GetParam().title);
  // The description's wording is left open here; it just may not be empty.
  EXPECT_FALSE(copy.description.empty());
}

// A queued file and one with no status both count as arrived, so {queued, nullopt} gives 2. For
// the usable count a file must have succeeded, while the total takes in failed ones too:
// succeeded, succeeded, indexing, queued, errored reads "2 of 5".
INSTANTIATE_TEST_SUITE_P(
    Stages, PipelineCardTitleTest,
    testing::Values(
        TitleCase{"one arrived", Stage::addInputs, {kGuidedCardRulesQueued}, "INPUTS RECEIVED", "1 input has arrived"},
        TitleCase{"two arrived",
                  Stage::addInputs,
                  {kGuidedCardRulesQueued, std::nullopt},
                  "INPUTS RECEIVED",
                  "2 inputs have arrived"},
        TitleCase{"four arrived",
                  Stage::addInputs,
                  {kGuidedCardRulesQueued, kGuidedCardRulesQueued, kGuidedCardRulesQueued, kGuidedCardRulesQueued},
                  "INPUTS RECEIVED",
                  "4 inputs have arrived"},
        TitleCase{"two of five usable",
                  Stage::indexing,
                  {kGuidedCardRulesSucceeded, kGuidedCardRulesSucceeded, ProcessingStatus::indexing,
                   kGuidedCardRulesQueued, kErrored},
                  "SOURCE PROCESSING",
                  "2 of 5 inputs are usable"},
        TitleCase{"one of three usable",
                  Stage::indexing,
                  {kGuidedCardRulesSucceeded, kErrored, kGuidedCardRulesQueued},
                  "SOURCE PROCESSING",
                  "1 of 3 inputs are usable"},
        TitleCase{"all indexed",
                  Stage::ready,
                  {kGuidedCardRulesSucceeded},
                  "INDEXING COMPLETE · NO RUN QUEUED",
                  "Inputs are ready; no assessment has run"}));

// A missing status reads the same as notStarted and queued, and the three working states share one
// chip.
TEST(GuidedCardRules, EachStatusHasItsChip) {
  const std::vector<std::pair<Status, const char*>> cases = {
      {kGuidedCardRulesSucceeded, "Ready"},
      {kErrored, "Failed"},
      {kGuidedCardRulesQueued, "Queued"},
      {ProcessingStatus::notStarted, "Queued"},
      {std::nullopt, "Queued"},
      {ProcessingStatus::inProgress, "Indexing"},
      {ProcessingStatus::indexing, "Indexing"},
      {ProcessingStatus::summarizing, "Indexing"},
  };
  for (const auto& [status, label] : cases) {
    // An absent status has no toString to call, so the failure message says "none" for it.
    EXPECT_EQ(fileStateChipLabel(fileStateChipFor(status)), label) << (status ? status->toString() : "none");
  }
}

TEST(GuidedCardRules, AFileWithoutANameIsUntitled) {
  EXPECT_EQ(fileStateRowLabel(*test::tenderFile(kGuidedCardRulesQueued, std::nullopt)), "Untitled file");
  EXPECT_EQ(fileStateRowLabel(*test::tenderFile(kGuidedCardRulesQueued, "")), "Untitled file");
  EXPECT_EQ(fileStateRowLabel(*test::tenderFile(kGuidedCardRulesQueued, "A-101.pdf")), "A-101.pdf");
}

// Eight is the last count that needs no line, and it gives nullopt rather than "+0". Beyond it the
// figure is the count less eight: 11 - 8 = 3.
TEST(GuidedCardRules, PastEightRowsTheRestIsCounted) {
  EXPECT_EQ(pipelineOverflowLine(8), std::nullopt);
  EXPECT_EQ(pipelineOverflowLine(9), "+1 more in the Files tab");
  EXPECT_EQ(pipelineOverflowLine(11), "+3 more in the Files tab");
}

// Work is pending while some file has neither succeeded nor errored; a file without a status
// counts as pending.
TEST(GuidedCardRules, StartOrQueueOnlyWhileALiveFileIsIndexing) {
  EXPECT_TRUE(pipelineIsIndexing(test::tenderFiles({kGuidedCardRulesSucceeded, std::nullopt})));
  EXPECT_TRUE(pipelineIsIndexing(test::tenderFiles({ProcessingStatus::inProgress})));
  EXPECT_FALSE(pipelineIsIndexing(test::tenderFiles({kGuidedCardRulesSucceeded, kErrored})));
  // The third argument marks the queued file as deleted. It is passed over, which leaves one
  // succeeded file and so nothing pending.
  EXPECT_FALSE(pipelineIsIndexing(
      {test::tenderFile(kGuidedCardRulesQueued, "gone.pdf", true), test::tenderFile(kGuidedCardRulesSucceeded)}))
      << "a deleted file that never finished";
  EXPECT_EQ(startActionsHeading(true), "Start or queue");
  EXPECT_EQ(startActionsHeading(false), "Start now");
  EXPECT_EQ(startActionsNote(false),
            "All of these run in the chat panel; the full assessment and the summary take a "
            "few minutes.");
  // Pins just the phrase that sets this note apart from the other, so the rest of the sentence can
  // be reworded.
  EXPECT_NE(startActionsNote(true).find("queued and start on their own"), std::string_view::npos);
}

// The limit is inclusive: 880 is the first width laid out as a row.
TEST(GuidedCardRules, TheBodyIsARowFrom880) {
  EXPECT_FALSE(guidedCardBodyIsRow(879));
  EXPECT_TRUE(guidedCardBodyIsRow(880));
}

}  // namespace
}  // namespace tessarel::guided_card_rules_test

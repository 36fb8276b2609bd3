// The guided calibration set-up without a window: the prompt draft, the pricing defaults, the steps and what the run
// step shows for each state of the calibration chat, and the run's message against the fake backend.

#include "app/services/providers/calibration_setup.h"

#include "app/services/providers/calibration_providers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/chat/pending_question.h"
#include "shared/src/models/user.h"
#include "shared/src/providers/chat/go_agent_session_state.h"
#include "shared/src/services/chat/chat_domain_adapter.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::calibration_setup_test {
namespace {

using Steps = std::vector<std::string>;

// The parts follow a fixed order whatever the order of the calls: the fixed line, the defaults,
// the chosen instructions, then the custom text. A blank line separates them, and a part without
// content leaves no gap.
TEST(CalibrationPromptDraftTest, TheRunSendsTheFixedLineThenTheChosenParts) {
  // The with... methods can be called on a const draft and return a changed copy, so every case
  // starts from the same untouched draft.
  const CalibrationPromptDraft empty;
  // Custom text is trimmed at its ends, so "  \n " adds nothing and "  Ignore freight.  " loses
  // its spaces. In the last case nullopt removes the sentence "x" set just before, which leaves
  // the fixed line alone.
  const struct {
    const char* what;
    CalibrationPromptDraft draft;
    std::string prompt;
  } cases[] = {
      {"the empty draft", empty, "Extract rates from the staged files."},
      {"blank custom text", empty.withCustomInstructions("  \n "), "Extract rates from the staged files."},
      {"everything",
       empty.withDefaults("My pricing defaults: currency NZD.", true)
           .withSelectedInstructions({"Skip anything without a written price.", "Only extract labour rates."})
           .withCustomInstructions("  Ignore freight.  "),
       "Extract rates from the staged files.\n\nMy pricing defaults: currency NZD.\n\nSkip anything without a "
       "written price.\n\nOnly extract labour rates.\n\nIgnore freight."},
      {"defaults taken out", empty.withDefaults("x", true).withDefaults(std::nullopt, true),
       "Extract rates from the staged files."},
  };
  for (const auto& c : cases) EXPECT_EQ(c.draft.prompt(), c.prompt) << c.what;
  EXPECT_FALSE(empty.reviewed);
  EXPECT_TRUE(empty.withDefaults(std::nullopt, true).reviewed) << "a skip reviews the defaults";
}

TEST(CalibrationPromptDraftTest, PresetsJoinInTheOrderChosen) {
  const std::vector<std::string>& presets = calibrationPresetInstructions();
  // An ASSERT, because the steps below index this list up to 2.
  ASSERT_EQ(presets, (Steps{"Only extract labour rates.", "Use a 15% margin on materials.",
                            "Skip anything without a written price."}));
  // Each call returns the new list, which has to be passed to the next one. The third preset is
  // chosen before the first, and the result keeps that order instead of the order of the presets.
  Steps chosen = toggleCalibrationInstruction({}, presets[2], true);
  chosen = toggleCalibrationInstruction(chosen, presets[0], true);
  EXPECT_EQ(chosen, (Steps{presets[2], presets[0]}));
  // Traced by index, the list goes from 2, 0 to 0 when the third preset is taken out, and to 0, 2
  // when it is put back.
  chosen = toggleCalibrationInstruction(chosen, presets[2], false);
  chosen = toggleCalibrationInstruction(chosen, presets[2], true);
  EXPECT_EQ(chosen, (Steps{presets[0], presets[2]})) << "chosen again goes to the end";
}

TEST(CalibrationPricingDefaultsTest, TheSentenceLeavesOutABlankMarginAndRegion) {
  // Margin and region are trimmed before use, so " 12.5 " reads as 12.5% and " NZ " as NZ. When
  // blank, each is left out together with its label and comma, while currency and units appear in
  // both sentences.
  const struct {
    CalibrationPricingDefaults defaults;
    std::string sentence;
  } cases[] = {
      {{.margin = "", .currency = "NZD", .region = "", .unitSystem = "metric"},
       "My pricing defaults: currency NZD, measurements in metric units. Save these as memory rules so future "
       "assessments use them."},
      {{.margin = " 12.5 ", .currency = "AUD", .region = " NZ ", .unitSystem = "imperial"},
       "My pricing defaults: default margin 12.5%, currency AUD, region NZ, measurements in imperial units. Save "
       "these as memory rules so future assessments use them."},
  };
  for (const auto& c : cases) EXPECT_EQ(calibrationPricingSentence(c.defaults), c.sentence);
}

TEST(CalibrationPricingDefaultsTest, TheCompanyComesBeforeTheUserAndNzdLast) {
  // A company is described by the same User type as a person, so both arguments offer the same
  // currency and country fields.
  User user("user-a", "a@b.nz", "Ann", "Lee");
  User company("company-a", "c@b.nz", "Acme", "");
  // Either pointer may be null. With both null the built-in values remain: a margin of 30, NZD, no
  // region and metric units.
  const CalibrationPricingDefaults none = calibrationPricingDefaultsFor(nullptr, nullptr);
  EXPECT_EQ(none.margin, "30");
  EXPECT_EQ(none.currency, "NZD");
  EXPECT_EQ(none.region, "");
  EXPECT_EQ(none.unitSystem, "metric");
  // A lower-case code is accepted and comes back in upper case.
  user.currency = "nzd";
  user.country = "AU";
  EXPECT_EQ(calibrationPricingDefaultsFor(nullptr, &user).currency, "NZD");
  EXPECT_EQ(calibrationPricingDefaultsFor(nullptr, &user).region, "AU");
  // The company's code is picked before it is checked against the list. XYZ therefore ends as USD
  // and does not fall back to the user's valid nzd.
  company.currency = "XYZ";
  company.country = "NZ";
  EXPECT_EQ(calibrationPricingDefaultsFor(&company, &user).currency, "USD") << "a code outside the list";
  EXPECT_EQ(calibrationPricingDefaultsFor(&company, &user).region, "NZ");
}

TEST(CalibrationStepsTest, IndicatorsOpenUpToTheFurthestStepOrTheNextWhenAllBeforeAreComplete) {
  // True includes the welcome step, which makes five steps with Documents at index 1. Built with
  // false, as in the next test, there are four and Documents is at index 0. The flags passed below
  // hold one entry per step in this order.
  CalibrationSteps steps(true);
  ASSERT_EQ(steps.count(), 5);
  Steps labels;
  for (const CalibrationSteps::Step step : steps.steps()) labels.push_back(calibrationStepLabel(step));
  EXPECT_EQ(labels, (Steps{"Welcome", "Documents", "Defaults", "Instructions", "Run"}));
  EXPECT_EQ(steps.title(), "Let\u2019s teach Tessarel your pricing");
  // Welcome is complete only once passed: at 0 nothing is.
  EXPECT_TRUE(steps.canContinue({false, false, false, true, false}));
  // Continue is allowed on the welcome step although its flag is still false, but opening step 1
  // directly needs that flag to be true.
  EXPECT_FALSE(steps.canOpen(1, {false, false, false, true, false}));
  steps.show(1);
  // The Instructions flag at index 3 is true before anyone has been there. That does not open the
  // step, as the false flag for Documents blocks everything beyond it.
  const std::vector<bool> nothingStaged{true, false, false, true, false};
  EXPECT_FALSE(steps.canContinue(nothingStaged));
  EXPECT_FALSE(steps.canOpen(2, nothingStaged));
  // With Documents complete, the flags at 0 and 1 are both true, so the step after the furthest
  // one can be opened. The furthest is 1 here, so 2 opens and 3 does not.
  const std::vector<bool> staged{true, true, false, true, false};
  EXPECT_TRUE(steps.canContinue(staged));
  EXPECT_TRUE(steps.canOpen(2, staged));
  EXPECT_FALSE(steps.canOpen(3, staged)) << "two past the furthest";
  steps.show(2);
  // Going back moves the current step but not the furthest, so step 2 can still be opened with
  // flags that would have refused it on a first visit.
  steps.show(0);
  EXPECT_TRUE(steps.canOpen(2, nothingStaged)) << "a visited step stays open";
  EXPECT_EQ(steps.furthest(), 2);
  // An index beyond the last step is ignored, neither clamped to the end nor treated as an error.
  steps.show(9);
  EXPECT_EQ(steps.current(), 0) << "out of range";
}

TEST(CalibrationStepsTest, SkippingOnboardingDropsTheWelcomeAndStepsBack) {
  // Taking out the welcome shifts every later index down by one: 4 becomes 3, which is still Run,
  // and 1 becomes 0, which is still Documents. From 0 there is nowhere lower to go, so the user
  // lands on Documents.
  const struct {
    int at;
    int lands;
  } cases[] = {{0, 0}, {1, 0}, {4, 3}};
  for (const auto& c : cases) {
    CalibrationSteps steps(true);
    // Visits every step on the way, as a user would, and does nothing when the case starts at 0.
    for (int i = 1; i <= c.at; ++i) steps.show(i);
    steps.leaveOnboarding();
    EXPECT_EQ(steps.current(), c.lands) << c.at;
    EXPECT_EQ(steps.count(), 4);
    EXPECT_EQ(steps.title(), "Calibrate your pricing");
  }
  CalibrationSteps setup(false);
  setup.show(1);
  // The position shown counts from one while show() counts from zero, so index 1 reads as step 2.
  EXPECT_EQ(setup.position(), "Step 2 of 4");
  EXPECT_EQ(calibrationStepLabel(setup.currentStep()), "Defaults");
  setup.show(3);
  // Every flag is true, so only being on the last step can be what refuses.
  EXPECT_FALSE(setup.canContinue({true, true, true, true})) << "the run step has no Continue";
}

TEST(CalibrationRunTest, TheStatusFollowsTheFirstRuleThatHolds) {
  using Tone = CalibrationRunView::Tone;
  // Starts from a default session and applies just the change given, so each row shows only the
  // fields that matter to it.
  const auto state = [](auto change) {
    GoAgentSessionState made;
    change(made);
    return made;
  };
  // Rows set more than one condition at once to pin down which rule comes first. The offline and
  // error rows also have a report, which must not win, and the streaming row leaves the runtime
  // status at its default to show that streaming alone counts as working.
  const struct {
    const char* what;
    GoAgentSessionState session;
    bool report;
    Tone tone;
    std::string status;
  } cases[] = {
      {"a question while running", state([](GoAgentSessionState& s) {
         s.runtimeStatus = SessionRuntimeStatus::running;
         // The session is also running, so this row shows that a pending question takes precedence
         // over the working status.
         s.pendingQuestion = std::make_shared<PendingQuestion>();
       }),
       false, Tone::question, "Needs your answer"},
      {"running a tool", state([](GoAgentSessionState& s) {
         s.runtimeStatus = SessionRuntimeStatus::running;
         // The spaces around the tool's name must not reach the status, which has exactly one
         // space before the name.
         s.currentTool = " create_user_rates ";
       }),
       false, Tone::working, "Working... create_user_rates"},
      {"streaming", state([](GoAgentSessionState& s) { s.isStreaming = true; }), false, Tone::working, "Working..."},
      {"worker offline", state([](GoAgentSessionState& s) { s.phase = GoAgentSessionPhase::workerOffline; }), true,
       Tone::muted, "Reconnecting..."},
      {"a report", state([](GoAgentSessionState&) {}), true, Tone::success, "Finished - report ready"},
      {"idle", state([](GoAgentSessionState&) {}), false, Tone::muted, "Ready to run"},
      {"an error", state([](GoAgentSessionState& s) { s.error = "Worker lost"; }), true, Tone::error, "Worker lost"},
  };
  for (const auto& c : cases) {
    const CalibrationRunView view = calibrationRunStatus(c.session, c.report);
    EXPECT_EQ(view.status, c.status) << c.what;
    EXPECT_EQ(view.tone, c.tone) << c.what;
  }
}

TEST(CalibrationRunTest, TheButtonAndCaptionCountTheStagedFiles) {
  EXPECT_EQ(calibrationRunLabel(0, false), "Run calibration on 0 files");
  EXPECT_EQ(calibrationRunLabel(1, false), "Run calibration on 1 file");
  EXPECT_EQ(calibrationRunLabel(2, false), "Run calibration on 2 files");
  // While running, the label drops the count altogether. Otherwise only 1 takes the singular, so 0
  // reads "files".
  EXPECT_EQ(calibrationRunLabel(2, true), "Calibration running\u2026");
  // The checks go in order: permission first, then the number of files, then whether a run is
  // going on. Two files are passed here to show that a missing permission is reported even when
  // there is something to run on.
  EXPECT_EQ(calibrationRunCaption(false, 2, false, {}), "Only company owners and admins can run calibration.");
  EXPECT_EQ(calibrationRunCaption(true, 0, false, {}), "Add at least one document in step 1 to run calibration.");
  EXPECT_EQ(calibrationRunCaption(true, 1, true, {}), "The agent is working \u2014 you can follow along in the chat.");
  EXPECT_EQ(calibrationRunCaption(true, 1, true, "search"),
            "The agent is working on search \u2014 you can follow along in the chat.");
  // With permission, a document and no run in progress there is nothing to explain, so the caption
  // is absent, not an empty string.
  EXPECT_EQ(calibrationRunCaption(true, 1, false, {}), std::nullopt);
}

TEST(CalibrationRunTest, TheMetadataHoldsExactlyTheFilesAndThePath) {
  // Comparing the dumped text also catches an extra key. The uids keep the order they were given
  // in, f2 before f1, and no files gives an empty array, not a missing key.
  EXPECT_EQ(calibrationRunMetadata({"f2", "f1"}).dump(),
            R"({"rate_extraction_file_uids":["f2","f1"],"rate_extraction_path":"rate-book"})");
  EXPECT_EQ(calibrationRunMetadata({}).dump(),
            R"({"rate_extraction_file_uids":[],"rate_extraction_path":"rate-book"})");
}

class CalibrationRunSendTest : public test::ProvidersTest {};

// The calibration chat's key and parameters, as the tab's adapter gives them.
class CalibrationAdapter final : public ChatDomainAdapter {
 public:
  [[nodiscard]] std::string sessionKey() const override { return "calibration"; }
  [[nodiscard]] ChatSessionParams sessionParams() const override { return {.assessmentCategory = "rate-extraction"}; }
};

// Opening the session already fails with a 500, so the run ends before any message could be
// accepted.
TEST_F(CalibrationRunSendTest, AFailedSendAnswersTheErrorAndLogsIt) {
  backend_.respond("POST", "/go-api/agent/sessions", 500, R"({"error":"agent down"})");
  // The error comes back as the task's value, so the caller can await the send and show the text
  // without catching anything.
  const std::optional<std::string> error = test::runUntilComplete(sendCalibrationRun(
      providerRef(), std::make_shared<CalibrationAdapter>(), {.fileUids = {"f1"}, .prompt = "Extract."}));
  ASSERT_TRUE(error.has_value());
  const std::vector<std::string> logged = loggedMessages();
  // The logged line must end with the very text that was returned, so the user and the log tell
  // the same story.
  EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [&](const std::string& line) {
    return line == "Calibration message send failed: " + *error;
  })) << *error;
}

TEST_F(CalibrationRunSendTest, OnlyARunWhoseTurnEndsWellEmptiesTheStagedDocuments) {
  // Builds the two states that a turn tells apart, running and idle, with an error if one is
  // given.
  const auto session = [](bool running, std::optional<std::string> error = {}) {
    GoAgentSessionState made;
    made.runtimeStatus = running ? SessionRuntimeStatus::running : SessionRuntimeStatus::idle;
    made.error = std::move(error);
    return made;
  };
  const struct {
    const char* what;
    bool sent;
    std::optional<std::string> error;
    bool emptied;
  } cases[] = {
      {"a sent run ending well", true, std::nullopt, true},
      {"a sent run ending with an error", true, "Worker lost", false},
      {"a session going idle without a run", false, std::nullopt, false},
  };
  // Kept for the whole loop, so all cases work on the same staged list.
  auto watching = watch(calibrationStagedFilesProvider);
  CalibrationStagedFiles& staged = container_.notifier(calibrationStagedFilesProvider);
  for (const auto& c : cases) {
    // After the first case the list is empty and both files are added again. After the error case
    // they are still staged, so this adds nothing and the size stays 2.
    staged.addAll({"f1", "f2"});
    CalibrationExtractionTurn turn;
    if (c.sent) turn.sent();
    // The session may still report idle just after the send. That must not pass for the end of the
    // turn, or the documents would be emptied before the run had begun.
    turn.sessionChanged(session(false), staged);
    EXPECT_EQ(container_.read(calibrationStagedFilesProvider).size(), 2U) << c.what << ": not yet running";
    turn.sessionChanged(session(true), staged);
    // Going from running to idle ends the turn. The files are cleared only if the run was sent and
    // no error came with it, so after a failure the user can run again on the same documents.
    turn.sessionChanged(session(false, c.error), staged);
    EXPECT_EQ(container_.read(calibrationStagedFilesProvider).empty(), c.emptied) << c.what;
    // The turn is over in every case, including the one that ended with an error.
    EXPECT_FALSE(turn.inFlight()) << c.what;
  }
}

}  // namespace
}  // namespace tessarel::calibration_setup_test

/*
 * Fixes the texts and small decisions around the chat composer: delivery labels, hints, send
 * controls, compaction, slash list scrolling, error messages and the goal chip and menu. The
 * functions are called directly with plain values, so a test needs no panel or session. Where
 * several conditions can hold at once, the cases are ordered or paired to show which one wins. The
 * expected texts are compared in full, so a change of wording has to be made here too.
 */
#include "shared/src/widgets/chat/state/chat_composer_rules.h"

#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/src/errors/api_error.h"
#include "shared/src/services/chat/go_agent_rest_service.h"

namespace tessarel::chat_composer_rules_test {
namespace {

TEST(ChatComposerRulesTest, DeliveryChoicesReadAsTheChipShowsThem) {
  EXPECT_EQ(chatDeliveryLabel(ChatDeliveryImmediate{}), "Send now");
  EXPECT_EQ(chatDeliveryLabel(ChatDeliveryAfterCurrentTurn{}), "After current turn");
  EXPECT_EQ(chatDeliveryLabel(ChatDeliveryFileIndex{}), "After every file is indexed");
  EXPECT_EQ(chatDeliveryLabel(ChatDeliveryDelay{{5, AgentTriggerDelayUnit::minutes}}), "In 5 minutes");
  EXPECT_EQ(chatDeliveryLabel(ChatDeliveryDelay{{1, AgentTriggerDelayUnit::hours}}), "In 1 hours");
}

TEST(ChatComposerRulesTest, TheHintFollowsTheFirstRuleThatHolds) {
  using Mode = ChatPanelMode;
  // Each line takes away the condition that decided the line before: first the given text, then
  // the pending question, then the third argument, until the mode alone is left to choose.
  EXPECT_EQ(chatComposerHint("Price the roof", true, true, Mode::document), "Price the roof");
  EXPECT_EQ(chatComposerHint(std::nullopt, true, true, Mode::document), "Please answer the question above...");
  EXPECT_EQ(chatComposerHint(std::nullopt, false, true, Mode::document), "Type the next message...");
  EXPECT_EQ(chatComposerHint(std::nullopt, false, false, Mode::document), "Ask about the documents...");
  EXPECT_EQ(chatComposerHint(std::nullopt, false, false, Mode::primary), "Ask a question...");
  // A pending question goes before the mode; without one, the document mode is what adds files to
  // images.
  EXPECT_EQ(chatAttachTooltip(true, Mode::document), "Answer the question first");
  EXPECT_EQ(chatAttachTooltip(false, Mode::document), "Attach images or files");
  EXPECT_EQ(chatAttachTooltip(false, Mode::primary), "Attach images");
}

TEST(ChatComposerRulesTest, TheSendControlsFollowTheAgentAndTheText) {
  // The arguments are the running agent and the present text. An idle agent keeps the send control
  // even with no text, while a running one offers it only with text; the last member follows the
  // agent in all three cases.
  EXPECT_EQ(chatSendControls(false, false), (ChatSendControls{true, "Send", false}));
  EXPECT_EQ(chatSendControls(true, true), (ChatSendControls{true, "Send after current turn", true}));
  EXPECT_EQ(chatSendControls(true, false), (ChatSendControls{false, "", true}));
  // A count of zero is left out of the label instead of being shown as "(0 active)".
  EXPECT_EQ(chatTriggerButtonLabel(0), "Message triggers");
  EXPECT_EQ(chatTriggerButtonLabel(3), "Message triggers (3 active)");
  EXPECT_EQ(chatTriggerAccessibleLabel(3), "Message triggers, 3 active");
}

TEST(ChatComposerRulesTest, CompactionIsOfferedWhileTheContextIsLargeAndNothingElseRuns) {
  struct Case {
    const char* what;
    bool due, pending, processing, compacting, offered;
  };
  // The second and the last row both have the agent processing. Only the compacting flag tells
  // them apart, so the offer stays during its own request and goes away during an ordinary turn.
  const std::vector<Case> cases = {
      {"large context, idle", true, false, false, false, true},
      {"during its own request", true, false, true, true, true},
      {"small context", false, false, false, false, false},
      {"a question waits", true, true, false, false, false},
      {"the agent runs a turn", true, false, true, false, false},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(chatCompactionOffered(each.due, each.pending, each.processing, each.compacting), each.offered)
        << each.what;
  }
  EXPECT_EQ(chatCompactionLabel(false), "Compact chat");
  EXPECT_EQ(chatCompactionLabel(true), "Compacting chat...");
}

TEST(ChatComposerRulesTest, TheSlashListScrollsItsHighlightedRowIntoItsShareOfTheExtent) {
  // The target is the extent times index / (count - 1): row 2 of 5 gives 120 * 2 / 4 = 60, and the
  // last row reaches the full 120. Index 9 would give 270 and is held to 120. A single row would
  // make the divisor zero, so it has no target, and neither has an extent of zero.
  EXPECT_EQ(slashListScrollTarget(120, 0, 5), 0.0);
  EXPECT_EQ(slashListScrollTarget(120, 2, 5), 60.0);
  EXPECT_EQ(slashListScrollTarget(120, 4, 5), 120.0);
  EXPECT_EQ(slashListScrollTarget(120, 9, 5), 120.0) << "clamped";
  EXPECT_EQ(slashListScrollTarget(0, 2, 5), std::nullopt) << "nothing to scroll";
  EXPECT_EQ(slashListScrollTarget(120, 0, 1), std::nullopt) << "one row";
}

TEST(ChatComposerRulesTest, OnlyAnActiveRunningColleagueSessionMarksTheBar) {
  // Sets just the two fields the rule looks at; the rest of the session keeps its defaults.
  const auto session = [](bool active, SessionRuntimeStatus status) {
    PeerSession peer;
    peer.isActive = active;
    peer.status = status;
    return peer;
  };
  EXPECT_FALSE(anyColleagueRunning({}));
  EXPECT_FALSE(anyColleagueRunning({session(true, SessionRuntimeStatus::idle)}));
  EXPECT_FALSE(anyColleagueRunning({session(false, SessionRuntimeStatus::running)}));
  // The waiting session comes first, so the search has to go on past an entry that does not count.
  EXPECT_TRUE(anyColleagueRunning(
      {session(true, SessionRuntimeStatus::waiting), session(true, SessionRuntimeStatus::running)}));
  // Either a count above zero or a delivery other than immediate is enough to highlight the
  // button.
  EXPECT_FALSE(chatTriggersHighlighted(0, ChatDeliveryImmediate{}));
  EXPECT_TRUE(chatTriggersHighlighted(2, ChatDeliveryImmediate{}));
  EXPECT_TRUE(chatTriggersHighlighted(0, ChatDeliveryAfterCurrentTurn{}));
}

TEST(ChatComposerRulesTest, DeliveryErrorsNameAMovedConditionOrTheirMessage) {
  const std::string moved = "The trigger condition has already been reached or changed.";
  // An exception_ptr can hold any type, so errors of different classes fit in one table. A
  // conflict arrives as the number 409 in one class and as the code "HTTP_409" in another, and
  // both must replace the message "Conflict" with the fuller text; the other rows keep their own
  // message.
  const std::vector<std::pair<std::exception_ptr, std::string>> cases = {
      {std::make_exception_ptr(ApiException("Conflict", 409)), moved},
      {std::make_exception_ptr(ApiException("Bad delay", 400)), "Bad delay"},
      {std::make_exception_ptr(ApiError("Conflict", "HTTP_409")), moved},
      {std::make_exception_ptr(ValidationError("Too long")), "Too long"},
  };
  for (const auto& [error, text] : cases) EXPECT_EQ(chatDeliveryErrorMessage(error), text) << text;
  // For an error of an unrelated type only a non-empty text is required; its wording is left open.
  EXPECT_FALSE(chatDeliveryErrorMessage(std::make_exception_ptr(std::runtime_error("boom"))).empty());
}

TEST(ChatComposerRulesTest, TheGoalChipShowsProgressOnlyWithSteps) {
  // Only the status is set at first, so the title falls back to "Goal" and the status line has no
  // progress part.
  GoAgentGoalSummary goal;
  goal.status = "active";
  EXPECT_EQ(goalChipTitle(goal), "Goal");
  EXPECT_EQ(goalProgressText(goal), std::nullopt);
  EXPECT_EQ(goalMenuStatusLine(goal), "active");
  goal.objective = "Price the roof";
  goal.completed = 2;
  goal.total = 5;
  EXPECT_EQ(goalChipTitle(goal), "Price the roof");
  EXPECT_EQ(goalProgressText(goal), "2/5");
  EXPECT_EQ(goalMenuStatusLine(goal), "active · 2/5");
}

TEST(ChatComposerRulesTest, TheGoalMenuOffersWhatTheStatusAllows) {
  using A = GoalMenuAction;
  // The status is matched exactly: "Active" with a capital gets no Pause. Clear is offered in
  // every row, so a status the menu has no special entry for can still be cleared. The entries are
  // compared in order, with Clear last.
  const std::vector<std::pair<std::string, std::vector<GoalMenuEntry>>> cases = {
      {"active", {{A::pause, "Pause"}, {A::clear, "Clear"}}},
      {"paused", {{A::resume, "Resume"}, {A::clear, "Clear"}}},
      {"complete", {{A::clear, "Clear"}}},
      {"abandoned", {{A::clear, "Clear"}}},
      {"blocked", {{A::clear, "Clear"}}},
      {"Active", {{A::clear, "Clear"}}},
  };
  for (const auto& [status, entries] : cases) {
    GoAgentGoalSummary goal;
    goal.status = status;
    EXPECT_EQ(goalMenuEntries(goal), entries) << status;
  }
  EXPECT_EQ(autoAnswerTooltip(true), "Auto-answer ON: questions answered automatically");
  EXPECT_EQ(autoAnswerTooltip(false), "Auto-answer OFF: questions require manual response");
}

}  // namespace
}  // namespace tessarel::chat_composer_rules_test

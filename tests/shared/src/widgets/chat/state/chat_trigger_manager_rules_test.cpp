#include "shared/src/widgets/chat/state/chat_trigger_manager_rules.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "shared/src/errors/api_error.h"
#include "shared/src/services/chat/go_agent_rest_service.h"

namespace tessarel::chat_trigger_manager_rules_test {
namespace {

constexpr std::int64_t kSecond = 1'000'000;

TEST(ChatTriggerManagerRulesTest, TheEditStartsFromTheTimeLeft) {
  const DateTime now = DateTime::fromMicrosecondsSinceEpoch(1'800'000'000 * kSecond, true);
  auto in = [&now](std::int64_t seconds) {
    return std::optional<DateTime>(
        DateTime::fromMicrosecondsSinceEpoch(now.microsecondsSinceEpoch() + seconds * kSecond, true));
  };
  using U = AgentTriggerDelayUnit;
  struct Case {
    std::optional<DateTime> runAt;
    std::int64_t value;
    U unit;
  };
  const Case cases[] = {
      {in(2 * 3600 + 30), 2, U::hours}, {in(2 * 3600 + 5 * 60), 125, U::minutes},
      {in(-5), 1, U::seconds},          {std::nullopt, 1, U::seconds},
      {in(59), 59, U::seconds},         {in(90), 1, U::minutes},
      {in(3600), 1, U::hours},
  };
  for (const Case& each : cases) {
    const AgentTriggerDelay seeded = seedTriggerEditDelay(each.runAt, now);
    EXPECT_EQ(seeded.value, each.value);
    EXPECT_EQ(seeded.unit, each.unit);
  }
}

TEST(ChatTriggerManagerRulesTest, WhatEachStateOffers) {
  AgentSessionTrigger trigger;
  using S = AgentTriggerState;
  struct Case {
    AgentTriggerState state;
    bool serverOwned;
    ChatTriggerRowOffers offers;
  };
  const Case cases[] = {
      {S::firing, false, {}},
      {S::disabled, false, {}},
      {S::complete, false, {}},
      {S::paused, false, {.edit = true, .resume = true, .cancel = true}},
      {S::active, true, {.pause = true, .cancel = true}},
      {S::active, false, {.edit = true, .pause = true, .cancel = true}},
      {S::error, false, {.edit = true, .cancel = true}},
  };
  for (const Case& each : cases) {
    trigger.state = each.state;
    trigger.message.label = each.serverOwned ? std::optional<std::string>("Nightly check") : std::nullopt;
    EXPECT_EQ(chatTriggerRowOffers(trigger), each.offers) << trigger.state.toString();
  }
}

TEST(ChatTriggerManagerRulesTest, Subtitles) {
  AgentSessionTrigger files;
  files.type = AgentTriggerType::assessmentFileIndexFinished;
  files.filesFinished = 3;
  files.filesTotal = 7;
  const auto never = [](const DateTime&) { return std::string("never"); };
  EXPECT_EQ(chatTriggerRowSubtitle(files, never), "When every file finishes indexing (3/7 done) · active");
  files.filesTotal = 0;
  EXPECT_EQ(chatTriggerRowSubtitle(files, never), "When every file finishes indexing · active");
  AgentSessionTrigger later;
  later.state = AgentTriggerState::paused;
  later.lastError = "  quota  ";
  EXPECT_EQ(chatTriggerRowSubtitle(later, never), "Scheduled · paused · quota");
  later.runAt = DateTime::fromMicrosecondsSinceEpoch(0, true);
  later.lastError = " ";
  EXPECT_EQ(chatTriggerRowSubtitle(later, [](const DateTime&) { return std::string("5/1/24 2:30 PM"); }),
            "Runs 5/1/24 2:30 PM · paused");
}

TEST(ChatTriggerManagerRulesTest, TheManagerOpensOnTheComposersChoiceOrAFifteenMinuteDelay) {
  using U = AgentTriggerDelayUnit;
  struct Case {
    const char* label;
    ChatDeliverySelection selection;
    ChatTriggerChoice choice;
    std::int64_t value;
    U unit;
  };
  const std::vector<Case> cases = {
      {"send now", ChatDeliveryImmediate{}, ChatTriggerChoice::delay, 15, U::minutes},
      {"after the turn", ChatDeliveryAfterCurrentTurn{}, ChatTriggerChoice::afterCurrentTurn, 15, U::minutes},
      {"file index", ChatDeliveryFileIndex{}, ChatTriggerChoice::fileIndex, 15, U::minutes},
      {"two hours", ChatDeliveryDelay{.delay = {.value = 2, .unit = U::hours}}, ChatTriggerChoice::delay, 2, U::hours},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.label);
    EXPECT_EQ(chatTriggerChoiceFor(each.selection), each.choice);
    const AgentTriggerDelay delay = chatTriggerInitialDelay(each.selection);
    EXPECT_EQ(delay.value, each.value);
    EXPECT_EQ(delay.unit, each.unit);
  }
}

TEST(ChatTriggerManagerRulesTest, UseTriggerClosesWithAValidChoiceOrNamesWhatIsWrong) {
  using C = ChatTriggerChoice;
  using U = AgentTriggerDelayUnit;
  struct Case {
    const char* label;
    ChatTriggerChoiceInput input;
    std::variant<ChatDeliverySelection, std::string> result;
  };
  const std::vector<Case> cases = {
      {"running", {.choice = C::afterCurrentTurn, .agentRunning = true}, ChatDeliveryAfterCurrentTurn{}},
      {"idle", {.choice = C::afterCurrentTurn}, std::string("The agent is no longer running.")},
      {"90 seconds as typed",
       {.delayText = "90", .unit = U::seconds},
       ChatDeliveryDelay{.delay = {.value = 90, .unit = U::seconds}}},
      {"empty", {.delayText = "", .unit = U::minutes}, std::string("Enter a positive delay.")},
      {"zero", {.delayText = "0", .unit = U::hours}, std::string("Enter a positive delay.")},
      {"not digits", {.delayText = "1e3"}, std::string("Enter a positive delay.")},
      {"too long", {.delayText = "99999999999999999999"}, std::string("Enter a positive delay.")},
      {"ten digits of hours", {.delayText = "9999999999", .unit = U::hours}, std::string("Enter a positive delay.")},
      {"a century of hours",
       {.delayText = "876600", .unit = U::hours},
       ChatDeliveryDelay{.delay = {.value = 876600, .unit = U::hours}}},
      {"files pending", {.choice = C::fileIndex, .filesPending = true}, ChatDeliveryFileIndex{}},
      {"all indexed", {.choice = C::fileIndex}, std::string("Every file on this assessment has already been indexed.")},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.label);
    EXPECT_EQ(applyChatTriggerChoice(each.input), each.result);
  }
}

TEST(ChatTriggerManagerRulesTest, TheActiveSegmentCountsWhatWaitsAndErrorsKeepTheServersWords) {
  EXPECT_EQ(chatTriggerActiveSegmentLabel(0), "Active");
  EXPECT_EQ(chatTriggerActiveSegmentLabel(3), "Active 3");
  EXPECT_EQ(chatTriggerErrorText(std::make_exception_ptr(ApiException("Trigger is locked", 423))), "Trigger is locked");
  EXPECT_EQ(chatTriggerErrorText(std::make_exception_ptr(ApiError("Quota reached", "HTTP_429"))), "Quota reached");
  EXPECT_FALSE(chatTriggerErrorText(std::make_exception_ptr(std::runtime_error("boom"))).empty());
}

}  // namespace
}  // namespace tessarel::chat_trigger_manager_rules_test

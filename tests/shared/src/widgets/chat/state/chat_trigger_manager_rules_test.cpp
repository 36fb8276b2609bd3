#include "shared/src/widgets/chat/state/chat_trigger_manager_rules.h"

#include <gtest/gtest.h>

namespace tessarel {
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

}  // namespace
}  // namespace tessarel

/*
 * Checks the texts and flags shown on a deferred message: the status line of a trigger, whether it
 * needs a ticking countdown, whether it can be cancelled, and the footer of a queued message.
 * Triggers are built by one helper with run times relative to a fixed now, which is also handed to
 * describeTrigger. The countdown therefore does not depend on the real clock, and rows can sit
 * exactly on a limit.
 */
#include "shared/src/widgets/chat/state/chat_deferred_bubble_rules.h"

#include <gtest/gtest.h>

namespace tessarel::chat_deferred_bubble_rules_test {
namespace {

// Milliseconds since the epoch, the unit describeTrigger takes for its current time.
constexpr std::int64_t kNow = 1'800'000'000'000;

// The offset is added in milliseconds and the sum is multiplied by 1000 for the microsecond
// constructor; a negative offset gives a time in the past.
DateTime at(std::int64_t millisFromNow) {
  return DateTime::fromMicrosecondsSinceEpoch((kNow + millisFromNow) * 1000, true);
}

// The id is the same for every trigger, as no check here depends on it.
AgentSessionTrigger trigger(AgentTriggerType type, AgentTriggerState state, std::optional<DateTime> runAt,
                            std::optional<std::string> lastError = std::nullopt) {
  AgentSessionTrigger t;
  t.id = "t-1";
  t.type = type;
  t.state = state;
  t.runAt = runAt;
  t.lastError = std::move(lastError);
  return t;
}

TEST(ChatDeferredBubbleRulesTest, StatusLines) {
  using T = AgentTriggerType;
  using S = AgentTriggerState;
  struct Case {
    const char* label;
    AgentSessionTrigger trigger;
    bool running;
    const char* line;
  };
  // Remaining time is cut down, never rounded up: 90 s reads as 1 min and 59,999 ms as 59s. The
  // countdown ends at 5 s, where the running flag picks the text. Longer times show two units at
  // most: 2 h 30 min 30 s drops its seconds, and one day plus 59 minutes is "1d" because zero
  // hours are left out. A firing trigger reads "Starting now" whatever its run time or the running
  // flag.
  const Case cases[] = {
      {"due in 90 s", trigger(T::delay, S::active, at(90'000)), false, "Runs in 1 min"},
      {"due in 59 s", trigger(T::delay, S::active, at(59'999)), false, "Runs in 59s"},
      {"due in 6 s", trigger(T::delay, S::active, at(6'000)), false, "Runs in 6s"},
      {"due in 5 s while running", trigger(T::delay, S::active, at(5'000)), true, "After current turn"},
      {"due in 5 s", trigger(T::delay, S::active, at(5'000)), false, "Waiting to start"},
      {"past", trigger(T::delay, S::active, at(-60'000)), false, "Waiting to start"},
      {"no run time", trigger(T::delay, S::active, std::nullopt), false, "Scheduled"},
      {"paused", trigger(T::delay, S::paused, at((2 * 3600 + 30 * 60 + 30) * 1000LL)), false,
       "Runs in 2h 30m · paused"},
      {"whole hours", trigger(T::delay, S::active, at(3 * 3600'000LL)), false, "Runs in 3h"},
      {"days", trigger(T::delay, S::blocked, at((2 * 86400 + 5 * 3600 + 59) * 1000LL)), false,
       "Runs in 2d 5h · blocked"},
      {"one day", trigger(T::delay, S::active, at(86400'000LL + 59 * 60'000)), false, "Runs in 1d"},
      {"indexing failed", trigger(T::assessmentFileIndexFinished, S::error, std::nullopt, " quota "), false,
       "When every file finishes indexing · failed: quota"},
      {"indexing failed blank", trigger(T::assessmentFileIndexFinished, S::error, std::nullopt, "  "), false,
       "When every file finishes indexing · failed"},
      {"firing", trigger(T::assessmentFileIndexFinished, S::firing, std::nullopt), false, "Starting now"},
      {"firing delay", trigger(T::delay, S::firing, at(90'000)), true, "Starting now"},
  };
  for (const Case& c : cases) EXPECT_EQ(describeTrigger(c.trigger, c.running, kNow), c.line) << c.label;
}

TEST(ChatDeferredBubbleRulesTest, OnlyAnActiveDelayWithARunTimeTicks) {
  using T = AgentTriggerType;
  using S = AgentTriggerState;
  // The three checks after this one each change a single thing, the run time, the state or the
  // type, and each change alone stops the ticker.
  EXPECT_TRUE(triggerWantsTicker(trigger(T::delay, S::active, at(90'000))));
  EXPECT_FALSE(triggerWantsTicker(trigger(T::delay, S::active, std::nullopt)));
  EXPECT_FALSE(triggerWantsTicker(trigger(T::delay, S::paused, at(90'000))));
  EXPECT_FALSE(triggerWantsTicker(trigger(T::assessmentFileIndexFinished, S::active, at(90'000))));
}

TEST(ChatDeferredBubbleRulesTest, FiringDisabledAndCompleteTriggersCannotBeCancelled) {
  // No run time is given, so the answer has to come from the state.
  for (AgentTriggerState state :
       {AgentTriggerState::active, AgentTriggerState::paused, AgentTriggerState::blocked, AgentTriggerState::error}) {
    EXPECT_TRUE(triggerIsCancellable(trigger(AgentTriggerType::delay, state, std::nullopt))) << state.toString();
  }
  for (AgentTriggerState state :
       {AgentTriggerState::firing, AgentTriggerState::disabled, AgentTriggerState::complete}) {
    EXPECT_FALSE(triggerIsCancellable(trigger(AgentTriggerType::delay, state, std::nullopt))) << state.toString();
  }
}

TEST(ChatDeferredBubbleRulesTest, QueuedFootersAndTooltips) {
  // These are the same two texts a delay that has come due gets, chosen by the same kind of
  // running flag.
  EXPECT_EQ(queuedMessageFooter(true), "After current turn");
  EXPECT_EQ(queuedMessageFooter(false), "Waiting to start");
  EXPECT_EQ(kCancelDeferredMessageTooltip, "Cancel deferred message");
  EXPECT_EQ(kCancelTriggerTooltip, "Cancel scheduled trigger");
}

}  // namespace
}  // namespace tessarel::chat_deferred_bubble_rules_test

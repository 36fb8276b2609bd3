#include "shared/src/widgets/chat/state/inline_completion_gate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "shared/src/widgets/chat/state/ghost_text_rules.h"
#include "shared/src/widgets/chat/state/typing_rate_tracker.h"

namespace tessarel::inline_completion_gate_test {
namespace {

using std::chrono::milliseconds;
using Reason = InlineCompletionGateReason;

const platform::Clock::TimePoint kStart{std::chrono::hours(1)};

struct GateCase {
  std::string label;
  std::string prefix;
  std::string suffix;
  Reason reason;
};

TEST(InlineCompletionGateTest, TheTextAroundTheCaretDecidesFirst) {
  const std::vector<GateCase> cases = {
      {"one non-blank character", "a", "", Reason::tooShort},
      {"one character among spaces", "  a  ", "", Reason::tooShort},
      {"nothing at all", "", "", Reason::tooShort},
      {"two non-blank characters", "ab", "", Reason::allowed},
      {"the caret before a letter", "hello ", "world", Reason::midWord},
      {"the caret before a digit", "hello ", "2", Reason::midWord},
      {"the caret before a non-ASCII letter", "hello ", "é", Reason::midWord},
      {"the caret inside a word at its end", "hel", "", Reason::allowed},
      {"the caret before a space", "hello", " world", Reason::allowed},
      {"the caret before punctuation", "hello", ".", Reason::allowed},
  };
  const InlineCompletionGate gate;
  for (const GateCase& each : cases) {
    const InlineCompletionGateDecision decision =
        gate.evaluate(std::nullopt, std::nullopt, kStart, each.prefix, each.suffix);
    EXPECT_EQ(decision.reason, each.reason) << each.label;
    EXPECT_EQ(decision.allowed, each.reason == Reason::allowed) << each.label;
  }
}

TEST(InlineCompletionGateTest, ThreeRejectionsWithNoAcceptEverSuppressUntilAnAccept) {
  InlineCompletionGate gate;
  for (int i = 0; i < 3; ++i) gate.recordOutcome(InlineCompletionOutcome::rejected, kStart);
  EXPECT_EQ(gate.evaluate(std::nullopt, std::nullopt, kStart + std::chrono::hours(1), "hello", "").reason,
            Reason::rejectBackoff);
  gate.recordOutcome(InlineCompletionOutcome::accepted, kStart + milliseconds(100));
  EXPECT_EQ(gate.consecutiveRejects(), 0);
  EXPECT_TRUE(gate.evaluate(std::nullopt, std::nullopt, kStart + milliseconds(200), "hello", "").allowed);
}

TEST(InlineCompletionGateTest, RejectionsAfterAnAcceptSuppressForTwentySecondsFromTheAccept) {
  InlineCompletionGate gate;
  gate.recordOutcome(InlineCompletionOutcome::partial, kStart);
  for (int i = 0; i < 3; ++i) gate.recordOutcome(InlineCompletionOutcome::rejected, kStart + milliseconds(1000));
  gate.recordOutcome(InlineCompletionOutcome::shown, kStart + milliseconds(1000));
  EXPECT_EQ(gate.consecutiveRejects(), 3);
  EXPECT_EQ(gate.evaluate(std::nullopt, std::nullopt, kStart + milliseconds(19999), "hello", "").reason,
            Reason::rejectBackoff);
  EXPECT_EQ(gate.evaluate(std::nullopt, std::nullopt, kStart + milliseconds(20000), "hello", "").reason,
            Reason::allowed);
}

TEST(InlineCompletionGateTest, FeaturesCarryTheTypingHistory) {
  InlineCompletionGate gate;
  gate.recordOutcome(InlineCompletionOutcome::rejected, kStart);
  const InlineCompletionGateDecision decision =
      gate.evaluate(kStart + milliseconds(50), 130, kStart + milliseconds(300), "ab\ncd", " x");
  EXPECT_EQ(decision.features.prefixLength, 5);
  EXPECT_EQ(decision.features.lastLineLength, 2);
  EXPECT_EQ(decision.features.msPerChar, 130);
  EXPECT_EQ(decision.features.msSinceLastKeystroke, 250);
  EXPECT_EQ(decision.features.msSinceLastAccept, -1);
  EXPECT_EQ(decision.features.consecutiveRejects, 1);
  EXPECT_EQ(decision.features.previousOutcome, InlineCompletionOutcome::rejected);
}

TEST(InlineCompletionGateTest, TheWaitFollowsThePace) {
  const std::vector<std::pair<std::optional<std::int64_t>, milliseconds>> cases = {
      {std::nullopt, milliseconds(260)}, {50, milliseconds(400)},  {119, milliseconds(400)},
      {120, milliseconds(260)},          {400, milliseconds(260)}, {401, milliseconds(160)},
  };
  for (const auto& [pace, wait] : cases) {
    EXPECT_EQ(InlineCompletionGate::debounceFor(pace), wait) << pace.value_or(-1);
  }
}

TEST(TypingRateTrackerTest, OnlyIntervalsUpToTwoSecondsCountAndTheLastEightAreKept) {
  TypingRateTracker tracker;
  EXPECT_EQ(tracker.msPerChar(), std::nullopt);
  platform::Clock::TimePoint at = kStart;
  tracker.recordKeystroke(at);
  const std::vector<int> gaps = {0, 2001, 100, 100, 100, 100, 100, 100, 100, 100, 300};
  for (int gap : gaps) tracker.recordKeystroke(at += milliseconds(gap));
  EXPECT_EQ(tracker.intervals(), (std::deque<std::int64_t>{100, 100, 100, 100, 100, 100, 100, 300}));
  EXPECT_EQ(tracker.msPerChar(), 125);
  EXPECT_EQ(tracker.lastKeystrokeAt(), at);
}

TEST(TypingRateTrackerTest, TheMeanRoundsHalvesUpAndDropsMicroseconds) {
  TypingRateTracker tracker;
  tracker.recordKeystroke(kStart);
  tracker.recordKeystroke(kStart + milliseconds(100));
  tracker.recordKeystroke(kStart + milliseconds(201) + std::chrono::microseconds(999));
  EXPECT_EQ(tracker.intervals(), (std::deque<std::int64_t>{100, 101}));
  EXPECT_EQ(tracker.msPerChar(), 101);
}

struct AdvanceCase {
  std::string label;
  std::string newPrefix;
  std::string newSuffix;
  GhostAdvance advance;
};

TEST(GhostTextRulesTest, TypingAlongTheGhostShortensItAndAnythingElseDropsIt) {
  const std::vector<AdvanceCase> cases = {
      {"nothing changed", "Hel", "", {"lo world", false}},
      {"typed the next character", "Hell", "", {"o world", false}},
      {"typed the next word", "Hello ", "", {"world", false}},
      {"typed it out", "Hello world", "", {"", true}},
      {"typed something else", "Help", "", {"", true}},
      {"deleted a character", "He", "", {"", true}},
      {"the suffix changed", "Hel", "!", {"", true}},
  };
  for (const AdvanceCase& each : cases) {
    EXPECT_EQ(advanceGhost("lo world", "Hel", "", each.newPrefix, each.newSuffix), each.advance) << each.label;
  }
}

TEST(GhostTextRulesTest, TheNextWordLeavesTheSpaceAfterIt) {
  const std::vector<std::pair<std::string, std::size_t>> cases = {
      {"", 0}, {"abc def", 3}, {"  abc def", 5}, {"abc", 3}, {" \t\n", 3}, {"é x", 2},
  };
  for (const auto& [ghost, length] : cases) EXPECT_EQ(nextWordAcceptLength(ghost), length) << ghost;
}

TEST(GhostTextRulesTest, TheCaretSplitCountsCharacters) {
  EXPECT_EQ(CaretSplit::fromText("héllo", 2), (CaretSplit{"hé", "llo"}));
  EXPECT_EQ(CaretSplit::fromText("abc", 0), (CaretSplit{"", "abc"}));
  EXPECT_EQ(CaretSplit::fromText("abc", 99), (CaretSplit{"abc", ""}));
  std::ostringstream text;
  text << CaretSplit{"ab", "c"};
  EXPECT_EQ(text.str(), "CaretSplit(ab|c)");
}

}  // namespace
}  // namespace tessarel::inline_completion_gate_test

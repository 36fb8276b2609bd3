/*
 * Checks how a page of chat history is turned into what the history view shows: numbered turns, a
 * list of user entries, a page number read from typed text, and the fading highlight of the
 * selected entry. Messages are built in memory and passed straight to the functions. The inputs
 * mix in blank, tool, reasoning and plan messages, so the tests show both what is kept and how
 * skipped messages affect the numbering.
 */
#include "shared/src/widgets/chat/state/chat_history_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tessarel::chat_history_rules_test {
namespace {

// The subtype defaults to empty, which stands for an ordinary message.
AgentMessage said(std::string id, std::string role, std::string content, std::string subtype = "") {
  return {.id = std::move(id), .role = std::move(role), .content = std::move(content), .subtype = std::move(subtype)};
}

TEST(ChatHistoryRulesTest, TurnsGoOnFromThePreviousPageAndLeaveOutReasoningAndPlans) {
  // The first reply has no user message before it, so it opens turn 0. "u1" opens turn 1, which
  // keeps only "a1": the reasoning, the plan, the blank reply and the tool output are left out.
  // "u2" opens turn 2, which has no reply yet.
  const auto turns =
      chatHistoryTurns({said("a0", "assistant", "…and the gutters too."), said("u1", "user", "Price it"),
                        said("r", "assistant", "thinking", "reasoning"),
                        said("p", "assistant", "# Plan", "plan_artifact"), said("a1", "assistant", "Done"),
                        said("blank", "assistant", "  "), said("t", "tool", "out"), said("u2", "user", "Thanks")});
  // The size is asserted because the lines below index into the list.
  ASSERT_EQ(turns.size(), 3U);
  EXPECT_EQ(turns[0].number, 0);
  EXPECT_FALSE(turns[0].userMessage) << "CONTINUED FROM PREVIOUS PAGE";
  EXPECT_EQ(turns[1].number, 1);
  ASSERT_EQ(turns[1].responses.size(), 1U);
  EXPECT_EQ(turns[1].responses[0].id, "a1");
  EXPECT_EQ(turns[2].number, 2);
  EXPECT_TRUE(turns[2].responses.empty());
}

TEST(ChatHistoryRulesTest, CountsNumbersPreviewsAndPages) {
  EXPECT_EQ(chatHistoryCountText(1), "1 message");
  EXPECT_EQ(chatHistoryCountText(0), "0 messages");

  // Two full pages of 20 come before page 3, so its first user entry is #41. The assistant message
  // and the blank user message take no number, which makes "Second" #42.
  AgentMessageHistoryPage page{.page = 3, .pageSize = 20, .totalCount = 45, .totalPages = 3};
  page.messages = {said("a", "assistant", "x"), said("u1", "user", "First"), said("u0", "user", " "),
                   said("u2", "user", "Second")};
  const auto entries = chatHistoryUserEntries(page);
  ASSERT_EQ(entries.size(), 2U);
  EXPECT_EQ(entries[0].label, "#41");
  EXPECT_EQ(entries[1].label, "#42");

  // The result holds either a number or an error text, and std::get throws if it holds the other
  // one. Spaces around the number are accepted, and the last page is within range.
  EXPECT_EQ(std::get<std::int64_t>(chatHistoryPageInput(" 4 ", 11)), 4);
  EXPECT_EQ(std::get<std::int64_t>(chatHistoryPageInput("11", 11)), 11);
  for (const char* bad : {"0", "12", "", "x", "3a", "-1"}) {
    EXPECT_EQ(std::get<std::string>(chatHistoryPageInput(bad, 11)), "Enter a page from 1 to 11") << bad;
  }
  // A message without an id gets one made from its sequence number.
  EXPECT_EQ(chatHistoryBubbleMessage({.content = "x", .sequence = 7}).id, "history_7");
}

TEST(ChatHistoryRulesTest, TheHighlightMovesFromWhereItWasToTheSelectedEntryAlone) {
  using Strengths = std::map<std::string, double>;
  struct Case {
    const char* shows;
    Strengths from;
    std::optional<std::string> selected;
    double eased;
    Strengths expected;
  };
  // Each strength is from * (1 - eased), plus eased for the selected entry. Turning back midway
  // gives "a" 0.4 * 0.5 + 0.5 = 0.7 and "b" 0.6 * 0.5 = 0.3. Entries that reach zero are left out
  // of the map.
  const std::vector<Case> cases = {
      {"a first selection has not begun", {}, "a", 0, {}},
      {"a first selection half in", {}, "a", 0.5, {{"a", 0.5}}},
      {"a first selection at rest", {}, "a", 1, {{"a", 1}}},
      {"moving on, most of the way", {{"a", 1}}, "b", 0.875, {{"a", 0.125}, {"b", 0.875}}},
      {"moving on, landed", {{"a", 1}}, "b", 1, {{"b", 1}}},
      {"turned back midway, from where each stood", {{"a", 0.4}, {"b", 0.6}}, "a", 0.5, {{"a", 0.7}, {"b", 0.3}}},
      {"cleared by paging, half out", {{"a", 1}}, std::nullopt, 0.5, {{"a", 0.5}}},
      {"cleared by paging, gone", {{"a", 1}}, std::nullopt, 1, {}},
      {"the same entry again stays lit", {{"a", 1}}, "a", 0.3, {{"a", 1}}},
  };
  for (const Case& c : cases) {
    const Strengths shown = chatHistoryHighlight(c.from, c.selected, c.eased);
    // The loop below looks only at expected ids, so the size check is what catches an extra entry.
    ASSERT_EQ(shown.size(), c.expected.size()) << c.shows;
    for (const auto& [id, strength] : c.expected) {
      ASSERT_TRUE(shown.contains(id)) << c.shows << ": " << id;
      EXPECT_NEAR(shown.at(id), strength, 1e-12) << c.shows << ": " << id;
    }
  }
}

}  // namespace
}  // namespace tessarel::chat_history_rules_test

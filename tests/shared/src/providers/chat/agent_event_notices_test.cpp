/*
 * Pins the texts, ids and questions that agent events are turned into for the chat. The compaction
 * tests feed counts and token totals to the formatter and the id builder, and the permission tests
 * turn a request into a PendingQuestion and compare its fields. Expected strings are written out
 * in full, so a change of wording, spacing or markdown fails here.
 */
#include "shared/src/providers/chat/agent_event_notices.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tessarel::agent_event_notices_test {
namespace {

TEST(AgentEventNoticesTest, ACompactionNoticeGivesTheCountsAndTheContextWithThousandsSeparators) {
  // The counts appear only when both are above zero: 0 -> 8 and 5 -> 0 drop them but keep the
  // opening sentence. The context sentence depends on the token total alone, so it can follow
  // either form. The totals sit around the grouping limits: 999 has no comma, 1000 has one and
  // 1234567 has two.
  const struct {
    CompactionEventData data;
    const char* text;
  } cases[] = {
      {{.originalCount = 120, .compactedCount = 8, .currentContextTokens = 45210},
       "Conversation compacted - 120 -> 8 messages. Current context: 45,210 tokens."},
      {{.originalCount = 120, .compactedCount = 8}, "Conversation compacted - 120 -> 8 messages."},
      {{.originalCount = 0, .compactedCount = 8, .currentContextTokens = 999},
       "Conversation compacted. Current "
       "context: 999 tokens."},
      {{.originalCount = 5, .compactedCount = 0}, "Conversation compacted."},
      {{.originalCount = 2, .compactedCount = 1, .currentContextTokens = 1234567},
       "Conversation compacted - 2 -> 1 messages. Current context: 1,234,567 tokens."},
      {{.originalCount = 2, .compactedCount = 1, .currentContextTokens = 1000},
       "Conversation compacted - 2 -> 1 messages. Current context: 1,000 tokens."},
  };
  for (const auto& c : cases) EXPECT_EQ(formatCompactionMessage(c.data), c.text);
}

TEST(AgentEventNoticesTest, ACompactionNoticeIsNamedByItsTimeInMicrosecondsAndItsCounts) {
  // 10:00:00 UTC on this day is 1714557600 seconds after the epoch. Times 1,000,000 plus the
  // 123456 microseconds, that gives the 1714557600123456 in the id, followed by the original and
  // the compacted count.
  const DateTime time = DateTime::utc(2024, 5, 1, 10, 0, 0, 123456);
  EXPECT_EQ(compactionNoticeId(time, {.originalCount = 120, .compactedCount = 8}),
            "compaction_notice_1714557600123456_120_8");
}

TEST(AgentEventNoticesTest, APermissionQuestionOffersAlwaysAllowOnlyWithASuggestedRule) {
  const PendingQuestion plain = buildPermissionQuestion({.id = "perm-1", .kind = "web_fetch"});
  EXPECT_EQ(plain.id, "perm-1");
  EXPECT_EQ(plain.header, "Permission request");
  EXPECT_FALSE(plain.multiSelect);
  EXPECT_EQ(plain.source, PendingQuestionSource::permission);
  // The order of the options matters as well as their text, since whole vectors are compared;
  // "Always allow" is appended last when there is a rule.
  EXPECT_EQ(plain.options, (std::vector<std::string>{"Approve", "Deny"}));
  // An ASSERT, because the next lines dereference the optional.
  ASSERT_TRUE(plain.permission);
  EXPECT_EQ(plain.permission->permissionId, "perm-1");
  // A request without a rule carries an empty string here, and that same emptiness keeps the third
  // option away.
  EXPECT_EQ(plain.permission->suggestedRule, "");

  const PendingQuestion ruled = buildPermissionQuestion({.id = "perm-2", .kind = "bash", .suggestedRule = "ls *"});
  EXPECT_EQ(ruled.options, (std::vector<std::string>{"Approve", "Deny", "Always allow"}));
  EXPECT_EQ(ruled.permission->suggestedRule, "ls *");
}

TEST(AgentEventNoticesTest, APermissionQuestionAsksByTheRequestsKind) {
  // Each kind reads its own keys from the data. For a file_write the preview wins over the
  // content, and for a file_edit the diff wins over the preview and is fenced as a diff block.
  // Both take the path from "path" or "file_path". A kind with no wording of its own, such as
  // mcp_tool, is named in a general question.
  const struct {
    const char* kind;
    Json data;
    const char* question;
    // Missing data shows up in two ways: a bash request without a command still has a context,
    // with empty backticks, while the other kinds with nothing to show have no context at all.
    std::optional<std::string> context;
  } cases[] = {
      {"bash", {{"command", "ls -la"}}, "Run shell command?", "**Command:** `ls -la`"},
      {"bash",
       {{"command", "make"}, {"cwd", "/work"}},
       "Run shell command?",
       "**Command:** `make`\n**Directory:** `/work`"},
      {"bash", Json::object(), "Run shell command?", "**Command:** ``"},
      {"file_write", {{"path", "a.txt"}, {"preview", "hello"}, {"content", "full"}}, "Write file at `a.txt`?", "hello"},
      {"file_write", {{"file_path", "b.txt"}, {"content", "full"}}, "Write file at `b.txt`?", "full"},
      {"file_write", Json::object(), "Write file at ``?", std::nullopt},
      {"file_edit",
       {{"path", "c.txt"}, {"diff", "-a\n+b"}, {"preview", "p"}},
       "Edit file at `c.txt`?",
       "```diff\n-a\n+b\n```"},
      {"file_edit", {{"file_path", "d.txt"}, {"preview", "p"}}, "Edit file at `d.txt`?", "p"},
      {"file_edit", {{"path", "e.txt"}}, "Edit file at `e.txt`?", std::nullopt},
      {"web_fetch", {{"url", "https://example.org"}}, "Fetch URL: `https://example.org`?", std::nullopt},
      {"skill_invoke", {{"skill", "report"}, {"args_preview", "--all"}}, "Invoke skill `report`?", "--all"},
      {"skill_invoke", {{"skill", "report"}}, "Invoke skill `report`?", std::nullopt},
      {"mcp_tool", {{"name", "x"}}, "Allow mcp_tool operation?", std::nullopt},
  };
  for (const auto& c : cases) {
    const PendingQuestion question = buildPermissionQuestion({.id = "p", .kind = c.kind, .data = c.data});
    // The kind and the dumped data are printed on failure, since several rows share a kind.
    EXPECT_EQ(question.question, c.question) << c.kind << " " << c.data.dump();
    EXPECT_EQ(question.context, c.context) << c.kind << " " << c.data.dump();
  }
}

}  // namespace
}  // namespace tessarel::agent_event_notices_test

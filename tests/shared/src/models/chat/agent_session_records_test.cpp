// The status rules of task board, to-do and goal records, and the session's tool server, compaction and attachment
// records.

#include <gtest/gtest.h>

#include <string>

#include "shared/src/models/chat/chat_attachment.h"
#include "shared/src/models/chat/go_agent_compaction_records.h"
#include "shared/src/models/chat/go_agent_tool_servers.h"
#include "shared/src/models/chat/go_agent_work_items.h"

namespace tessarel {
namespace {

// What a status word means for a to-do item and for a task line item.
struct StatusCase {
  const char* status;
  bool completed;
  // No row sets this together with completed; either one makes the item terminal.
  bool unsuccessful;
  // Kept apart from the task column because TODAY_ACTIVE and under_review count as in progress for
  // a task only, while in_progress counts for both.
  bool todoInProgress;
  bool taskInProgress;
};

TEST(AgentWorkItemStatusTest, StatusWordsAreComparedTrimmedAndUpperCased) {
  // The near misses matter as much as the matches: "COMPLETE" is not "COMPLETED", and "IN
  // PROGRESS" with a space is not "IN_PROGRESS". Trimming covers line breaks as well as spaces, as
  // "archived\n" shows.
  const StatusCase cases[] = {
      {"SUCCEEDED", true, false, false, false},
      {" completed ", true, false, false, false},
      {"Completed", true, false, false, false},
      {"COMPLETE", false, false, false, false},
      {"FAILED", false, true, false, false},
      {"errored", false, true, false, false},
      {"CANCELLED", false, true, false, false},
      {"Canceled", false, true, false, false},
      {"archived\n", false, true, false, false},
      {"in_progress", false, false, true, true},
      {"TODAY_ACTIVE", false, false, false, true},
      {" under_review", false, false, false, true},
      {"pending", false, false, false, false},
      {"BACKLOG", false, false, false, false},
      {"", false, false, false, false},
      {"IN PROGRESS", false, false, false, false},
  };
  for (const StatusCase& c : cases) {
    // The added quotes make leading and trailing blanks, and the empty status, visible in a
    // failure message.
    SCOPED_TRACE(std::string("\"") + c.status + "\"");
    const GoAgentTodoItem todo{.status = c.status};
    const GoAgentTaskLineItem task{.status = c.status};
    EXPECT_EQ(todo.isCompleted(), c.completed);
    EXPECT_EQ(todo.isUnsuccessful(), c.unsuccessful);
    // Terminal is worked out from the two outcome columns, and non-terminal is its exact opposite.
    // An unknown or empty status therefore counts as still open.
    EXPECT_EQ(todo.isTerminal(), c.completed || c.unsuccessful);
    EXPECT_EQ(todo.isNonTerminal(), !(c.completed || c.unsuccessful));
    EXPECT_EQ(todo.isInProgress(), c.todoInProgress);
    EXPECT_EQ(task.isCompleted(), c.completed);
    EXPECT_EQ(task.isUnsuccessful(), c.unsuccessful);
    EXPECT_EQ(task.isTerminal(), c.completed || c.unsuccessful);
    EXPECT_EQ(task.isNonTerminal(), !(c.completed || c.unsuccessful));
    EXPECT_EQ(task.isInProgress(), c.taskInProgress);
  }
  EXPECT_EQ(normalizedGoAgentTaskStatus(" in_progress\t"), "IN_PROGRESS");
  // The two records start from different words, "pending" and "BACKLOG", and neither counts as
  // finished or in progress.
  EXPECT_TRUE(GoAgentTodoItem{}.isNonTerminal()) << "the default \"pending\"";
  EXPECT_FALSE(GoAgentTaskLineItem{}.isInProgress()) << "the default \"BACKLOG\"";
}

TEST(AgentWorkItemStatusTest, ABlankNameShowsTheDescriptionAndAnotherNameStaysUntrimmed) {
  const struct {
    const char* name;
    // Blanks matter only in deciding whether there is a name: " A " is shown with its spaces,
    // while "   " gives way to the description.
    const char* shown;
  } cases[] = {{" A ", " A "}, {"   ", "Fix the roof"}, {"", "Fix the roof"}, {"Gutters", "Gutters"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GoAgentTaskLineItem({.name = c.name, .description = "Fix the roof"}).displayName(), c.shown);
  }
}

TEST(AgentWorkItemStatusTest, TheGoalsTestsCompareTheStatusExactly) {
  const struct {
    const char* status;
    // The states exclude each other, so one number is enough for five checks; -1 expects all five
    // to be false. Goal words are neither trimmed nor upper-cased, unlike those of to-do and task
    // items, so "Active" and " active" match nothing.
    int which;  // 0 active, 1 paused, 2 complete, 3 abandoned, 4 blocked, -1 none
  } cases[] = {{"active", 0},  {"paused", 1},   {"complete", 2},   {"abandoned", 3}, {"blocked", 4},
               {"Active", -1}, {" active", -1}, {"completed", -1}, {"", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    const GoAgentGoalSummary goal{.status = c.status};
    EXPECT_EQ(goal.isActive(), c.which == 0);
    EXPECT_EQ(goal.isPaused(), c.which == 1);
    EXPECT_EQ(goal.isComplete(), c.which == 2);
    EXPECT_EQ(goal.isAbandoned(), c.which == 3);
    EXPECT_EQ(goal.isBlocked(), c.which == 4);
  }
}

TEST(AgentToolServersTest, AnMcpServersErrorIsClearedReplacedOrKept) {
  // Starts with an error set, so that each copy below shows whether "boom" was kept, replaced or
  // removed.
  const GoAgentMcpServer failed{.serverId = "fs", .status = "failed", .toolCount = 0, .error = "boom"};
  // Leaving the error out keeps the old one, so passing no value cannot mean removal; that is what
  // the last argument is for. When it is true it wins even over an error given in the same call:
  // "new" with the flag set still ends without an error.
  const struct {
    const char* label;
    GoAgentMcpServer copy;
    GoAgentMcpServer expected;
  } cases[] = {
      {"clear flag",
       failed.copyWith("ready", 4, std::nullopt, true),
       {.serverId = "fs", .status = "ready", .toolCount = 4, .error = std::nullopt}},
      {"clear flag beats a new error",
       failed.copyWith("ready", 4, "new", true),
       {.serverId = "fs", .status = "ready", .toolCount = 4, .error = std::nullopt}},
      {"new error",
       failed.copyWith("failed", 0, "again"),
       {.serverId = "fs", .status = "failed", .toolCount = 0, .error = "again"}},
      {"no error given",
       failed.copyWith("connecting", 2),
       {.serverId = "fs", .status = "connecting", .toolCount = 2, .error = "boom"}},
      {"nothing given", failed.copyWith(), failed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Comparing whole records also proves that the server id came through the copy unchanged.
    EXPECT_EQ(c.copy, c.expected);
  }
}

TEST(AgentToolServersTest, AnLspServerKeepsItsIdAndTakesTheNewStatus) {
  const GoAgentLspServer installing{.serverId = "py", .status = "installing"};
  // The parentheses around the expected record are needed, because the macro would otherwise split
  // its arguments at the comma inside the braces.
  EXPECT_EQ(installing.copyWith("ready"), (GoAgentLspServer{.serverId = "py", .status = "ready"}));
  EXPECT_EQ(installing.copyWith(), installing);
}

TEST(AgentSessionRecordsTest, CompactionAndDraftRecordsHoldTheirValues) {
  EXPECT_FALSE(GoAgentCompactionMetrics{}.compactionSuggested);
  const GoAgentCompactionResult result{.success = true, .message = "Compacted 12 messages"};
  // The values are given by position here, so this relies on success being declared before
  // message.
  EXPECT_EQ(result, (GoAgentCompactionResult{true, "Compacted 12 messages"}));
  const ChatMessageDraft draft{.attachmentUids = {"i1", "f2"}};
  EXPECT_EQ(draft.attachmentUids.size(), 2U);
}

TEST(AgentSessionRecordsTest, AnAttachmentAlwaysWritesItsThreeKeys) {
  // Empty texts and false are written too, so a reader can count on finding all three keys, in
  // this order.
  EXPECT_EQ(ChatAttachment{}.toJson().dump(), R"({"uid":"","name":"","isImage":false})");
  EXPECT_EQ((ChatAttachment{.uid = "i1", .name = "roof.jpg", .isImage = true}).toJson().dump(),
            R"({"uid":"i1","name":"roof.jpg","isImage":true})");
}

}  // namespace
}  // namespace tessarel

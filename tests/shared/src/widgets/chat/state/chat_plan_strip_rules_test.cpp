/*
 * Checks how a strip above a chat summarises a plan, a goal, a task board, to-dos and tool
 * servers. One inputs struct feeds every view: the emptiness test, the collapsed line, the
 * expanded header, the grouped rows and the server rows. A task list that is set replaces the
 * to-dos in all of them, even when it has no items, so the tests keep "unset" and "empty" apart.
 * The small builders at the top keep the tables short.
 */
#include "shared/src/widgets/chat/state/chat_plan_strip_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tessarel::chat_plan_strip_rules_test {
namespace {

// The defaults give an unstarted task with a blank name, which the sorting and blank-text cases
// rely on.
GoAgentTaskLineItem task(std::string id, std::optional<std::int64_t> orderKey, std::string status = "BACKLOG",
                         std::string name = "") {
  return {.id = std::move(id), .name = std::move(name), .status = std::move(status), .orderKey = orderKey};
}

GoAgentTodoItem todo(std::string content, std::string status) {
  return {.content = std::move(content), .status = std::move(status)};
}

std::vector<std::string> ids(const std::vector<GoAgentTaskLineItem>& items) {
  std::vector<std::string> out;
  for (const auto& item : items) out.push_back(item.id);
  return out;
}

TEST(ChatPlanStripRulesTest, TaskItemsSortByKeyThenTheUnkeyedInTheirOrder) {
  // Keys 2, none, 1, none: the keyed items come out as c (1) and a (2), then b and d follow in
  // input order.
  const std::vector<GoAgentTaskLineItem> items = {task("a", 2), task("b", std::nullopt), task("c", 1),
                                                  task("d", std::nullopt)};
  EXPECT_EQ(ids(sortedTaskLineItems(items)), (std::vector<std::string>{"c", "a", "b", "d"}));
  // Sorting works on a copy, so the caller's list keeps its order.
  EXPECT_EQ(ids(items), (std::vector<std::string>{"a", "b", "c", "d"}));
  // Equal keys keep their input order, which needs a stable sort.
  EXPECT_EQ(ids(sortedTaskLineItems({task("x", 1), task("y", 1)})), (std::vector<std::string>{"x", "y"}));
}

TEST(ChatPlanStripRulesTest, AnEmptyBoardHidesTheToDos) {
  ChatPlanStripInputs inputs{.todos = {todo("Measure", "pending")}};
  EXPECT_FALSE(chatPlanStripIsEmpty(inputs));
  // This sets the field to a list with no items, which is not the same as leaving it unset. The
  // pending to-do is still in the inputs, but the board now hides it from the strip, its groups
  // and its progress.
  inputs.taskLineItems = SharedList<GoAgentTaskLineItem>();
  EXPECT_TRUE(chatPlanStripIsEmpty(inputs));
  EXPECT_TRUE(chatPlanStripGroups(inputs).empty());
  EXPECT_EQ(chatPlanStripCollapsed(inputs).progress, std::nullopt);
  EXPECT_TRUE(chatPlanStripIsEmpty({}));

  // Starts from blank inputs, applies a single change and tells whether that alone makes the strip
  // show.
  const auto some = [](auto change) {
    ChatPlanStripInputs each;
    change(each);
    return !chatPlanStripIsEmpty(each);
  };
  // A default-constructed plan is enough: its presence counts, not its text.
  EXPECT_TRUE(some([](auto& in) { in.plan = std::make_shared<GoAgentPlanSummary>(); }));
  EXPECT_TRUE(some([](auto& in) { in.goal = std::make_shared<GoAgentGoalSummary>(); }));
  EXPECT_TRUE(some([](auto& in) { in.mcpServers = {GoAgentMcpServer{.serverId = "m"}}; }));
  EXPECT_TRUE(some([](auto& in) { in.lspServers = {GoAgentLspServer{.serverId = "l"}}; }));
  EXPECT_TRUE(some([](auto& in) { in.taskLineItems = SharedList<GoAgentTaskLineItem>({task("t", 1)}); }));
}

TEST(ChatPlanStripRulesTest, TheCollapsedLine) {
  // Statuses are trimmed and compared without regard to case, so " completed " and "Succeeded"
  // both count as done: 2 of 5. The failed item adds to the total but not to the done count. The
  // first pending item, "c", is the current one.
  const SharedList<GoAgentTodoItem> todos = {todo("a", " completed "), todo("b", "Succeeded"), todo("c", "pending"),
                                             todo("d", "pending"), todo("e", "failed")};
  struct Case {
    const char* label;
    ChatPlanStripInputs inputs;
    ChatPlanStripCollapsed line;
  };
  // A plan's name beats the goal for the title, while progress comes from the goal when its total
  // is above zero (1/4) and otherwise from the items (2/5). The server summary appears while some
  // server is not ready, and here the match is exact: "Ready" does not count, giving 1/2. The last
  // row expects an empty string, not an absent value: task t2 is current but has no name.
  const Case cases[] = {
      {"to-dos", {.todos = todos}, {.title = "To-dos", .progress = "2/5", .currentItem = "c"}},
      {"a goal without steps",
       {.todos = todos,
        .goal = std::make_shared<GoAgentGoalSummary>(GoAgentGoalSummary{.objective = "Price it", .total = 0})},
       {.title = "Goal: Price it", .progress = "2/5", .currentItem = "c"}},
      {"the goal's steps win",
       {.todos = todos,
        .plan = std::make_shared<GoAgentPlanSummary>(GoAgentPlanSummary{.name = "Survey"}),
        .goal = std::make_shared<GoAgentGoalSummary>(GoAgentGoalSummary{.completed = 1, .total = 4})},
       {.title = "Plan: Survey", .progress = "1/4", .currentItem = "c"}},
      {"servers still connecting",
       {.mcpServers = {GoAgentMcpServer{.serverId = "a", .status = "ready"},
                       GoAgentMcpServer{.serverId = "b", .status = "Ready"}}},
       {.title = "To-dos", .mcpSummary = "MCP 1/2"}},
      {"all ready", {.mcpServers = {GoAgentMcpServer{.serverId = "a", .status = "ready"}}}, {.title = "To-dos"}},
      {"a blank task is current with no text",
       {.todos = todos,
        .taskLineItems = SharedList<GoAgentTaskLineItem>({task("t1", 1, "COMPLETED", "Done"), task("t2", 2)})},
       {.title = "To-dos", .progress = "1/2", .currentItem = ""}},
  };
  for (const Case& each : cases) EXPECT_EQ(chatPlanStripCollapsed(each.inputs), each.line) << each.label;
}

TEST(ChatPlanStripRulesTest, TheExpandedHeader) {
  // Unlike the collapsed line, the header shows the plan's name without a "Plan: " prefix and
  // carries its status separately.
  ChatPlanStripInputs inputs{.todos = {todo("a", "completed"), todo("b", "pending")}};
  EXPECT_EQ(chatPlanStripHeader(inputs), (ChatPlanStripHeader{.title = "To-dos", .progress = "1/2"}));
  inputs.plan = std::make_shared<GoAgentPlanSummary>(GoAgentPlanSummary{.name = "Survey", .status = "draft"});
  EXPECT_EQ(chatPlanStripHeader(inputs),
            (ChatPlanStripHeader{.title = "Survey", .planStatus = "draft", .progress = "1/2"}));
  // A plan with no name falls back to "Plan", here and in the dialog title. Having markdown is
  // what makes the header open the plan.
  inputs.plan = std::make_shared<GoAgentPlanSummary>(GoAgentPlanSummary{.markdown = "# Steps"});
  EXPECT_EQ(chatPlanStripHeader(inputs), (ChatPlanStripHeader{.title = "Plan", .opensPlan = true, .progress = "1/2"}));
  EXPECT_EQ(chatPlanDialogTitle(*inputs.plan), "Plan");
}

TEST(ChatPlanStripRulesTest, TheGoalRowTakesItsStatusColour) {
  struct Case {
    const char* status;
    ChatPlanStripTone tone;
  };
  // Goal statuses are matched exactly, unlike item statuses: "Blocked" with a capital falls
  // through to the primary tone, just as "active" does.
  for (const Case& each : {Case{"blocked", ChatPlanStripTone::error}, Case{"complete", ChatPlanStripTone::success},
                           Case{"paused", ChatPlanStripTone::muted}, Case{"abandoned", ChatPlanStripTone::muted},
                           Case{"active", ChatPlanStripTone::primary}, Case{"Blocked", ChatPlanStripTone::primary}}) {
    EXPECT_EQ(chatPlanStripGoalRow({.status = each.status}).tone, each.tone) << each.status;
  }
  const ChatPlanStripGoalRow row =
      chatPlanStripGoalRow({.objective = "Price", .status = "blocked", .completed = 1, .total = 3, .blocker = "rates"});
  EXPECT_EQ(row.blocker, "blocked: rates");
  EXPECT_EQ(row.progress, "1/3");
  // An empty blocker and a zero total both give an absent value, so the row has no bare "blocked:
  // " and no "0/0".
  EXPECT_EQ(chatPlanStripGoalRow({.blocker = ""}).blocker, std::nullopt);
  EXPECT_EQ(chatPlanStripGoalRow({.total = 0}).progress, std::nullopt);
}

TEST(ChatPlanStripRulesTest, GroupsByOutcomeWithMarksAndAgents) {
  // Both name and description are whitespace, which leaves the id as the text to show.
  GoAgentTaskLineItem blank = task("t-9", 3, "IN_PROGRESS", "  ");
  blank.description = " ";
  GoAgentTaskLineItem assigned = task("t-1", 1, "TODAY_ACTIVE", "Quote");
  assigned.assignedAgent = "estimator";
  // The tasks are listed out of order on purpose. By key they run t-1, t-2, t-9, t-3, t-4, t-5,
  // which splits into active t-1, t-9, t-5, completed t-2, t-4 and unsuccessful t-3. The to-do
  // must not turn up in any group, because a board is set.
  const ChatPlanStripInputs inputs{
      .todos = {todo("ignored", "pending")},
      .taskLineItems = SharedList<GoAgentTaskLineItem>(
          {blank, assigned, task("t-2", 2, "SUCCEEDED", "Measured"), task("t-3", 4, "archived", "Old"),
           task("t-4", 5, "COMPLETED", "Rated"), task("t-5", 6, "BACKLOG", "Later")})};
  const ChatPlanStripGroups groups = chatPlanStripGroups(inputs);
  ASSERT_EQ(groups.active.size(), 3U);
  // TODAY_ACTIVE gets the same in-progress mark as work under way, and the agent's name gains an
  // @.
  EXPECT_EQ(groups.active[0], (ChatPlanStripItemRow{.text = "Quote",
                                                    .agent = "@estimator",
                                                    .mark = ChatPlanStripMark::inProgress,
                                                    .markTone = ChatPlanStripTone::primary}));
  EXPECT_EQ(groups.active[1].text, "t-9") << "a blank task shows its id";
  EXPECT_EQ(groups.active[2].mark, ChatPlanStripMark::pending);
  ASSERT_EQ(groups.completed.size(), 2U);
  EXPECT_EQ(
      groups.completed[0],
      (ChatPlanStripItemRow{
          .text = "Measured", .mark = ChatPlanStripMark::done, .markTone = ChatPlanStripTone::success, .muted = true}));
  ASSERT_EQ(groups.unsuccessful.size(), 1U);
  // An archived task counts as unsuccessful and is struck through as well as muted; the completed
  // row above is muted but not struck.
  EXPECT_TRUE(groups.unsuccessful[0].struck);
  EXPECT_TRUE(groups.unsuccessful[0].muted);
  EXPECT_EQ(chatPlanStripGroupTitle("Completed", 3), "Completed (3)");

  // With no board set, to-dos fill the same groups.
  const ChatPlanStripGroups todos = chatPlanStripGroups({.todos = {todo("Measure", "in_progress")}});
  ASSERT_EQ(todos.active.size(), 1U);
  EXPECT_EQ(todos.active[0].mark, ChatPlanStripMark::inProgress);
}

TEST(ChatPlanStripRulesTest, ServerRows) {
  const ChatPlanStripInputs inputs{
      .mcpServers = {GoAgentMcpServer{.serverId = "rates", .status = "ready", .toolCount = 4},
                     GoAgentMcpServer{.serverId = "empty", .status = "ready"},
                     GoAgentMcpServer{.serverId = "maps", .status = "failed", .error = "timeout"},
                     GoAgentMcpServer{.serverId = "quiet", .status = "failed"},
                     GoAgentMcpServer{.serverId = "slow", .status = "connecting"}},
      .lspServers = {GoAgentLspServer{.serverId = "md", .status = "ready"},
                     GoAgentLspServer{.serverId = "py", .status = "installing"}}};
  using Row = ChatPlanStripServerRow;
  using M = ChatPlanStripMark;
  using T = ChatPlanStripTone;
  // Each row is built by position: mark, mark tone, label, detail, detail tone, so reordering the
  // struct's fields would break this table. A ready MCP server shows its tool count and a failed
  // one its error; without either, the detail is absent and its tone falls back to muted. A ready
  // LSP server shows the word "ready" instead of a count.
  EXPECT_EQ(chatPlanStripServerRows(inputs), (std::vector<Row>{
                                                 {M::done, T::success, "MCP: rates", "4", T::success},
                                                 {M::done, T::success, "MCP: empty", std::nullopt, T::muted},
                                                 {M::failure, T::error, "MCP: maps", "timeout", T::error},
                                                 {M::failure, T::error, "MCP: quiet", std::nullopt, T::muted},
                                                 {M::pending, T::muted, "MCP: slow", std::nullopt, T::muted},
                                                 {M::done, T::success, "LSP: md", "ready", T::success},
                                                 {M::pending, T::muted, "LSP: py", std::nullopt, T::muted},
                                             }));
}

}  // namespace
}  // namespace tessarel::chat_plan_strip_rules_test

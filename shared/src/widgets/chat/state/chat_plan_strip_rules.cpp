/*
 * Derives the plan strip's texts, marks and tones from one snapshot of a session's work items,
 * plan, goal and servers. The snapshot is cut from the session state and served per session key by
 * the provider at the end; the collapsed line, the header, the groups and the server rows are each
 * computed from it alone. Whether a board is present is decided in a few small helpers, so counts,
 * current item and groups agree on which list applies.
 */
#include "shared/src/widgets/chat/state/chat_plan_strip_rules.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

std::string countText(std::int64_t done, std::int64_t total) {
  return std::to_string(done) + "/" + std::to_string(total);
}

// The board's items in display order, or none outside board mode.
std::vector<GoAgentTaskLineItem> boardItems(const ChatPlanStripInputs& inputs) {
  if (!inputs.taskLineItems) return {};
  return sortedTaskLineItems(inputs.taskLineItems->items());
}

// The to-dos that count: none in board mode.
const std::vector<GoAgentTodoItem>& countedTodos(const ChatPlanStripInputs& inputs) {
  // Static because a reference to it is returned; a local list would be gone by the time the
  // caller reads it.
  static const std::vector<GoAgentTodoItem> none;
  return inputs.taskLineItems ? none : inputs.todos.items();
}

struct ItemCounts {
  std::int64_t completed = 0;
  std::int64_t total = 0;
};

// Only completed items raise the first number, while each item raises the second: two completed,
// one failed and two open items give 2/5.
ItemCounts itemCounts(const ChatPlanStripInputs& inputs) {
  ItemCounts counts;
  // Generic because board items and to-dos are different types that share isCompleted().
  auto add = [&counts](const auto& items) {
    for (const auto& item : items) {
      ++counts.total;
      if (item.isCompleted()) ++counts.completed;
    }
  };
  if (inputs.taskLineItems) {
    add(inputs.taskLineItems->items());
  } else {
    add(inputs.todos.items());
  }
  return counts;
}

std::string taskRowText(const GoAgentTaskLineItem& item) {
  const std::string& name = item.displayName();
  // A name of nothing but white space also falls back to the id, so that the row does not look
  // empty.
  return trimText(name).empty() ? item.id : name;
}

// Serves both item types, which offer the same state tests. An item that matches no branch keeps
// the row's defaults, a pending mark in the muted tone. A failed item changes its mark but not
// that tone, and is struck through instead.
template <class Item>
ChatPlanStripItemRow itemRow(const Item& item, std::string text, std::optional<std::string> agent) {
  ChatPlanStripItemRow row{.text = std::move(text), .agent = std::move(agent)};
  if (item.isCompleted()) {
    row.mark = ChatPlanStripMark::done;
    row.markTone = ChatPlanStripTone::success;
  } else if (item.isUnsuccessful()) {
    row.mark = ChatPlanStripMark::failure;
    row.struck = true;
  } else if (item.isInProgress()) {
    row.mark = ChatPlanStripMark::inProgress;
    row.markTone = ChatPlanStripTone::primary;
  }
  row.muted = item.isTerminal();
  return row;
}

// Tests completed before unsuccessful, in the same order as itemRow, so that a row's mark and its
// group cannot disagree.
void place(ChatPlanStripGroups& groups, bool completed, bool unsuccessful, ChatPlanStripItemRow row) {
  if (completed) {
    groups.completed.push_back(std::move(row));
  } else if (unsuccessful) {
    groups.unsuccessful.push_back(std::move(row));
  } else {
    groups.active.push_back(std::move(row));
  }
}

}  // namespace

ChatPlanStripInputs chatPlanStripInputsOf(const GoAgentSessionState& state) {
  // Plan and goal are shared pointers, so comparing two inputs compares addresses: a new plan
  // object counts as a change even if its text is the same.
  return {.todos = state.todos,
          .taskLineItems = state.taskLineItems,
          .plan = state.plan,
          .goal = state.goal,
          .mcpServers = state.mcpServers,
          .lspServers = state.lspServers};
}

std::vector<GoAgentTaskLineItem> sortedTaskLineItems(const std::vector<GoAgentTaskLineItem>& items) {
  std::vector<GoAgentTaskLineItem> sorted = items;
  std::stable_sort(sorted.begin(), sorted.end(), [](const GoAgentTaskLineItem& a, const GoAgentTaskLineItem& b) {
    // Two items without a key compare as equal, which the sort needs for a consistent order. Keys
    // 2, none, 1 come out as 1, 2, none.
    if (!a.orderKey || !b.orderKey) return a.orderKey.has_value() && !b.orderKey.has_value();
    return *a.orderKey < *b.orderKey;
  });
  return sorted;
}

bool chatPlanStripIsEmpty(const ChatPlanStripInputs& inputs) {
  // A present but empty board still hides the to-dos: with such a board, five to-dos and nothing
  // else, the strip is empty.
  const bool noBoard = !inputs.taskLineItems || inputs.taskLineItems->empty();
  return noBoard && countedTodos(inputs).empty() && !inputs.plan && !inputs.goal && inputs.mcpServers.empty() &&
         inputs.lspServers.empty();
}

ChatPlanStripCollapsed chatPlanStripCollapsed(const ChatPlanStripInputs& inputs) {
  ChatPlanStripCollapsed line;
  // The goal outranks the plan, but only with an objective; an empty one falls through to the
  // plan's name, then to the fixed title.
  if (inputs.goal && !inputs.goal->objective.empty()) {
    line.title = "Goal: " + inputs.goal->objective;
  } else if (inputs.plan && !inputs.plan->name.empty()) {
    line.title = "Plan: " + inputs.plan->name;
  } else {
    line.title = "To-dos";
  }
  const ItemCounts counts = itemCounts(inputs);
  // Chosen apart from the title: a goal without an objective but with 1 of 4 done puts 1/4 beside
  // the plan's name. A goal with a total of zero leaves the progress to the items.
  if (inputs.goal && inputs.goal->total > 0) {
    line.progress = countText(inputs.goal->completed, inputs.goal->total);
  } else if (counts.total > 0) {
    line.progress = countText(counts.completed, counts.total);
  }
  if (!inputs.mcpServers.empty()) {
    const auto ready = std::count_if(inputs.mcpServers.begin(), inputs.mcpServers.end(),
                                     [](const GoAgentMcpServer& server) { return server.status == "ready"; });
    // Made signed to match the result of count_if in the comparison below.
    const auto all = static_cast<std::int64_t>(inputs.mcpServers.size());
    if (ready < all) line.mcpSummary = "MCP " + countText(ready, all);
  }
  for (const GoAgentTaskLineItem& item : boardItems(inputs)) {
    if (item.isNonTerminal()) {
      line.currentItem = item.displayName();
      return line;
    }
  }
  // Empty in board mode, so a board whose items are all finished leaves the current item unset
  // instead of showing a to-do.
  for (const GoAgentTodoItem& item : countedTodos(inputs)) {
    if (item.isNonTerminal()) {
      line.currentItem = item.content;
      break;
    }
  }
  return line;
}

ChatPlanStripHeader chatPlanStripHeader(const ChatPlanStripInputs& inputs) {
  ChatPlanStripHeader header;
  const GoAgentPlanSummary* plan = inputs.plan.get();
  // Only a plan with text can be opened. If it has no name its title is "Plan", whereas a plan
  // with neither text nor name gets "To-dos".
  if (plan && !plan->markdown.empty()) {
    header.title = chatPlanDialogTitle(*plan);
    header.opensPlan = true;
  } else if (plan && !plan->name.empty()) {
    header.title = plan->name;
  } else {
    header.title = "To-dos";
  }
  if (plan && !plan->status.empty()) header.planStatus = plan->status;
  const ItemCounts counts = itemCounts(inputs);
  if (counts.total > 0) header.progress = countText(counts.completed, counts.total);
  return header;
}

ChatPlanStripGoalRow chatPlanStripGoalRow(const GoAgentGoalSummary& goal) {
  ChatPlanStripGoalRow row{.objective = goal.objective, .status = goal.status};
  // The first match wins, so blocked goes before complete; a goal in none of these states keeps
  // the primary tone.
  if (goal.isBlocked()) {
    row.tone = ChatPlanStripTone::error;
  } else if (goal.isComplete()) {
    row.tone = ChatPlanStripTone::success;
  } else if (goal.isPaused() || goal.isAbandoned()) {
    row.tone = ChatPlanStripTone::muted;
  }
  if (goal.total > 0) row.progress = countText(goal.completed, goal.total);
  // Depends on the blocker text alone, not on isBlocked().
  if (goal.blocker && !goal.blocker->empty()) row.blocker = "blocked: " + *goal.blocker;
  return row;
}

ChatPlanStripGroups chatPlanStripGroups(const ChatPlanStripInputs& inputs) {
  ChatPlanStripGroups groups;
  const std::vector<GoAgentTaskLineItem> board = boardItems(inputs);
  if (!board.empty()) {
    for (const GoAgentTaskLineItem& item : board) {
      std::optional<std::string> agent;
      if (!item.assignedAgent.empty()) agent = "@" + item.assignedAgent;
      place(groups, item.isCompleted(), item.isUnsuccessful(), itemRow(item, taskRowText(item), std::move(agent)));
    }
    return groups;
  }
  // Also reached with an empty board, where countedTodos gives nothing and all three groups stay
  // empty.
  for (const GoAgentTodoItem& item : countedTodos(inputs)) {
    place(groups, item.isCompleted(), item.isUnsuccessful(), itemRow(item, item.content, std::nullopt));
  }
  return groups;
}

std::string chatPlanStripGroupTitle(const std::string& title, std::size_t count) {
  return title + " (" + std::to_string(count) + ")";
}

std::vector<ChatPlanStripServerRow> chatPlanStripServerRows(const ChatPlanStripInputs& inputs) {
  std::vector<ChatPlanStripServerRow> rows;
  for (const GoAgentMcpServer& server : inputs.mcpServers) {
    ChatPlanStripServerRow row{.label = "MCP: " + server.serverId};
    // A status other than "ready" or "failed" keeps the default pending mark and has no trail.
    if (server.status == "ready") {
      row.mark = ChatPlanStripMark::done;
      row.markTone = ChatPlanStripTone::success;
      // A ready server with no tools shows just its mark, not a zero.
      if (server.toolCount > 0) {
        row.trail = std::to_string(server.toolCount);
        row.trailTone = ChatPlanStripTone::success;
      }
    } else if (server.status == "failed") {
      row.mark = ChatPlanStripMark::failure;
      row.markTone = ChatPlanStripTone::error;
      if (server.error && !server.error->empty()) {
        row.trail = *server.error;
        row.trailTone = ChatPlanStripTone::error;
      }
    }
    rows.push_back(std::move(row));
  }
  for (const GoAgentLspServer& server : inputs.lspServers) {
    ChatPlanStripServerRow row{.label = "LSP: " + server.serverId};
    if (server.status == "ready") {
      row.mark = ChatPlanStripMark::done;
      row.markTone = ChatPlanStripTone::success;
      row.trail = "ready";
      row.trailTone = ChatPlanStripTone::success;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string chatPlanDialogTitle(const GoAgentPlanSummary& plan) { return plan.name.empty() ? "Plan" : plan.name; }

// The selecting function is part of the provider's type, so the declaration in the header and this
// definition must name the same one.
const GoAgentSessionFieldFamily<ChatPlanStripInputs, chatPlanStripInputsOf> chatPlanStripInputsProvider =
    GoAgentSessionFieldFamily<ChatPlanStripInputs, chatPlanStripInputsOf>("chatPlanStripInputsProvider");

}  // namespace tessarel

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/chat/go_agent_tool_servers.h"
#include "shared/src/models/chat/go_agent_work_items.h"
#include "shared/src/providers/chat/go_agent_session_providers.h"
#include "shared/src/providers/chat/shared_list.h"

namespace tessarel {

// What the plan strip of the chat panel shows of a session's board, to-dos, plan, goal and tool servers, in either
// of its two forms. Pure; the view holds the expanded and group flags.

struct ChatPlanStripInputs {
  friend bool operator==(const ChatPlanStripInputs&, const ChatPlanStripInputs&) = default;

  SharedList<GoAgentTodoItem> todos;
  // Present, even empty, puts the session in board mode: its to-dos are then ignored.
  std::optional<SharedList<GoAgentTaskLineItem>> taskLineItems;
  std::shared_ptr<const GoAgentPlanSummary> plan;
  std::shared_ptr<const GoAgentGoalSummary> goal;
  SharedList<GoAgentMcpServer> mcpServers;
  SharedList<GoAgentLspServer> lspServers;
};

[[nodiscard]] ChatPlanStripInputs chatPlanStripInputsOf(const GoAgentSessionState& state);
// The six fields of a session key's state; a streamed token does not change it.
extern const GoAgentSessionFieldFamily<ChatPlanStripInputs, chatPlanStripInputsOf> chatPlanStripInputsProvider;

// The theme role a mark or text takes.
enum class ChatPlanStripTone : std::uint8_t { normal, primary, success, error, muted };
enum class ChatPlanStripMark : std::uint8_t { done, inProgress, failure, pending, goal };

// By order key, items without one last; equal keys keep their incoming order. The input is not changed.
[[nodiscard]] std::vector<GoAgentTaskLineItem> sortedTaskLineItems(const std::vector<GoAgentTaskLineItem>& items);

// Nothing to show: no items (after the board rule), plan, goal or server.
[[nodiscard]] bool chatPlanStripIsEmpty(const ChatPlanStripInputs& inputs);

struct ChatPlanStripCollapsed {
  friend bool operator==(const ChatPlanStripCollapsed&, const ChatPlanStripCollapsed&) = default;

  std::string title;                      // "Goal: …", "Plan: …" or "To-dos"
  std::optional<std::string> progress;    // "2/5"
  std::optional<std::string> mcpSummary;  // "MCP 1/2" while not all are ready
  // The first unfinished item's text; may be empty for a task without a name or description.
  std::optional<std::string> currentItem;
};
[[nodiscard]] ChatPlanStripCollapsed chatPlanStripCollapsed(const ChatPlanStripInputs& inputs);

struct ChatPlanStripHeader {
  friend bool operator==(const ChatPlanStripHeader&, const ChatPlanStripHeader&) = default;

  std::string title;
  bool opensPlan = false;  // the title is the link to the plan's text
  std::optional<std::string> planStatus;
  std::optional<std::string> progress;  // of the items only
};
[[nodiscard]] ChatPlanStripHeader chatPlanStripHeader(const ChatPlanStripInputs& inputs);

struct ChatPlanStripGoalRow {
  friend bool operator==(const ChatPlanStripGoalRow&, const ChatPlanStripGoalRow&) = default;

  std::string objective;
  std::string status;
  ChatPlanStripTone tone = ChatPlanStripTone::primary;
  std::optional<std::string> progress;
  std::optional<std::string> blocker;  // "blocked: …"
};
[[nodiscard]] ChatPlanStripGoalRow chatPlanStripGoalRow(const GoAgentGoalSummary& goal);

struct ChatPlanStripItemRow {
  friend bool operator==(const ChatPlanStripItemRow&, const ChatPlanStripItemRow&) = default;

  std::string text;
  std::optional<std::string> agent;  // "@…"
  ChatPlanStripMark mark = ChatPlanStripMark::pending;
  ChatPlanStripTone markTone = ChatPlanStripTone::muted;
  bool muted = false;
  bool struck = false;
};

struct ChatPlanStripGroups {
  std::vector<ChatPlanStripItemRow> active;
  std::vector<ChatPlanStripItemRow> completed;
  std::vector<ChatPlanStripItemRow> unsuccessful;

  [[nodiscard]] bool empty() const { return active.empty() && completed.empty() && unsuccessful.empty(); }
};
// The board's items when it has any, else the to-dos, split by outcome in their order.
[[nodiscard]] ChatPlanStripGroups chatPlanStripGroups(const ChatPlanStripInputs& inputs);
// "Completed (3)".
[[nodiscard]] std::string chatPlanStripGroupTitle(const std::string& title, std::size_t count);

struct ChatPlanStripServerRow {
  friend bool operator==(const ChatPlanStripServerRow&, const ChatPlanStripServerRow&) = default;

  ChatPlanStripMark mark = ChatPlanStripMark::pending;
  ChatPlanStripTone markTone = ChatPlanStripTone::muted;
  std::string label;                 // "MCP: <id>" or "LSP: <id>"
  std::optional<std::string> trail;  // a tool count, "ready" or an error
  ChatPlanStripTone trailTone = ChatPlanStripTone::muted;
};
// The MCP servers, then the language servers, in their order.
[[nodiscard]] std::vector<ChatPlanStripServerRow> chatPlanStripServerRows(const ChatPlanStripInputs& inputs);

// The plan dialog's title: the name, or "Plan".
[[nodiscard]] std::string chatPlanDialogTitle(const GoAgentPlanSummary& plan);

}  // namespace tessarel

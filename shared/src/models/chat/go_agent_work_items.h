#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

// What an agent session reports it is working on: the task board, the to-do list, the goal and the plan.
// Immutable values; strict reads with defaults, validated keys checked and not kept.

// The status words of task board and to-do items, compared trimmed and upper-cased.
[[nodiscard]] std::string normalizedGoAgentTaskStatus(std::string_view status);
// "SUCCEEDED" or "COMPLETED".
[[nodiscard]] bool isCompletedGoAgentTaskStatus(std::string_view status);
// "FAILED", "ERRORED", "CANCELLED", "CANCELED" or "ARCHIVED".
[[nodiscard]] bool isUnsuccessfulGoAgentTaskStatus(std::string_view status);

// An item of the task board; its keys are lower camel case.
struct GoAgentTaskLineItem {
  [[nodiscard]] static GoAgentTaskLineItem fromJson(const Json& object);

  // The name as it is when it is not blank, else the description.
  [[nodiscard]] const std::string& displayName() const;
  [[nodiscard]] bool isCompleted() const { return isCompletedGoAgentTaskStatus(status); }
  [[nodiscard]] bool isUnsuccessful() const { return isUnsuccessfulGoAgentTaskStatus(status); }
  [[nodiscard]] bool isTerminal() const { return isCompleted() || isUnsuccessful(); }
  [[nodiscard]] bool isNonTerminal() const { return !isTerminal(); }
  // "IN_PROGRESS", "TODAY_ACTIVE" or "UNDER_REVIEW".
  [[nodiscard]] bool isInProgress() const;

  std::string id;
  std::string name;
  std::string description;
  std::string status = "BACKLOG";
  std::string assignedAgent;
  std::optional<std::int64_t> orderKey;
};

struct GoAgentTodoItem {
  [[nodiscard]] static GoAgentTodoItem fromJson(const Json& object);

  [[nodiscard]] bool isCompleted() const { return isCompletedGoAgentTaskStatus(status); }
  [[nodiscard]] bool isUnsuccessful() const { return isUnsuccessfulGoAgentTaskStatus(status); }
  [[nodiscard]] bool isTerminal() const { return isCompleted() || isUnsuccessful(); }
  [[nodiscard]] bool isNonTerminal() const { return !isTerminal(); }
  // "IN_PROGRESS" only.
  [[nodiscard]] bool isInProgress() const { return normalizedGoAgentTaskStatus(status) == "IN_PROGRESS"; }

  std::string id;
  std::string content;
  std::string status = "pending";
};

struct GoAgentGoalSummary {
  [[nodiscard]] static GoAgentGoalSummary fromJson(const Json& object);

  // The status compared exactly: "Active" is not active.
  [[nodiscard]] bool isActive() const { return status == "active"; }
  [[nodiscard]] bool isPaused() const { return status == "paused"; }
  [[nodiscard]] bool isComplete() const { return status == "complete"; }
  [[nodiscard]] bool isAbandoned() const { return status == "abandoned"; }
  [[nodiscard]] bool isBlocked() const { return status == "blocked"; }

  std::string objective;
  std::string status;
  std::int64_t completed = 0;
  std::int64_t total = 0;
  std::optional<std::string> blocker;
};

struct GoAgentPlanSummary {
  [[nodiscard]] static GoAgentPlanSummary fromJson(const Json& object);

  std::string id;
  std::string name;
  std::string status;
  std::string markdown;
};

}  // namespace tessarel

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/json_reader.h"

namespace tessarel {

// What an agent session reports it is working on: the task board, the to-do list, the goal and the plan.
// Immutable values; strict reads with defaults, validated keys checked and not kept.

// An item of the task board; its keys are lower camel case.
struct GoAgentTaskLineItem {
  [[nodiscard]] static GoAgentTaskLineItem fromJson(const Json& object);

  std::string id;
  std::string name;
  std::string description;
  std::string status = "BACKLOG";
  std::string assignedAgent;
  std::optional<std::int64_t> orderKey;
};

struct GoAgentTodoItem {
  [[nodiscard]] static GoAgentTodoItem fromJson(const Json& object);

  std::string id;
  std::string content;
  std::string status = "pending";
};

struct GoAgentGoalSummary {
  [[nodiscard]] static GoAgentGoalSummary fromJson(const Json& object);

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

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// The six lifecycle events of a background task (a subagent), as the agent's stream names them.
enum class BackgroundTaskEventKind : std::uint8_t {
  backgroundTaskCreated,
  backgroundTaskStarted,
  backgroundTaskCompleted,
  backgroundTaskFailed,
  backgroundTaskCancelled,
  backgroundTaskEvent
};

// A background task (a subagent) of the session, read from the event data's "state"."metadata" with the tolerant
// readers; where several keys are named, the first one that is not null counts.
struct BackgroundTaskEventData {
  [[nodiscard]] static BackgroundTaskEventData fromJson(const Json& eventData);

  std::string taskId;
  std::string subagentSessionId;
  std::optional<std::string> description;
  std::optional<std::string> agentType;
  std::optional<std::string> skillName;
  std::optional<std::string> teammateId;
  std::optional<std::string> state;
  std::optional<std::int64_t> progress;
  std::optional<DateTime> createdAt;
  std::optional<DateTime> startedAt;
  std::optional<DateTime> lastActivityAt;
  std::optional<DateTime> completedAt;
  std::optional<std::string> currentTool;
  bool resultAvailable = false;
  std::optional<std::string> resultPreview;
  std::optional<std::string> error;
};

}  // namespace tessarel

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/triggers/models/agent_trigger_state.h"
#include "shared/src/triggers/models/board_trigger_enums.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// One of the backend's agent automations for a board: a stored prompt run on a schedule, once after a delay, or when
// a condition is met, or an automation the server installed itself (managed).
//
// Texts are trimmed; a value of another JSON type reads as "". Timestamps come from a text that is not blank, parsed
// leniently (no zone is local time); anything else is none. Keys are read in the wire order and the first failure
// decides the error: a blank id fails FormatError "BoardTrigger.uid is required" (or ".id" when the id came from
// "id"); the enumerations fail as their readers do; "status" and "managed" of a wrong JSON type are JsonTypeErrors.
struct BoardTrigger {
  std::string id;
  std::string scheduleId;
  std::string boardUid;
  std::string boardKey;
  std::string targetSessionId;
  AgentTriggerState status = AgentTriggerState::active;
  TriggerKind kind = TriggerKind::cron;
  TriggerCadence cadence = TriggerCadence::custom;
  TriggerOrigin origin = TriggerOrigin::chat;
  bool managed = false;
  TriggerDeliveryMode deliveryMode = TriggerDeliveryMode::turn;
  TriggerStopType stopType = TriggerStopType::none;
  std::int64_t intervalSeconds = 0;
  std::string cronExpr;
  std::string timezone;
  std::string condition;
  std::string prompt;
  std::string skill;
  std::string agentType;
  std::string lastError;
  std::string pauseReason;
  std::string lastRunSessionId;
  // An integer, or a real without a fraction (1.0 is 1, so that a one-shot stays one); else 0.
  std::int64_t maxRuns = 0;
  std::int64_t runCount = 0;
  std::int64_t successCount = 0;
  std::int64_t failureCount = 0;
  std::optional<DateTime> nextRunAt;
  std::optional<DateTime> lastRunAt;
  std::optional<DateTime> untilAt;
  std::optional<DateTime> completedAt;
  std::optional<DateTime> createdAt;
  std::optional<DateTime> updatedAt;

  [[nodiscard]] static BoardTrigger fromJson(const Json& object);

  // The origin's label for a managed trigger, else the prompt, else the schedule id.
  [[nodiscard]] std::string displayTitle() const;
  // Never for a managed trigger; otherwise while its status is mutable.
  [[nodiscard]] bool canEdit() const;
  // Runs once and stops: stop type MAX_RUNS with one run.
  [[nodiscard]] bool isOneShot() const { return stopType == TriggerStopType::maxRuns && maxRuns == 1; }
};

// One page of a trigger list, in server order.
struct BoardTriggerPage {
  std::vector<BoardTrigger> triggers;
  // "" when there is no further page.
  std::string nextCursor;
  // The server holds more triggers than it returned.
  bool truncated = false;

  // "triggers" must be a list or null; entries that are no objects are skipped and the first unreadable trigger
  // fails the page.
  [[nodiscard]] static BoardTriggerPage fromJson(const Json& object);
};

}  // namespace tessarel

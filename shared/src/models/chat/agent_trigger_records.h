#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/triggers/models/agent_trigger_delay_unit.h"
#include "shared/src/triggers/models/agent_trigger_state.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// The message triggers of an agent session: deferred messages that the server sends after a delay or once the
// assessment's files are indexed. Immutable values.

class AgentTriggerType {
 public:
  enum Value : std::uint8_t { delay, assessmentFileIndexFinished };

  constexpr AgentTriggerType(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const AgentTriggerType> values();
  // Exact: "delay"; "assessment_file_index_finished" and "assessment_file_index_succeeded". Any other value, none
  // included, fails with FormatError "Unknown agent trigger type: " and its text ("null" for none).
  [[nodiscard]] static AgentTriggerType fromJson(std::optional<std::string_view> text);
  // "delay", "assessment_file_index_finished".
  [[nodiscard]] std::string_view toJson() const;
  // "AgentTriggerType.delay".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

class AgentTriggerUpdateAction {
 public:
  enum Value : std::uint8_t { pause, resume, update };

  constexpr AgentTriggerUpdateAction(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const AgentTriggerUpdateAction> values();

  // "pause", "resume", "update".
  [[nodiscard]] std::string_view toJson() const;
  // "AgentTriggerUpdateAction.pause".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// The message a trigger sends.
struct AgentTriggerMessage {
  // "metadata" that is no object gives an empty map; only text elements of "image_urls" are taken.
  [[nodiscard]] static AgentTriggerMessage fromJson(const Json& object);
  // "content" always; "metadata", "image_urls" and "agent" only when not empty; never "label".
  [[nodiscard]] Json toJson() const;

  // A title the server gave: the label is not blank.
  [[nodiscard]] bool isServerOwned() const;
  // The trimmed label of a server-owned trigger, else the content.
  [[nodiscard]] std::string displayTitle() const;

  std::string content;
  Json metadata = Json::object();
  std::vector<std::string> imageUrls;
  std::optional<std::string> agent;
  std::optional<std::string> label;
};

struct AgentTriggerDelay {
  // {"value": ..., "unit": the unit's wire value}.
  [[nodiscard]] Json toJson() const;

  std::int64_t value = 0;
  AgentTriggerDelayUnit unit = AgentTriggerDelayUnit::seconds;
};

// One trigger of a session.
struct AgentSessionTrigger {
  // "type" and "state" must name a member and "created_at" and "updated_at" must be date-times (FormatError
  // otherwise); a "message" that is no object gives an empty message.
  [[nodiscard]] static AgentSessionTrigger fromJson(const Json& object);

  std::string id;
  AgentTriggerType type = AgentTriggerType::delay;
  AgentTriggerState state = AgentTriggerState::active;
  AgentTriggerMessage message;
  DateTime createdAt = DateTime::fromMicrosecondsSinceEpoch(0, true);
  std::optional<DateTime> runAt;
  std::int64_t filesTotal = 0;
  std::int64_t filesFinished = 0;
  std::optional<std::string> lastError;
};

struct AgentTriggerCreateRequest {
  [[nodiscard]] static AgentTriggerCreateRequest delayed(AgentTriggerDelay delay, AgentTriggerMessage message);
  [[nodiscard]] static AgentTriggerCreateRequest assessmentFileIndexFinished(AgentTriggerMessage message);

  // "request_id", "type", "delay" (when set) and "message", in this order.
  [[nodiscard]] Json toJson(std::string_view resolvedRequestId) const;

  AgentTriggerType type = AgentTriggerType::delay;
  std::optional<AgentTriggerDelay> delay;
  AgentTriggerMessage message;
};

struct AgentTriggerUpdateRequest {
  // "action", then "message" and "delay" when set.
  [[nodiscard]] Json toJson() const;

  AgentTriggerUpdateAction action = AgentTriggerUpdateAction::update;
  std::optional<AgentTriggerMessage> message;
  std::optional<AgentTriggerDelay> delay;
};

}  // namespace tessarel

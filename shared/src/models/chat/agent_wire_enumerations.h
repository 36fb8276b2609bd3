#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tessarel {

// The status words of the agent wire. The first five compare their wire value exactly (case and blanks count) and
// fall back to a fixed member; every member's text form is the enumeration's name, a dot and the member's name.
// The wire table of each is in agent_wire_enumerations.cpp.

// What the agent is doing now. Any other text, and none, gives idle.
class AgentStatus {
 public:
  enum Value : std::uint8_t {
    idle,
    thinking,
    sending,
    analyzing,
    continuing,
    reasoning,
    resuming,
    callingAi,
    streaming,
    toolCalling,
    tokenUsage,
    compacting,
    retrying,
    saving
  };

  constexpr AgentStatus(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const AgentStatus> values();
  [[nodiscard]] static AgentStatus fromString(std::optional<std::string_view> text);
  [[nodiscard]] std::string_view toJson() const;
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// The kind of a message part. Any other text, and none, gives text.
class PartType {
 public:
  enum Value : std::uint8_t { text, reasoning, tool, llmRequest, llmResponse, stepStart, stepFinish, error };

  constexpr PartType(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const PartType> values();
  [[nodiscard]] static PartType fromString(std::optional<std::string_view> text);
  [[nodiscard]] std::string_view toJson() const;
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// The state of a tool part. Any other text, and none, gives pending.
class ToolPartState {
 public:
  enum Value : std::uint8_t { pending, running, completed, blocked, error };

  constexpr ToolPartState(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const ToolPartState> values();
  [[nodiscard]] static ToolPartState fromString(std::optional<std::string_view> text);
  [[nodiscard]] std::string_view toJson() const;
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// The agent profile of a session. Any other text, and none, gives build.
class AgentType {
 public:
  enum Value : std::uint8_t { build, plan, orchestrator, explore, general };

  constexpr AgentType(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const AgentType> values();
  [[nodiscard]] static AgentType fromString(std::optional<std::string_view> text);
  [[nodiscard]] std::string_view toJson() const;
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// The skill a session runs under. None and the empty text give none; any other unknown text damageAssessment.
class SkillType {
 public:
  enum Value : std::uint8_t {
    basicAssessment,
    damageAssessment,
    generalAssessment,
    tenderAssessment,
    velquard,
    marketing
  };

  constexpr SkillType(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const SkillType> values();
  [[nodiscard]] static std::optional<SkillType> fromString(std::optional<std::string_view> text);
  [[nodiscard]] std::string_view toJson() const;
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// The server's runtime state of a session: the trimmed, lower-cased text "idle", "running" or "waiting"; anything
// else, and none, is unknown. Unknown has no wire value of its own ("unknown" is written).
class SessionRuntimeStatus {
 public:
  enum Value : std::uint8_t { idle, running, waiting, unknown };

  constexpr SessionRuntimeStatus(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const SessionRuntimeStatus> values();
  [[nodiscard]] static SessionRuntimeStatus fromString(std::optional<std::string_view> text);
  [[nodiscard]] std::string_view toJson() const;
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// Where an open question comes from; no wire form.
enum class PendingQuestionSource : std::uint8_t { askUser, permission };
// The filter of a history page request; no wire form (the user filter sends "role" = "user").
enum class AgentMessageHistoryRole : std::uint8_t { dialogue, user };

// "PendingQuestionSource.askUser", "AgentMessageHistoryRole.dialogue".
[[nodiscard]] std::string toString(PendingQuestionSource value);
[[nodiscard]] std::string toString(AgentMessageHistoryRole value);

}  // namespace tessarel

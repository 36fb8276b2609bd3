#include "shared/src/models/chat/agent_wire_enumerations.h"

#include <array>

#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

struct Member {
  std::string_view name;
  std::string_view wire;
};

constexpr std::array<Member, AgentStatus::kCount> kAgentStatus{{{"idle", "idle"},
                                                                {"thinking", "thinking"},
                                                                {"sending", "sending"},
                                                                {"analyzing", "analyzing"},
                                                                {"continuing", "continuing"},
                                                                {"reasoning", "reasoning"},
                                                                {"resuming", "resuming"},
                                                                {"callingAi", "calling_ai"},
                                                                {"streaming", "streaming"},
                                                                {"toolCalling", "tool_calling"},
                                                                {"tokenUsage", "token_usage"},
                                                                {"compacting", "compacting"},
                                                                {"retrying", "retrying"},
                                                                {"saving", "saving"}}};

constexpr std::array<Member, PartType::kCount> kPartType{{{"text", "text"},
                                                          {"reasoning", "reasoning"},
                                                          {"tool", "tool"},
                                                          {"llmRequest", "llm_request"},
                                                          {"llmResponse", "llm_response"},
                                                          {"stepStart", "step_start"},
                                                          {"stepFinish", "step_finish"},
                                                          {"error", "error"}}};

constexpr std::array<Member, ToolPartState::kCount> kToolPartState{{{"pending", "pending"},
                                                                    {"running", "running"},
                                                                    {"completed", "completed"},
                                                                    {"blocked", "blocked"},
                                                                    {"error", "error"}}};

constexpr std::array<Member, AgentType::kCount> kAgentType{{{"build", "build"},
                                                            {"plan", "plan"},
                                                            {"orchestrator", "orchestrator"},
                                                            {"explore", "explore"},
                                                            {"general", "general"}}};

constexpr std::array<Member, SkillType::kCount> kSkillType{{{"basicAssessment", "basic-assessment"},
                                                            {"damageAssessment", "damage-assessment"},
                                                            {"generalAssessment", "general-assessment"},
                                                            {"tenderAssessment", "tender-assessment"},
                                                            {"velquard", "velquard"},
                                                            {"marketing", "marketing"}}};

constexpr std::array<Member, SessionRuntimeStatus::kCount> kSessionRuntimeStatus{
    {{"idle", "idle"}, {"running", "running"}, {"waiting", "waiting"}, {"unknown", "unknown"}}};

// The index of the member whose wire value is exactly `text`.
template <std::size_t N>
std::optional<std::size_t> exactMatch(std::optional<std::string_view> text, const std::array<Member, N>& members) {
  if (!text) return std::nullopt;
  for (std::size_t i = 0; i < N; ++i) {
    if (members[i].wire == *text) return i;
  }
  return std::nullopt;
}

template <class E, std::size_t N>
E exactOr(std::optional<std::string_view> text, const std::array<Member, N>& members, typename E::Value fallback) {
  const auto index = exactMatch(text, members);
  return index ? static_cast<typename E::Value>(*index) : fallback;
}

}  // namespace

AgentStatus AgentStatus::fromString(std::optional<std::string_view> text) {
  return exactOr<AgentStatus>(text, kAgentStatus, idle);
}
std::string_view AgentStatus::toJson() const { return kAgentStatus[value_].wire; }
std::string AgentStatus::toString() const { return memberText("AgentStatus", kAgentStatus[value_].name); }

PartType PartType::fromString(std::optional<std::string_view> text) {
  return exactOr<PartType>(text, kPartType, PartType::Value::text);
}
std::string_view PartType::toJson() const { return kPartType[value_].wire; }
std::string PartType::toString() const { return memberText("PartType", kPartType[value_].name); }

ToolPartState ToolPartState::fromString(std::optional<std::string_view> text) {
  return exactOr<ToolPartState>(text, kToolPartState, pending);
}
std::string_view ToolPartState::toJson() const { return kToolPartState[value_].wire; }
std::string ToolPartState::toString() const { return memberText("ToolPartState", kToolPartState[value_].name); }

AgentType AgentType::fromString(std::optional<std::string_view> text) {
  return exactOr<AgentType>(text, kAgentType, build);
}
std::string_view AgentType::toJson() const { return kAgentType[value_].wire; }
std::string AgentType::toString() const { return memberText("AgentType", kAgentType[value_].name); }

std::optional<SkillType> SkillType::fromString(std::optional<std::string_view> text) {
  if (!text || text->empty()) return std::nullopt;
  return exactOr<SkillType>(text, kSkillType, damageAssessment);
}
std::string_view SkillType::toJson() const { return kSkillType[value_].wire; }
std::string SkillType::toString() const { return memberText("SkillType", kSkillType[value_].name); }

SessionRuntimeStatus SessionRuntimeStatus::fromString(std::optional<std::string_view> text) {
  if (!text) return unknown;
  const std::string word = lowerText(trimText(*text));
  for (std::size_t i = 0; i < unknown; ++i) {
    if (kSessionRuntimeStatus[i].wire == word) return static_cast<Value>(i);
  }
  return unknown;
}
std::string_view SessionRuntimeStatus::toJson() const { return kSessionRuntimeStatus[value_].wire; }
std::string SessionRuntimeStatus::toString() const {
  return memberText("SessionRuntimeStatus", kSessionRuntimeStatus[value_].name);
}

std::string toString(PendingQuestionSource value) {
  return memberText("PendingQuestionSource", value == PendingQuestionSource::askUser ? "askUser" : "permission");
}

std::string toString(AgentMessageHistoryRole value) {
  return memberText("AgentMessageHistoryRole", value == AgentMessageHistoryRole::dialogue ? "dialogue" : "user");
}

}  // namespace tessarel

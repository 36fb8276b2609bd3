/*
 * Maps the agent wire's enumerations to and from their texts. Each table-backed type has one
 * constexpr table, and its four methods are thin calls into it, so a word is changed in the table
 * alone. Reading is tolerant: an unknown word becomes the table's fallback member instead of an
 * error. Five tables compare words exactly, while the session runtime status is trimmed and
 * ignores case. The last two enumerations have no table and are only turned into display text.
 */
#include "shared/src/models/chat/agent_wire_enumerations.h"

#include "shared/src/models/model_text.h"
#include "shared/src/models/wire_table.h"

namespace tessarel {

namespace {

// The agent wire compares its words exactly: case and blanks count.
template <class Enum>
constexpr WireRules<Enum> exactOr(Enum fallback) {
  // Rules not named here keep the defaults of WireRules. Callers spell out Enum, so the fallback
  // is converted to the table's own type rather than deduced from the argument.
  return {.ignoreCase = false, .fallback = fallback};
}

// Each row holds the member, its wire word and its member name. The last two differ where the wire
// uses underscores: callingAi is read from and written as "calling_ai", while "callingAi" matches
// no wire word and reads as idle. Since idle is also a real status, a caller cannot tell an
// unknown word from a true "idle" after parsing.
constexpr auto kAgentStatus = wireTable<AgentStatus>("AgentStatus",
                                                     {
                                                         {AgentStatus::idle, "idle", "idle"},
                                                         {AgentStatus::thinking, "thinking", "thinking"},
                                                         {AgentStatus::sending, "sending", "sending"},
                                                         {AgentStatus::analyzing, "analyzing", "analyzing"},
                                                         {AgentStatus::continuing, "continuing", "continuing"},
                                                         {AgentStatus::reasoning, "reasoning", "reasoning"},
                                                         {AgentStatus::resuming, "resuming", "resuming"},
                                                         {AgentStatus::callingAi, "calling_ai", "callingAi"},
                                                         {AgentStatus::streaming, "streaming", "streaming"},
                                                         {AgentStatus::toolCalling, "tool_calling", "toolCalling"},
                                                         {AgentStatus::tokenUsage, "token_usage", "tokenUsage"},
                                                         {AgentStatus::compacting, "compacting", "compacting"},
                                                         {AgentStatus::retrying, "retrying", "retrying"},
                                                         {AgentStatus::saving, "saving", "saving"},
                                                     },
                                                     exactOr<AgentStatus>(AgentStatus::idle));

// An unknown part type is treated as text, and so is a known one in another case: "Tool" gives
// PartType::text, not PartType::tool.
constexpr auto kPartType = wireTable<PartType>("PartType",
                                               {
                                                   {PartType::text, "text", "text"},
                                                   {PartType::reasoning, "reasoning", "reasoning"},
                                                   {PartType::tool, "tool", "tool"},
                                                   {PartType::llmRequest, "llm_request", "llmRequest"},
                                                   {PartType::llmResponse, "llm_response", "llmResponse"},
                                                   {PartType::stepStart, "step_start", "stepStart"},
                                                   {PartType::stepFinish, "step_finish", "stepFinish"},
                                                   {PartType::error, "error", "error"},
                                               },
                                               exactOr<PartType>(PartType::text));

// An unknown state reads as pending, so an unlisted word such as "failed" shows up as a part that
// has not started, not as an error.
constexpr auto kToolPartState = wireTable<ToolPartState>("ToolPartState",
                                                         {
                                                             {ToolPartState::pending, "pending", "pending"},
                                                             {ToolPartState::running, "running", "running"},
                                                             {ToolPartState::completed, "completed", "completed"},
                                                             {ToolPartState::blocked, "blocked", "blocked"},
                                                             {ToolPartState::error, "error", "error"},
                                                         },
                                                         exactOr<ToolPartState>(ToolPartState::pending));

// The fallback, build, is also what AgentSession::agentType starts with, so keep the two in step
// when changing either.
constexpr auto kAgentType = wireTable<AgentType>("AgentType",
                                                 {
                                                     {AgentType::build, "build", "build"},
                                                     {AgentType::plan, "plan", "plan"},
                                                     {AgentType::orchestrator, "orchestrator", "orchestrator"},
                                                     {AgentType::explore, "explore", "explore"},
                                                     {AgentType::general, "general", "general"},
                                                 },
                                                 exactOr<AgentType>(AgentType::build));

// These wire words use hyphens, unlike the underscores of the tables above, so "basic_assessment"
// matches nothing and reads as the fallback, damageAssessment. The fallback is for unknown words
// only; an absent or empty skill is sorted out in SkillType::fromString before the table is asked.
constexpr auto kSkillType =
    wireTable<SkillType>("SkillType",
                         {
                             {SkillType::basicAssessment, "basic-assessment", "basicAssessment"},
                             {SkillType::damageAssessment, "damage-assessment", "damageAssessment"},
                             {SkillType::generalAssessment, "general-assessment", "generalAssessment"},
                             {SkillType::tenderAssessment, "tender-assessment", "tenderAssessment"},
                             {SkillType::velquard, "velquard", "velquard"},
                             {SkillType::marketing, "marketing", "marketing"},
                         },
                         exactOr<SkillType>(SkillType::damageAssessment));

// Trimmed and in any case; "unknown" reads as the fallback it is.
constexpr auto kSessionRuntimeStatus =
    wireTable<SessionRuntimeStatus>("SessionRuntimeStatus",
                                    {
                                        {SessionRuntimeStatus::idle, "idle", "idle"},
                                        {SessionRuntimeStatus::running, "running", "running"},
                                        {SessionRuntimeStatus::waiting, "waiting", "waiting"},
                                        {SessionRuntimeStatus::unknown, "unknown", "unknown"},
                                    },
                                    {.trimmed = true, .fallback = SessionRuntimeStatus::unknown});

}  // namespace

// Does not report an unknown word: the result is a plain member, with idle standing in. A caller
// that must notice new words has to look at the text itself.
AgentStatus AgentStatus::fromString(std::optional<std::string_view> text) { return kAgentStatus.parse(text); }
std::span<const AgentStatus> AgentStatus::values() { return kAgentStatus.values(); }
// Gives the wire word of the member, not the text once read: a status parsed from an unknown word
// is written as "idle".
std::string_view AgentStatus::toJson() const { return kAgentStatus[*this].wire; }
// Uses the member name instead of the wire word, so this text is not fit for sending: fromString
// would not recognize it.
std::string AgentStatus::toString() const { return kAgentStatus.memberText(*this); }

PartType PartType::fromString(std::optional<std::string_view> text) { return kPartType.parse(text); }
std::span<const PartType> PartType::values() { return kPartType.values(); }
std::string_view PartType::toJson() const { return kPartType[*this].wire; }
std::string PartType::toString() const { return kPartType.memberText(*this); }

// Blanks count as well as case here: " running" matches no row and gives pending.
ToolPartState ToolPartState::fromString(std::optional<std::string_view> text) { return kToolPartState.parse(text); }
std::span<const ToolPartState> ToolPartState::values() { return kToolPartState.values(); }
std::string_view ToolPartState::toJson() const { return kToolPartState[*this].wire; }
std::string ToolPartState::toString() const { return kToolPartState.memberText(*this); }

AgentType AgentType::fromString(std::optional<std::string_view> text) { return kAgentType.parse(text); }
std::span<const AgentType> AgentType::values() { return kAgentType.values(); }
std::string_view AgentType::toJson() const { return kAgentType[*this].wire; }
std::string AgentType::toString() const { return kAgentType.memberText(*this); }

std::optional<SkillType> SkillType::fromString(std::optional<std::string_view> text) {
  // Keeps "no skill" apart from "a skill not known here". Without this test the empty text would
  // match no row and come back as damageAssessment. A text of blanks alone is not empty and is not
  // trimmed, so it does read as damageAssessment.
  if (!text || text->empty()) return std::nullopt;
  return kSkillType.parse(text);
}
std::span<const SkillType> SkillType::values() { return kSkillType.values(); }
std::string_view SkillType::toJson() const { return kSkillType[*this].wire; }
std::string SkillType::toString() const { return kSkillType.memberText(*this); }

// " RUNNING " gives running, while the same text in the exact tables would give their fallback.
// The unknown member keeps an unrecognized word apart from the real states, unlike the tables
// whose fallback is an ordinary member.
SessionRuntimeStatus SessionRuntimeStatus::fromString(std::optional<std::string_view> text) {
  return kSessionRuntimeStatus.parse(text);
}
std::span<const SessionRuntimeStatus> SessionRuntimeStatus::values() { return kSessionRuntimeStatus.values(); }
// A word such as "paused" parses to unknown and is written back as "unknown"; the original word is
// not kept.
std::string_view SessionRuntimeStatus::toJson() const { return kSessionRuntimeStatus[*this].wire; }
std::string SessionRuntimeStatus::toString() const { return kSessionRuntimeStatus.memberText(*this); }

// Every value other than askUser prints as "permission", so a member added to the enumeration
// needs its own case here or it will print under that name.
std::string toString(PendingQuestionSource value) {
  return memberText("PendingQuestionSource", value == PendingQuestionSource::askUser ? "askUser" : "permission");
}

// Works the same way: whatever is not dialogue prints as "user".
std::string toString(AgentMessageHistoryRole value) {
  return memberText("AgentMessageHistoryRole", value == AgentMessageHistoryRole::dialogue ? "dialogue" : "user");
}

}  // namespace tessarel

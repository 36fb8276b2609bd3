/*
 * Checks the chat session state record as an immutable value: what a new one holds, how copyWith
 * builds the next one, and what its phases and running status report. Two tables do most of the
 * work. In the first, each row changes one field and is then checked against the probes of all the
 * other rows; in the second, each row sets a field and tries its clear flag in three ways. The
 * remaining tests cover values that a null cannot reset, lists shared between copies, and the
 * fixed numbers and texts of the phases.
 */
#include "shared/src/providers/chat/go_agent_session_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tessarel::go_agent_session_state_test {
namespace {

using State = GoAgentSessionState;
using Changes = GoAgentSessionStateChanges;

// Each call allocates a new session object, even for an id used before.
std::shared_ptr<const AgentSession> sessionWithId(const std::string& id) {
  return std::make_shared<const AgentSession>(AgentSession{.sessionId = id});
}
ChatMessage messageWith(const std::string& id) { return ChatMessage{.id = id, .role = "user", .content = "hi"}; }
Part partWith(const std::string& id) { return Part{.id = id}; }
// Takes whole seconds and converts them to microseconds, so at(5) is 5,000,000 microseconds after
// the epoch.
DateTime at(std::int64_t seconds) { return DateTime::fromMicrosecondsSinceEpoch(seconds * 1000000, true); }

// The copyWith table further down rests on these defaults: it starts from a default record and
// requires each row's probe to be false on it.
TEST(GoAgentSessionStateTest, ARecordBuiltWithoutArgumentsHasTheDefaults) {
  const State state;
  EXPECT_EQ(state.currentAgentType, "build");
  EXPECT_EQ(state.stateVersion, BigInteger(0));
  EXPECT_EQ(state.phase, GoAgentSessionPhase::idle);
  EXPECT_EQ(state.connectionStatus, SseConnectionStatus::disconnected);
  EXPECT_EQ(state.runtimeStatus, SessionRuntimeStatus::unknown);
  EXPECT_EQ(state.agentStatus, AgentStatus::idle);
  EXPECT_FALSE(state.session);
  EXPECT_TRUE(state.messages.empty());
  // The flags are joined with "or", so a failure says that at least one of them is set but not
  // which one.
  EXPECT_FALSE(state.isConnected || state.workerConnected || state.isStreaming || state.streamFoldValid);
  EXPECT_EQ(state.streamingMessage, "");
  // The four counts are checked through their sum, which is 0 when each of them is 0.
  EXPECT_EQ(state.streamFoldOffset + state.llmInputTokens + state.llmOutputTokens + state.compactionThresholdTokens, 0);
  // What counts here is presence, not content: an error holding an empty text would already fail
  // this check.
  EXPECT_FALSE(state.pendingQuestion || state.plan || state.goal || state.taskLineItems || state.tokenUsage ||
               state.stateMetadata || state.lastSseEventTime || state.error || state.currentTool);
  EXPECT_TRUE(state.subagentRuntimeStates.empty());
  EXPECT_FALSE(state.stateLoaded || state.autoAnswer || state.isSubagentActive);
}

// Each of the 41 values, given alone, lands in its field.
struct FieldCase {
  // Used only in failure messages, to tell which row broke.
  const char* field;
  // Sets this one field and leaves the rest unset, which copyWith must read as "keep".
  Changes changes;
  // Has to be true after the change and false on a default record. A probe that also accepted the
  // default could not show that copyWith stored anything.
  std::function<bool(const State&)> holds;
};

// Applies each row to the same default record and runs the whole table over the result. With 41
// rows that is 41 probes that must hold and 41 times 40, or 1640, that must not, so a value
// written to the wrong field shows up twice: its own probe fails and a foreign one holds.
TEST(GoAgentSessionStateTest, CopyWithSetsEachGivenValueAndKeepsTheOthers) {
  const std::vector<ChatMessage> messages = {messageWith("m1")};
  // Values are chosen to differ from the defaults and from one another where fields share a type,
  // as with 11, 12 and 13 for the token counts. The runtimeStatus row looks through isProcessing()
  // instead of at the field, so it also relies on running being the status that counts as
  // processing.
  const std::vector<FieldCase> cases = {
      {"session",
       {.session = sessionWithId("s1")},
       [](const State& s) { return s.session && s.session->sessionId == "s1"; }},
      {"messages", {.messages = messages}, [](const State& s) { return s.messages.size() == 1; }},
      {"isConnected", {.isConnected = true}, [](const State& s) { return s.isConnected; }},
      {"workerConnected", {.workerConnected = true}, [](const State& s) { return s.workerConnected; }},
      {"phase",
       {.phase = GoAgentSessionPhase::ready},
       [](const State& s) { return s.phase == GoAgentSessionPhase::ready; }},
      {"runtimeStatus",
       {.runtimeStatus = SessionRuntimeStatus::running},
       [](const State& s) { return s.isProcessing(); }},
      {"streamingMessage", {.streamingMessage = "Hel"}, [](const State& s) { return s.streamingMessage == "Hel"; }},
      {"streamFoldOffset", {.streamFoldOffset = 3}, [](const State& s) { return s.streamFoldOffset == 3; }},
      {"streamFoldValid", {.streamFoldValid = true}, [](const State& s) { return s.streamFoldValid; }},
      {"isStreaming", {.isStreaming = true}, [](const State& s) { return s.isStreaming; }},
      {"streamingParts",
       {.streamingParts = std::vector<Part>{partWith("p1")}},
       [](const State& s) { return s.streamingParts.size() == 1; }},
      {"toolTimelineParts",
       {.toolTimelineParts = std::vector<Part>{partWith("p2")}},
       [](const State& s) { return s.toolTimelineParts.size() == 1; }},
      {"currentReasoning", {.currentReasoning = "why"}, [](const State& s) { return s.currentReasoning == "why"; }},
      {"pendingQuestion",
       {.pendingQuestion = std::make_shared<const PendingQuestion>(PendingQuestion{.id = "q1"})},
       [](const State& s) { return s.pendingQuestion && s.pendingQuestion->id == "q1"; }},
      {"agentStatus",
       {.agentStatus = AgentStatus::thinking},
       [](const State& s) { return s.agentStatus == AgentStatus::thinking; }},
      {"currentTool", {.currentTool = "measure"}, [](const State& s) { return s.currentTool == "measure"; }},
      {"currentToolContext",
       {.currentToolContext = "wall"},
       [](const State& s) { return s.currentToolContext == "wall"; }},
      {"error", {.error = "broke"}, [](const State& s) { return s.error == "broke"; }},
      {"connectionStatus",
       {.connectionStatus = SseConnectionStatus::reconnecting},
       [](const State& s) { return s.connectionStatus == SseConnectionStatus::reconnecting; }},
      {"currentAgentType", {.currentAgentType = "plan"}, [](const State& s) { return s.currentAgentType == "plan"; }},
      {"tokenUsage",
       {.tokenUsage = TokenUsage{{"input", 5}}},
       [](const State& s) { return s.tokenUsage && s.tokenUsage->at("input") == 5; }},
      {"llmInputTokens", {.llmInputTokens = 11}, [](const State& s) { return s.llmInputTokens == 11; }},
      {"llmOutputTokens", {.llmOutputTokens = 12}, [](const State& s) { return s.llmOutputTokens == 12; }},
      {"compactionThresholdTokens",
       {.compactionThresholdTokens = 13},
       [](const State& s) { return s.compactionThresholdTokens == 13; }},
      {"stateMetadata",
       {.stateMetadata = Json{{"k", 1}}},
       [](const State& s) {
         // No separate presence check is needed, because a record without metadata compares
         // unequal to this object.
         return s.stateMetadata == Json{{"k", 1}};
       }},
      {"isSubagentActive", {.isSubagentActive = true}, [](const State& s) { return s.isSubagentActive; }},
      {"subagentTool", {.subagentTool = "search"}, [](const State& s) { return s.subagentTool == "search"; }},
      {"subagentStatus", {.subagentStatus = "busy"}, [](const State& s) { return s.subagentStatus == "busy"; }},
      {"subagentRuntimeStates",
       {.subagentRuntimeStates = {{{"c1", SubagentRuntimeState{.subagentSessionId = "c1"}}}}},
       [](const State& s) { return s.subagentRuntimeStates.contains("c1"); }},
      {"lastSseEventTime", {.lastSseEventTime = at(100)}, [](const State& s) { return s.lastSseEventTime == at(100); }},
      {"autoAnswer", {.autoAnswer = true}, [](const State& s) { return s.autoAnswer; }},
      {"stateVersion",
       {.stateVersion = BigInteger(42)},
       [](const State& s) { return s.stateVersion == BigInteger(42); }},
      {"stateLoaded", {.stateLoaded = true}, [](const State& s) { return s.stateLoaded; }},
      {"suggestions",
       {.suggestions = std::vector<std::string>{"Next?"}},
       [](const State& s) { return s.suggestions.size() == 1 && s.suggestions[0] == "Next?"; }},
      {"queuedMessages",
       {.queuedMessages = std::vector<QueuedMessageData>{{.id = "q1"}}},
       [](const State& s) { return s.queuedMessages.size() == 1; }},
      {"todos",
       {.todos = std::vector<GoAgentTodoItem>{GoAgentTodoItem{}}},
       [](const State& s) { return s.todos.size() == 1; }},
      {"taskLineItems",
       {.taskLineItems = std::vector<GoAgentTaskLineItem>{GoAgentTaskLineItem{}}},
       [](const State& s) { return s.taskLineItems && s.taskLineItems->size() == 1; }},
      {"plan",
       {.plan = std::make_shared<const GoAgentPlanSummary>(GoAgentPlanSummary{.id = "p1"})},
       [](const State& s) { return s.plan && s.plan->id == "p1"; }},
      {"goal",
       {.goal = std::make_shared<const GoAgentGoalSummary>()},
       [](const State& s) { return s.goal != nullptr; }},
      {"mcpServers",
       {.mcpServers = std::vector<GoAgentMcpServer>{GoAgentMcpServer{}}},
       [](const State& s) { return s.mcpServers.size() == 1; }},
      {"lspServers",
       {.lspServers = std::vector<GoAgentLspServer>{GoAgentLspServer{}}},
       [](const State& s) { return s.lspServers.size() == 1; }},
  };
  // Stops before the loops when a row was lost or added. The number is written by hand, so a new
  // field needs both a row above and a new count here.
  ASSERT_EQ(cases.size(), 41U);
  // One record serves all rows, so a change that leaked from a copy into its source would still be
  // there for the rows after it.
  const State base;
  for (const FieldCase& row : cases) {
    // Starts from the base each time, not from the previous copy, so the rows do not build on one
    // another.
    const State next = base.copyWith(row.changes);
    EXPECT_TRUE(row.holds(next)) << row.field;
    // Guards two things: copyWith left its receiver alone, and the probe does tell the new value
    // from the default.
    EXPECT_FALSE(row.holds(base)) << row.field << ": the receiver is unchanged";
    // Every other field kept its value: the cases of the other fields still do not hold.
    for (const FieldCase& other : cases) {
      // Rows are told apart by address. Both loops therefore have to bind references to the
      // vector's elements; with copies the row would meet itself here and fail.
      if (&other != &row) {
        // For example, the streamFoldOffset row sets 3, while the llmInputTokens probe asks for 11
        // and must still see 0.
        EXPECT_FALSE(other.holds(next)) << row.field << " changed " << other.field;
      }
    }
  }
}

// Each clear flag empties its field, also when a value for it is given in the same call.
struct ClearCase {
  const char* flag;
  // Gives the field something to lose; the record built from it is the starting point of the later
  // checks.
  Changes value;
  // Holds the value and its flag together, a contradiction that the flag has to win.
  Changes valueAndFlag;
  // Leaves the value out, which without the flag would mean "keep what is there".
  Changes flagOnly;
  // True when the field is absent. An empty but present value is not "none".
  std::function<bool(const State&)> isNone;
};

// A null in the changes cannot stand for "empty this field", since an unset value already means
// "keep". The flags carry that meaning instead, and each is tried on a fresh record and on one
// that holds a value.
TEST(GoAgentSessionStateTest, EachClearFlagWinsOverAValueForTheSameField) {
  // Default-built objects are enough for this and the next two, as only the presence of the
  // pointer is tested.
  const auto plan = std::make_shared<const GoAgentPlanSummary>();
  const auto goal = std::make_shared<const GoAgentGoalSummary>();
  const auto question = std::make_shared<const PendingQuestion>();
  const std::vector<GoAgentTaskLineItem> items = {GoAgentTaskLineItem{}};
  // The clearStateMetadata row uses an empty JSON object on purpose: it has no entries but still
  // counts as metadata until the flag removes it.
  const std::vector<ClearCase> cases = {
      {"clearCurrentReasoning",
       {.currentReasoning = "r"},
       {.currentReasoning = "r", .clearCurrentReasoning = true},
       {.clearCurrentReasoning = true},
       [](const State& s) { return !s.currentReasoning; }},
      {"clearPendingQuestion",
       {.pendingQuestion = question},
       {.pendingQuestion = question, .clearPendingQuestion = true},
       {.clearPendingQuestion = true},
       [](const State& s) { return !s.pendingQuestion; }},
      {"clearCurrentTool",
       {.currentTool = "t"},
       {.currentTool = "t", .clearCurrentTool = true},
       {.clearCurrentTool = true},
       [](const State& s) { return !s.currentTool; }},
      {"clearCurrentToolContext",
       {.currentToolContext = "c"},
       {.currentToolContext = "c", .clearCurrentToolContext = true},
       {.clearCurrentToolContext = true},
       [](const State& s) { return !s.currentToolContext; }},
      {"clearError",
       {.error = "e"},
       {.error = "e", .clearError = true},
       {.clearError = true},
       [](const State& s) { return !s.error; }},
      {"clearStateMetadata",
       {.stateMetadata = Json::object()},
       {.stateMetadata = Json::object(), .clearStateMetadata = true},
       {.clearStateMetadata = true},
       [](const State& s) { return !s.stateMetadata; }},
      {"clearSubagentTool",
       {.subagentTool = "t"},
       {.subagentTool = "t", .clearSubagentTool = true},
       {.clearSubagentTool = true},
       [](const State& s) { return !s.subagentTool; }},
      {"clearSubagentStatus",
       {.subagentStatus = "s"},
       {.subagentStatus = "s", .clearSubagentStatus = true},
       {.clearSubagentStatus = true},
       [](const State& s) { return !s.subagentStatus; }},
      {"clearTaskLineItems",
       {.taskLineItems = items},
       {.taskLineItems = items, .clearTaskLineItems = true},
       {.clearTaskLineItems = true},
       [](const State& s) { return !s.taskLineItems; }},
      {"clearPlan",
       {.plan = plan},
       {.plan = plan, .clearPlan = true},
       {.clearPlan = true},
       [](const State& s) { return !s.plan; }},
      {"clearGoal",
       {.goal = goal},
       {.goal = goal, .clearGoal = true},
       {.clearGoal = true},
       [](const State& s) { return !s.goal; }},
  };
  // Must be raised together with the table whenever a clear flag gets a row.
  ASSERT_EQ(cases.size(), 11U);
  for (const ClearCase& row : cases) {
    const State holding = State{}.copyWith(row.value);
    // Proves that the value arrived. Without this check the flag tests below could pass on a field
    // that was never filled.
    EXPECT_FALSE(row.isNone(holding)) << row.flag;
    // Starts from a record without a value, so a value here could only come from this same call.
    EXPECT_TRUE(row.isNone(State{}.copyWith(row.valueAndFlag))) << row.flag << " with a value";
    // The plain use of a flag: the old value must go although no new one is named.
    EXPECT_TRUE(row.isNone(holding.copyWith(row.flagOnly))) << row.flag << " on a record holding one";
    // Here both an old and a new value are at hand, and neither may survive.
    EXPECT_TRUE(row.isNone(holding.copyWith(row.valueAndFlag))) << row.flag << " with a value, on a record holding one";
  }
}

// For these three fields a null in the changes is the same as not naming them, so what was once
// stored stays through each later copy. Code that wants a record without a session has to begin
// from a new one.
TEST(GoAgentSessionStateTest, TheSessionTheTokenUsageAndTheLastEventTimeCannotBeResetByCopyWith) {
  const State holding = State{}.copyWith(
      {.session = sessionWithId("s1"), .tokenUsage = TokenUsage{{"input", 1}}, .lastSseEventTime = at(5)});
  // Passes the nulls explicitly, to show that they are not taken as a request to empty the fields.
  const State kept =
      holding.copyWith({.session = nullptr, .tokenUsage = std::nullopt, .lastSseEventTime = std::nullopt});
  EXPECT_EQ(kept.session, holding.session);
  EXPECT_EQ(kept.tokenUsage, holding.tokenUsage);
  EXPECT_EQ(kept.lastSseEventTime, at(5));
  EXPECT_FALSE(State{}.session) << "only a new record has none";
}

// Copies are made for each small change, so an untouched list is passed on by reference instead of
// being copied message by message. Comparing lists then also tells whether a list was replaced.
TEST(GoAgentSessionStateTest, ACopySharesItsListsWhateverTheyHold) {
  std::vector<ChatMessage> messages;
  for (int n = 0; n < 100; ++n) messages.push_back(messageWith("m" + std::to_string(n)));
  const State holding = State{}.copyWith({.messages = messages, .toolTimelineParts = std::vector<Part>{partWith("p")}});
  // Changes a field that has nothing to do with the lists, so both lists must be carried over as
  // they are.
  const State copy = holding.copyWith({.isConnected = true});
  // Compares addresses, not contents: a copy of the 100 messages would have equal contents and
  // still fail.
  EXPECT_EQ(&copy.messages.items(), &holding.messages.items());
  EXPECT_EQ(&copy.toolTimelineParts.items(), &holding.toolTimelineParts.items());
  EXPECT_TRUE(copy.messages == holding.messages);
  // Hands in the same 100 messages again. They become a new list, which compares unequal to the
  // old one even though the contents match, so passing an unchanged vector to copyWith still
  // counts as a change.
  const State replaced = holding.copyWith({.messages = messages});
  EXPECT_FALSE(replaced.messages == holding.messages) << "a new list is a change, whatever it holds";
}

// A waiting session does not count as processing, and neither does one whose status is unknown.
TEST(GoAgentSessionStateTest, OnlyARunningSessionIsProcessing) {
  const std::vector<std::pair<SessionRuntimeStatus, bool>> cases = {{SessionRuntimeStatus::running, true},
                                                                    {SessionRuntimeStatus::idle, false},
                                                                    {SessionRuntimeStatus::waiting, false},
                                                                    {SessionRuntimeStatus::unknown, false}};
  for (const auto& [status, processing] : cases) {
    // The status text is added to the message because the expectation alone would show only two
    // booleans.
    EXPECT_EQ(State{}.copyWith({.runtimeStatus = status}).isProcessing(), processing) << status.toString();
  }
}

// The phases are pinned by position as well as by text, so inserting one in the middle or renaming
// one fails here.
TEST(GoAgentSessionStateTest, ThePhasesHaveTheirIndexOrderAndTextForm) {
  // The order has to match the enum, since the position in this list is used as the phase's
  // number.
  const std::vector<std::string> names = {
      "idle",  "creatingSession", "sessionCreated", "connectingStream", "streamConnected",
      "ready", "reconnecting",    "disconnected",   "workerOffline",    "sessionError"};
  for (std::size_t index = 0; index < names.size(); ++index) {
    // Index 5, for example, must give "GoAgentSessionPhase.ready".
    EXPECT_EQ(toString(static_cast<GoAgentSessionPhase>(index)), "GoAgentSessionPhase." + names[index]);
  }
  // Fixes two numbers independently of the list above, so reordering the enum and the names
  // together would still be noticed if it moved either phase.
  EXPECT_EQ(static_cast<int>(GoAgentSessionPhase::ready), 5);
  EXPECT_EQ(static_cast<int>(GoAgentSessionPhase::sessionError), 9);
}

}  // namespace
}  // namespace tessarel::go_agent_session_state_test

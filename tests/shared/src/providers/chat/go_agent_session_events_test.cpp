/*
 * Feeds single server events to a chat session controller and checks what each does to the session
 * state, the log and the adapter. The fixture starts a session, puts it into a chosen state where
 * needed and sends events by name, with an optional sequence number that decides whether an event
 * is still new. Streamed text is folded by byte offset, and when a piece is missing the controller
 * reads the whole state again. No durable bootstrap is set here, so the session runs in
 * compatibility mode, where a connect is followed by one delayed state read. Time moves by the
 * fake clock alone in the tests of polls and fallbacks.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/providers/chat/go_agent_trigger_announcement.h"
#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"

namespace tessarel::go_agent_session_events_test {
namespace {

using namespace std::chrono_literals;
using Phase = GoAgentSessionPhase;

class GoAgentSessionEventsTest : public test::GoAgentSessionTest {
 protected:
  // A connected session whose fold is valid at the end of `text`, as a projection leaves it.
  void initWithFold(const std::string& text) {
    // The session has to be started first, since the fold is laid over the state that init()
    // leaves. The offset is a count of bytes, not characters: "aé" gives 3.
    init();
    setState({.streamingMessage = text,
              .streamFoldOffset = static_cast<std::int64_t>(text.size()),
              .streamFoldValid = true,
              .isStreaming = true});
  }
  void token(const std::string& content, std::optional<std::int64_t> offset) {
    Json data = {{"content", content}};
    // Leaves the key out altogether when no offset is given, which the controller treats
    // differently from an offset of 0.
    if (offset) data["stream_offset"] = *offset;
    send("token", data);
  }
  void suggest(const std::string& text, std::optional<std::string> id) {
    // The content is itself JSON text holding an array, not an array in the event. The id is the
    // event's sequence number.
    send("suggestions", {{"content", Json::array({text}).dump()}}, std::move(id));
  }
  std::vector<std::string> suggestions() { return state().suggestions.items(); }
  // Part id and call id are fixed, so a second report built here concerns the same part and the
  // same tool call as the first.
  static Json toolPart(const std::string& status, const Json& arguments = Json::object()) {
    return {{"part",
             {{"id", "p1"},
              {"type", "tool"},
              {"status", status},
              {"tool", {{"tool_call_id", "call-1"}, {"name", "create_line_items"}, {"arguments", arguments}}}}}};
  }
};

// Sequence numbers.

TEST_F(GoAgentSessionEventsTest, AnEventAtOrBelowTheLastAppliedSequenceIsDroppedAndOneWithoutAlwaysPasses) {
  init();
  // The steps build on each other. After sequence 3 the events with 3 and 2 leave "a" in place,
  // the one without a number shows "d", and 4 is above 3 and shows "e".
  const struct {
    const char* label;
    const char* text;
    std::optional<std::string> id;
    const char* shown;
  } steps[] = {
      {"first", "a", "3", "a"},         {"the same sequence", "b", "3", "a"}, {"an older one", "c", "2", "a"},
      {"none", "d", std::nullopt, "d"}, {"a newer one", "e", "4", "e"},
  };
  for (const auto& step : steps) {
    suggest(step.text, step.id);
    EXPECT_EQ(suggestions(), (std::vector<std::string>{step.shown})) << step.label;
  }
}

TEST_F(GoAgentSessionEventsTest, AConnectedEventStartsTheSequencesAfresh) {
  init();
  suggest("a", "9");
  // The connected event itself carries 10, yet the following 2 is accepted. Neither the 9 before
  // it nor its own number may remain as the mark, or a stream that counts from the start again
  // would be ignored.
  send("connected", {{"worker_connected", true}}, "10");
  suggest("b", "2");
  EXPECT_EQ(suggestions(), (std::vector<std::string>{"b"}));
}

// The event table.

TEST_F(GoAgentSessionEventsTest, AConnectedEventSetsTheConnectionTheWorkerAndTheCountsAndArmsTheStateFallback) {
  init();
  setState({.error = "old failure"});
  // With no worker attached the phase stops at streamConnected instead of ready, and the worker
  // poll has a reason to run.
  send("connected", {{"status", "running"},
                     {"worker_connected", false},
                     {"agent_type", "plan"},
                     {"token_usage", {{"total", 10}, {"last_input_tokens", 3}}},
                     {"llm_output_tokens", 4},
                     {"compaction_threshold_tokens", 1000}});
  EXPECT_TRUE(state().isConnected);
  EXPECT_FALSE(state().workerConnected);
  EXPECT_EQ(state().phase, Phase::streamConnected);
  EXPECT_EQ(state().connectionStatus, SseConnectionStatus::connected);
  // A new connection clears the failure left by an earlier one.
  EXPECT_FALSE(state().error);
  EXPECT_EQ(state().runtimeStatus, SessionRuntimeStatus::running);
  EXPECT_EQ(state().currentAgentType, "plan");
  EXPECT_EQ(state().tokenUsage, (TokenUsage{{"total", 10}, {"last_input_tokens", 3}}));
  // Comes from last_input_tokens inside token_usage, not from a field of its own.
  EXPECT_EQ(state().llmInputTokens, 3);
  EXPECT_EQ(state().llmOutputTokens, 4);
  EXPECT_EQ(state().compactionThresholdTokens, 1000);

  // The read is delayed and not sent with the event; it follows within one second.
  EXPECT_EQ(agent_.stateReads("s1"), 0U);
  advance(1s);
  EXPECT_EQ(agent_.stateReads("s1"), 1U) << "the one fallback read of the state";
  advance(2s);
  EXPECT_EQ(agent_.sessionReads("s1"), 1U) << "the worker poll runs while no worker is attached";
  // The fallback fires once per connect, so ten more seconds add no state read.
  advance(10s);
  EXPECT_EQ(agent_.stateReads("s1"), 1U);
}

TEST_F(GoAgentSessionEventsTest, AConnectedEventWithAWorkerMakesTheSessionReady) {
  // The session reports no worker, so the start ends in streamConnected and the change to ready
  // can be seen.
  agent_.queueSession({.id = "s1", .workerConnected = false});
  init();
  ASSERT_EQ(state().phase, Phase::streamConnected);
  send("connected", {{"worker_connected", true}});
  EXPECT_EQ(state().phase, Phase::ready);
  // The poll of an unattached worker reads the session within three seconds, as the test above
  // shows; nine seconds without a read mean that it ended.
  advance(9s);
  EXPECT_EQ(agent_.sessionReads("s1"), 0U) << "the worker poll stopped";
}

TEST_F(GoAgentSessionEventsTest, ClearingTheChatKeepsGoalQueueSuggestionsAndToolServers) {
  init();
  // Kept in a variable so that the goal after the clear can be compared with the very one put in.
  const auto goal = std::make_shared<const GoAgentGoalSummary>(GoAgentGoalSummary{.objective = "Finish"});
  // The fields to be cleared get a value other than their cleared one, so a field that the clear
  // forgets shows up as a failure.
  setState({.messages = std::vector<ChatMessage>{ChatMessage{.id = "m1"}},
            .streamingMessage = "partial",
            .streamFoldValid = true,
            .isStreaming = true,
            .streamingParts = std::vector<Part>{Part{.id = "p"}},
            .toolTimelineParts = std::vector<Part>{Part{.id = "t"}},
            .currentReasoning = "thinking",
            .pendingQuestion = std::make_shared<const PendingQuestion>(PendingQuestion{.id = "q"}),
            .currentTool = "skill",
            .error = "boom",
            .isSubagentActive = true,
            .subagentTool = "x",
            .stateVersion = BigInteger(7),
            .stateLoaded = true,
            .suggestions = std::vector<std::string>{"next"},
            .queuedMessages = std::vector<QueuedMessageData>{QueuedMessageData{.id = "q1"}},
            .todos = std::vector<GoAgentTodoItem>{GoAgentTodoItem{.id = "t1"}},
            .taskLineItems = std::vector<GoAgentTaskLineItem>{GoAgentTaskLineItem{.id = "l1"}},
            .plan = std::make_shared<const GoAgentPlanSummary>(),
            .goal = goal,
            .mcpServers = std::vector<GoAgentMcpServer>{GoAgentMcpServer{.serverId = "mcp"}},
            .lspServers = std::vector<GoAgentLspServer>{GoAgentLspServer{.serverId = "lsp"}}});
  send("clear_chat", Json::object());
  const GoAgentSessionState& cleared = state();
  EXPECT_TRUE(cleared.messages.empty());
  EXPECT_EQ(cleared.streamingMessage, "");
  EXPECT_FALSE(cleared.streamFoldValid);
  EXPECT_FALSE(cleared.isStreaming);
  EXPECT_TRUE(cleared.streamingParts.empty());
  EXPECT_TRUE(cleared.toolTimelineParts.empty());
  EXPECT_FALSE(cleared.currentReasoning);
  EXPECT_FALSE(cleared.pendingQuestion);
  EXPECT_FALSE(cleared.currentTool);
  EXPECT_FALSE(cleared.error);
  EXPECT_FALSE(cleared.isSubagentActive);
  EXPECT_FALSE(cleared.subagentTool);
  // Version and loaded flag go back together, so the emptied state does not pass for one already
  // read from the server.
  EXPECT_EQ(cleared.stateVersion, BigInteger(0));
  EXPECT_FALSE(cleared.stateLoaded);
  EXPECT_TRUE(cleared.todos.empty());
  // The line items are optional: after a clear there is a list and it is empty, which is not the
  // same as no list.
  ASSERT_TRUE(cleared.taskLineItems);
  EXPECT_TRUE(cleared.taskLineItems->empty());
  EXPECT_FALSE(cleared.plan);
  EXPECT_EQ(cleared.goal, goal);
  EXPECT_EQ(cleared.queuedMessages.size(), 1U);
  EXPECT_EQ(cleared.suggestions.items(), (std::vector<std::string>{"next"}));
  EXPECT_EQ(cleared.mcpServers.size(), 1U);
  EXPECT_EQ(cleared.lspServers.size(), 1U);
}

TEST_F(GoAgentSessionEventsTest, AStatusChangeOfTheSessionMovesTheAgentStatusAndOneOfAnotherSessionIsIgnored) {
  init();
  setState({.agentStatus = AgentStatus::idle});
  // A status naming a different session must not touch this one; an event without a session id, as
  // the next one, is taken as its own.
  send("status_changed", {{"session_id", "other"}, {"new_status", "running"}});
  EXPECT_EQ(state().runtimeStatus, SessionRuntimeStatus::unknown);
  send("status_changed", {{"new_status", "running"}});
  EXPECT_EQ(state().runtimeStatus, SessionRuntimeStatus::running);
  EXPECT_EQ(state().agentStatus, AgentStatus::thinking);
  setState({.currentReasoning = "r", .agentStatus = AgentStatus::toolCalling, .currentTool = "skill"});
  // The status may also come nested under the event's name and in camel case. This form is
  // understood too, but a tool call in progress is not reset to thinking.
  send("status_changed", {{"status_changed", {{"newStatus", "running"}}}});
  EXPECT_EQ(state().agentStatus, AgentStatus::toolCalling) << "only an idle agent starts thinking";
  // An unreadable status is ignored as a whole; it does not turn the known status into unknown.
  send("status_changed", {{"new_status", "nonsense"}});
  EXPECT_EQ(state().runtimeStatus, SessionRuntimeStatus::running);
  // Turning idle ends whatever was in progress: the agent status follows, and the current tool and
  // reasoning are cleared.
  send("status_changed", {{"new_status", "idle"}});
  EXPECT_EQ(state().runtimeStatus, SessionRuntimeStatus::idle);
  EXPECT_EQ(state().agentStatus, AgentStatus::idle);
  EXPECT_FALSE(state().currentTool);
  EXPECT_FALSE(state().currentReasoning);
}

TEST_F(GoAgentSessionEventsTest, TurningIdleProbesTheFingerprintOnce) {
  int probes = 0;
  // Installed before init() so that the count also covers the start of the session, which adds no
  // probe of its own.
  adapter_->probe = [&probes](platform::Ref) {
    ++probes;
    return platform::Future<Json>::ready("v1");
  };
  init();
  send("status_changed", {{"new_status", "idle"}});
  EXPECT_EQ(probes, 1);
}

TEST_F(GoAgentSessionEventsTest, ASubagentStatusChangeUpdatesOnlyAKnownSubagent) {
  init();
  // The entry c1 is what makes the subagent known; a status change updates entries but does not
  // create them.
  setState({.subagentRuntimeStates = {{{"c1", SubagentRuntimeState{.subagentSessionId = "c1"}}}}});
  send("status_changed",
       {{"subagent_session_id", "c1"}, {"new_status", "running"}, {"timestamp", "2024-05-01T10:00:00Z"}});
  const SubagentRuntimeState& child = state().subagentRuntimeStates.at("c1");
  EXPECT_EQ(child.runtimeStatus, SessionRuntimeStatus::running);
  EXPECT_EQ(child.observedAt, DateTime::utc(2024, 5, 1, 10));
  // Nothing is filed for c9. Background task events behave differently and do create entries.
  send("status_changed", {{"subagent_session_id", "c9"}, {"new_status", "idle"}});
  EXPECT_EQ(state().subagentRuntimeStates.size(), 1U);
  EXPECT_EQ(state().runtimeStatus, SessionRuntimeStatus::unknown) << "the session's own status stays";
}

TEST_F(GoAgentSessionEventsTest, ATriggerUpdateWithAStateIsAnnouncedForTheSessionKey) {
  std::vector<std::optional<TriggerAnnouncement>> announced;
  const platform::ProviderSubscription listening = recordAnnouncements(announced);
  init();
  // The id is trimmed and the state is read regardless of case, so " t1 " and "FIRING" arrive as
  // "t1" and firing. The event carries no revision, which leaves 0.
  send("chat_trigger_updated", {{"chat_trigger", {{"id", " t1 "}, {"state", "FIRING"}}}});
  // Without a state there is nothing to tell, so this event adds no announcement.
  send("chat_trigger_updated", {{"chat_trigger", {{"id", "t2"}}}});
  ASSERT_EQ(announced.size(), 1U);
  EXPECT_EQ(announced[0], (TriggerAnnouncement{.id = "t1", .revision = 0, .state = AgentTriggerState::firing}));
}

TEST_F(GoAgentSessionEventsTest, ACloseEventDisconnectsThePhaseAndLeavesTheConnectionStatus) {
  init();
  setState({.runtimeStatus = SessionRuntimeStatus::running,
            .subagentRuntimeStates = {{{"c1", SubagentRuntimeState{.subagentSessionId = "c1",
                                                                   .runtimeStatus = SessionRuntimeStatus::running}}}}});
  send("close", {{"reason", "done"}});
  EXPECT_EQ(state().phase, Phase::disconnected);
  EXPECT_FALSE(state().isConnected);
  EXPECT_FALSE(state().workerConnected);
  EXPECT_EQ(state().runtimeStatus, SessionRuntimeStatus::unknown);
  // The subagents' statuses become unknown along with the session's own; a last known "running"
  // would otherwise remain after the close.
  EXPECT_EQ(state().subagentRuntimeStates.at("c1").runtimeStatus, SessionRuntimeStatus::unknown);
  // The close is an event inside the stream and not the loss of the stream, so the transport's
  // status is left alone.
  EXPECT_EQ(state().connectionStatus, SseConnectionStatus::connected);
}

TEST_F(GoAgentSessionEventsTest, TheSmallerEventsSetTheirFields) {
  init();
  send("thinking", {{"content", "hmm"}});
  EXPECT_EQ(state().agentStatus, AgentStatus::reasoning);
  send("heartbeat", Json::object());
  ASSERT_TRUE(state().lastSseEventTime);
  // The time is taken from the fake clock on arrival, not from the event; milliseconds times 1000
  // give microseconds.
  EXPECT_EQ(state().lastSseEventTime->microsecondsSinceEpoch(), clock_.wallMillis() * 1000);
  send("suggestions", {{"content", "[\"Add a room\",\"Price it\"]"}});
  EXPECT_EQ(suggestions(), (std::vector<std::string>{"Add a room", "Price it"}));
  send("question", {{"question", {{"id", "q1"}, {"question", "Which room?"}}}});
  EXPECT_FALSE(state().pendingQuestion) << "questions come with the projections";
}

TEST_F(GoAgentSessionEventsTest, QueueEventsAddAndRemoveEntriesOnce) {
  init();
  send("message_queued", {{"queued", {{"id", "q1"}, {"content", "next"}, {"position", 2}}}});
  // The id q1 is already queued, so the repeat changes neither content nor position.
  send("message_queued", {{"queued", {{"id", "q1"}, {"content", "again"}, {"position", 3}}}});
  // An entry without an id could not be removed later and is not added.
  send("message_queued", {{"queued", {{"id", ""}, {"content", "blank"}}}});
  ASSERT_EQ(state().queuedMessages.size(), 1U);
  EXPECT_EQ(state().queuedMessages[0].content, "next");
  EXPECT_EQ(lastRecordWith("Message queued via SSE at position 2")->value("queueId", ""), "q1");
  // An unknown id removes nothing and, as the missing log record shows, is not reported as a
  // removal either.
  send("message_dispatched", {{"queued", {{"id", "q9"}}}});
  EXPECT_EQ(state().queuedMessages.size(), 1U);
  EXPECT_FALSE(logged("Queued message removed"));
  // Dispatched and dequeued are handled alike: the entry leaves the queue whichever of the two
  // names it.
  send("message_dequeued", {{"queued", {{"id", "q1"}}}});
  EXPECT_TRUE(state().queuedMessages.empty());
  EXPECT_EQ(lastRecordWith("Queued message removed")->value("queueId", ""), "q1");
}

TEST_F(GoAgentSessionEventsTest, ToolServerEventsUpsertTheirServersInOrder) {
  init();
  // Builds the nested metadata with the server id and merges the extra fields into it.
  const auto server = [](const std::string& id, Json more = Json::object()) {
    Json metadata = {{"server_id", id}};
    metadata.update(more);
    return Json{{"state", {{"metadata", metadata}}}};
  };
  send("mcp_connecting", server("a"));
  send("mcp_connecting", server("b"));
  // Server a is updated in its place, so the list keeps the order of first appearance, a before b.
  send("mcp_ready", server("a", {{"tool_count", 5}}));
  send("mcp_failed", server("b", {{"error", "refused"}}));
  // Reports the status without an error. The "refused" from before must go, or a server that is
  // connecting again would still look failed.
  send("mcp_connecting", server("b"));
  // A blank server id names no server and adds no entry.
  send("mcp_ready", server(""));
  ASSERT_EQ(state().mcpServers.size(), 2U);
  EXPECT_EQ(state().mcpServers[0], (GoAgentMcpServer{.serverId = "a", .status = "ready", .toolCount = 5}));
  EXPECT_EQ(state().mcpServers[1], (GoAgentMcpServer{.serverId = "b", .status = "connecting"}))
      << "a new status without error clears the error";
  // The missing tool_count reads as 0 and is taken as "not told", so the 5 stays.
  send("mcp_ready", server("a"));
  EXPECT_EQ(state().mcpServers[0].toolCount, 5) << "a count of 0 keeps the old one";
  send("lsp_installing", server("go"));
  send("lsp_ready", server("go"));
  EXPECT_EQ(state().lspServers.items(), (std::vector<GoAgentLspServer>{{.serverId = "go", .status = "ready"}}));
}

TEST_F(GoAgentSessionEventsTest, BackgroundTaskEventsKeepOneEntryPerSubagent) {
  init();
  const auto task = [](Json metadata) { return Json{{"state", {{"metadata", std::move(metadata)}}}}; };
  // The task has no session yet, so its entry is filed under "subagent_" plus the task id.
  send("background_task_created", task({{"background_task_id", "bt1"}, {"description", "Measure"}}));
  ASSERT_EQ(state().subagentRuntimeStates.size(), 1U);
  EXPECT_TRUE(state().subagentRuntimeStates.contains("subagent_bt1")) << "named after its task until it has a session";
  // The same task now names its session. The entry moves from "subagent_bt1" to "c1" and keeps its
  // description; filing by session id alone would leave two entries for one subagent.
  send("background_task_started", task({{"background_task_id", "bt1"}, {"subagent_session_id", "c1"}}));
  ASSERT_EQ(state().subagentRuntimeStates.size(), 1U) << "found by its task and filed under its session";
  // The checks on this reference come before the next event, which may replace the entry.
  const SubagentRuntimeState& started = state().subagentRuntimeStates.at("c1");
  EXPECT_EQ(started.backgroundTaskId, "bt1");
  EXPECT_EQ(started.description, "Measure");
  send("background_task_completed",
       task({{"background_task_id", "bt1"}, {"subagent_session_id", "c1"}, {"result_preview", "Done"}}));
  ASSERT_EQ(state().subagentRuntimeStates.size(), 1U);
  EXPECT_EQ(state().subagentRuntimeStates.at("c1").taskState, "completed");
  send("background_task_event", task(Json::object()));
  EXPECT_EQ(state().subagentRuntimeStates.size(), 1U) << "an event naming no task changes nothing";
}

// The streaming fold.

TEST_F(GoAgentSessionEventsTest, TokensFoldByteExactlyAndAHoleInvalidatesTheFoldAndReadsTheState) {
  test::FakeHold stateRead;
  // Holds back the state read that the hole causes. Its answer would seat the fold again and hide
  // that the fold is invalid.
  agent_.holdStateReads(stateRead);
  initWithFold("0123456789");
  // Each step starts where the previous one ended. "bcde" at 11 meets a fold ending at 13, so its
  // first two bytes are already shown and "de" is appended, giving 15. "de" at 12 ends at 14 and
  // brings nothing new. "x" at 16 leaves byte 15 missing. "f" at 15 would fit, but the fold is no
  // longer valid, so it is not shown and no second read is started.
  const struct {
    const char* label;
    const char* content;
    std::int64_t offset;
    const char* shown;
    std::int64_t foldOffset;
    bool valid;
    std::size_t stateReads;
  } steps[] = {
      {"appends at the end", "abc", 10, "0123456789abc", 13, true, 0},
      {"an overlap appends the rest", "bcde", 11, "0123456789abcde", 15, true, 0},
      {"a repeat is dropped", "de", 12, "0123456789abcde", 15, true, 0},
      {"a hole", "x", 16, "0123456789abcde", 15, false, 1},
      {"waits for a projection", "f", 15, "0123456789abcde", 15, false, 1},
  };
  for (const auto& step : steps) {
    token(step.content, step.offset);
    EXPECT_EQ(state().streamingMessage, step.shown) << step.label;
    EXPECT_EQ(state().streamFoldOffset, step.foldOffset) << step.label;
    EXPECT_EQ(state().streamFoldValid, step.valid) << step.label;
    EXPECT_EQ(agent_.stateReads("s1"), step.stateReads) << step.label;
  }
}

TEST_F(GoAgentSessionEventsTest, TheStateReadAfterAHoleSeatsTheFoldAgain) {
  // The text has 20 bytes and the offset says 20, so the fold can continue exactly at its end.
  agent_.setState("s1", {{"version", 1}, {"streaming_text", "0123456789abcdefghij"}, {"streaming_text_offset", 20}});
  initWithFold("0123456789");
  // The fold ends at 10 and the token starts at 16, so six bytes are missing. The token itself is
  // not shown; the text that the state read brings replaces the message.
  token("xyz", 16);
  EXPECT_EQ(state().streamingMessage, "0123456789abcdefghij");
  EXPECT_TRUE(state().streamFoldValid);
  // Starts at the new end, 20, and is appended directly, which shows that the fold works again.
  token("klm", 20);
  EXPECT_EQ(state().streamingMessage, "0123456789abcdefghijklm");
}

TEST_F(GoAgentSessionEventsTest, ATokenWithoutOffsetInvalidatesTheFoldWithoutShowingIt) {
  initWithFold("Hi");
  // Without an offset there is no telling whether the text is new or a repeat, so it is not
  // appended.
  token(" there", std::nullopt);
  EXPECT_EQ(state().streamingMessage, "Hi");
  EXPECT_FALSE(state().streamFoldValid);
  // Unlike a hole, a missing offset does not trigger a state read.
  EXPECT_EQ(agent_.stateReads("s1"), 0U);
}

TEST_F(GoAgentSessionEventsTest, TokensBeforeAProjectionSeatedTheFoldAreNotShown) {
  init();
  // Offset 0 would match the empty message, yet no projection has made the fold valid so far, so
  // the token is held back from the display.
  token("Hello", 0);
  EXPECT_EQ(state().streamingMessage, "");
  EXPECT_FALSE(state().isStreaming);
}

TEST_F(GoAgentSessionEventsTest, AnOverlapEndingInsideATwoByteCharacterInvalidatesTheFoldAndReadsTheState) {
  test::FakeHold stateRead;
  agent_.holdStateReads(stateRead);
  initWithFold("a\xC3\xA9");  // "aé": three bytes
  // The fold ends at 3 and the token starts at 2, so one byte overlaps. Dropping it would cut the
  // token's "é" in half and append a stray continuation byte. The literal is split because "\xA9b"
  // would be read as one longer hex escape.
  token(
      "\xC3\xA9"
      "b",
      2);  // starts inside the "é" already shown
  EXPECT_EQ(state().streamingMessage, "a\xC3\xA9");
  EXPECT_FALSE(state().streamFoldValid);
  EXPECT_EQ(agent_.stateReads("s1"), 1U);
}

TEST_F(GoAgentSessionEventsTest, AnOverlapEndingAfterACharacterAppendsTheRest) {
  initWithFold("a\xC3\xA9");
  // The overlap of two bytes is exactly the "é", so the cut falls between characters. The two
  // bytes of "ü" are appended and the offset goes from 3 to 5.
  token("\xC3\xA9\xC3\xBC", 1);  // "éü" from byte 1
  EXPECT_EQ(state().streamingMessage, "a\xC3\xA9\xC3\xBC");
  EXPECT_EQ(state().streamFoldOffset, 5);
}

// Parts and tools.

TEST_F(GoAgentSessionEventsTest, AToolPartShowsItsToolWhileRunningAndStaysOneTimelineEntryWhenDone) {
  init();
  // The context names the first item and counts the others: three items give "Wall tiles (+2
  // more)".
  const Json items = Json::parse(R"({"items":[{"name":"Wall tiles"},{"name":"Grout"},{"name":"Sealant"}]})");
  send("part_updated", toolPart("running", items));
  EXPECT_EQ(state().currentTool, "create_line_items");
  EXPECT_EQ(state().currentToolContext, "Wall tiles (+2 more)");
  EXPECT_EQ(state().agentStatus, AgentStatus::toolCalling);
  ASSERT_EQ(state().toolTimelineParts.size(), 1U);
  ASSERT_EQ(state().streamingParts.size(), 1U);

  Json done = toolPart("completed");
  // The final report lacks the arguments on purpose, so that the entry can get them from the
  // running report and no other source.
  done["part"]["tool"].erase("arguments");
  done["part"]["tool"]["output"] = "3 items";
  // Arrives under a different event name than the first report but takes the same path; the part
  // id and call id tie the two together.
  send("part.completed", done);
  EXPECT_FALSE(state().currentTool);
  EXPECT_FALSE(state().currentToolContext);
  EXPECT_EQ(state().agentStatus, AgentStatus::toolCalling) << "a finished tool keeps the agent status";
  ASSERT_EQ(state().toolTimelineParts.size(), 1U);
  const Part& entry = state().toolTimelineParts[0];
  EXPECT_EQ(entry.status, ToolPartState::completed);
  EXPECT_EQ(entry.tool->output, "3 items");
  EXPECT_EQ(entry.tool->arguments, items) << "merged with the running report";
  ASSERT_EQ(state().streamingParts.size(), 1U) << "the same part id is replaced";
  EXPECT_EQ(state().streamingParts[0].status, ToolPartState::completed);
}

TEST_F(GoAgentSessionEventsTest, ReasoningAndSubagentPartsGoWhereTheyBelong) {
  init();
  // The reasoning text is trimmed for display.
  send("part", {{"part", {{"id", "r1"}, {"type", "reasoning"}, {"text", "  Weighing the options  "}}}});
  EXPECT_EQ(state().currentReasoning, "Weighing the options");
  EXPECT_EQ(state().agentStatus, AgentStatus::reasoning);
  // A blank text under the same part id means that the reasoning is over; it clears the field
  // instead of showing an empty line.
  send("part", {{"part", {{"id", "r1"}, {"type", "reasoning"}, {"text", " "}}}});
  EXPECT_FALSE(state().currentReasoning);
  // The subagent flag in the metadata sends this part to the timeline alone. The streamed parts
  // still hold just r1, whose two reports count as one.
  send("part", {{"part", {{"id", "s1"}, {"type", "text"}, {"metadata", {{"subagent", true}}}}}});
  EXPECT_EQ(state().toolTimelineParts.size(), 1U);
  EXPECT_EQ(state().streamingParts.size(), 1U) << "a subagent's part is no part of the streamed message";
}

TEST_F(GoAgentSessionEventsTest, AToolCallShowsTheToolAndItsContext) {
  init();
  // The context is taken from the arguments, here the search query.
  send(
      "tool_call",
      {{"tool_call", {{"tool_call_id", "c1"}, {"name", "do_web_search"}, {"arguments", {{"search_query", "tiles"}}}}}});
  EXPECT_EQ(state().currentTool, "do_web_search");
  EXPECT_EQ(state().currentToolContext, "tiles");
  EXPECT_EQ(state().agentStatus, AgentStatus::toolCalling);
  // A tool call sets what is shown as current; it adds no timeline entry, as a part would.
  EXPECT_TRUE(state().toolTimelineParts.empty());
  // This call has no arguments to take a context from. The old "tiles" must go, or it would be
  // shown beside the wrong tool.
  send("tool_call", {{"tool_call", {{"tool_call_id", "c2"}, {"name", "measure_wall"}}}});
  EXPECT_FALSE(state().currentToolContext);
}

TEST_F(GoAgentSessionEventsTest, AToolResultTellsTheAdapterWhichToolCompleted) {
  init();
  setState({.currentTool = "create_line_items", .currentToolContext = "Wall tiles"});
  // The name in the result wins over the current tool. The result also clears the current tool, so
  // the next event, which has no name, finds nothing to report.
  send("tool_result", {{"tool_result", {{"name", "get_line_items"}}}});
  send("tool_result", {{"tool_result", Json::object()}});
  EXPECT_EQ(*adapter_->completedTools, (std::vector<std::string>{"get_line_items"}))
      << "the named tool first; then neither a name nor a current tool";
  // Sets the tool again to reach the remaining case: a result without a name completes the tool
  // that is current.
  setState({.currentTool = "create_line_items", .currentToolContext = "Wall tiles"});
  send("tool_result", Json::object());
  EXPECT_EQ(*adapter_->completedTools, (std::vector<std::string>{"get_line_items", "create_line_items"}));
  EXPECT_FALSE(state().currentTool);
  EXPECT_FALSE(state().currentToolContext);
}

TEST_F(GoAgentSessionEventsTest, AfterAToolCompletedTheNextFingerprintIsANewBaseline) {
  Json value = "v1";
  // The probe reads the variable through a reference, so assigning to it changes what the next
  // poll sees.
  adapter_->probe = [&value](platform::Ref) { return platform::Future<Json>::ready(value); };
  init();
  setState({.runtimeStatus = SessionRuntimeStatus::running});
  // The first poll has nothing to compare with and makes "v1" the baseline.
  test::runUntilComplete(controller().pollFingerprint());
  value = "v2";
  // The completed tool discards the baseline. The next poll takes "v2" as the new one, since the
  // difference is the agent's own work.
  send("tool_result", {{"tool_result", {{"name", "create_line_items"}}}});
  test::runUntilComplete(controller().pollFingerprint());
  EXPECT_EQ(*adapter_->changes, 0) << "the tool's own change is no change to report";
  // Differs from the baseline "v2" with no tool in between, so this change is reported, and it is
  // the first.
  value = "v3";
  test::runUntilComplete(controller().pollFingerprint());
  EXPECT_EQ(*adapter_->changes, 1);
}

// Questions and permission requests.

TEST_F(GoAgentSessionEventsTest, APermissionRequestBecomesTheQuestionAndOnlyItsOwnResultClearsIt) {
  init();
  send("permission_request", {{"permission",
                               {{"id", "perm-1"},
                                {"kind", "file_write"},
                                {"data", {{"path", "notes.md"}}},
                                {"suggested_rule", "write:notes.md"}}}});
  ASSERT_TRUE(state().pendingQuestion);
  // Refers to the question owned by the state, so it is read before a result may clear that
  // question.
  const PendingQuestion& question = *state().pendingQuestion;
  // The wording is made from the request's kind and path; the event holds no finished question.
  EXPECT_EQ(question.question, "Write file at `notes.md`?");
  EXPECT_EQ(question.header, "Permission request");
  EXPECT_EQ(question.options, (std::vector<std::string>{"Approve", "Deny", "Always allow"}));
  const Json* received = lastRecordWith("Permission request received");
  ASSERT_NE(received, nullptr);
  EXPECT_EQ((*received)["permissionId"], "perm-1");

  // A result for another request leaves the question standing, so a late answer cannot dismiss
  // what the user is being asked now.
  send("permission_result", {{"permission_result", {{"id", "perm-2"}, {"decision", "approve"}}}});
  EXPECT_TRUE(state().pendingQuestion);
  send("permission_result", {{"permission_result", {{"id", "perm-1"}, {"decision", "approve"}}}});
  EXPECT_FALSE(state().pendingQuestion);
}

TEST_F(GoAgentSessionEventsTest, APermissionRequestWithoutPayloadIsLoggedAndChangesNothing) {
  init();
  // With nothing to ask, the event leaves a log record and must not put up an empty question.
  send("permission_request", Json::object());
  EXPECT_TRUE(logged("permission_request event missing payload"));
  EXPECT_FALSE(state().pendingQuestion);
}

TEST_F(GoAgentSessionEventsTest, AnAnsweredOrTimedOutQuestionIsClearedWhenItIsTheOnePending) {
  init();
  // Puts a question up directly, since question events do not set one.
  const auto pending = [this](const char* id) {
    setState({.pendingQuestion = std::make_shared<const PendingQuestion>(PendingQuestion{.id = id})});
  };
  pending("q1");
  send("question_answered", {{"question", {{"id", "q2"}, {"question", "?"}}}});
  EXPECT_TRUE(state().pendingQuestion) << "another question's answer";
  // Without an id the answer cannot be matched and is taken to mean the pending question. The one
  // before it names q2 and therefore leaves q1 in place.
  send("question_answered", {{"answer", "yes"}});
  EXPECT_FALSE(state().pendingQuestion) << "an answer without id clears whatever is pending";
  pending("q3");
  // A timeout is matched by id like an answer.
  send("question_timeout", {{"question", {{"id", "q3"}, {"question", "?"}}}});
  EXPECT_FALSE(state().pendingQuestion);
}

// Compaction, completion and errors.

TEST_F(GoAgentSessionEventsTest, ACompactionAddsOneNoticeAndTheContextTokens) {
  init();
  const Json compaction = {
      {"timestamp", "2024-05-01T10:00:00.123456Z"},
      {"compaction", {{"original_count", 120}, {"compacted_count", 8}, {"current_context_tokens", 45210}}}};
  send("compaction", compaction);
  // The same event again, as a reconnect may deliver it. Its notice gets the same id, so it is not
  // added twice.
  send("compaction", compaction);
  ASSERT_EQ(state().messages.size(), 1U);
  const ChatMessage& notice = state().messages[0];
  // The id joins the timestamp in microseconds and the two message counts, so equal events give
  // equal ids and a later compaction gives a new one.
  EXPECT_EQ(notice.id, "compaction_notice_1714557600123456_120_8");
  EXPECT_EQ(notice.role, "system");
  EXPECT_EQ(notice.content, "Conversation compacted - 120 -> 8 messages. Current context: 45,210 tokens.");
  EXPECT_EQ(notice.timestamp, DateTime::utc(2024, 5, 1, 10, 0, 0, 123456));
  // The context size after the compaction also becomes the input token count; 45210 is shown there
  // without the separator used in the text.
  EXPECT_EQ(state().llmInputTokens, 45210);
}

TEST_F(GoAgentSessionEventsTest, CompletionEmptiesTheStreamedAnswerAndKeepsTheTimeline) {
  initWithFold("Hello");
  // The timeline entry is set next to the streamed part to show the difference: completion empties
  // the streamed parts and leaves the timeline.
  setState({.streamingParts = std::vector<Part>{Part{.id = "p"}},
            .toolTimelineParts = std::vector<Part>{Part{.id = "t"}},
            .currentReasoning = "r",
            .currentTool = "skill",
            .currentAgentType = "orchestrator"});
  send("complete", {{"finish_reason", "stop"}});
  EXPECT_EQ(state().streamingMessage, "");
  EXPECT_FALSE(state().isStreaming);
  // The answer is finished, so late tokens must not be folded onto the emptied message.
  EXPECT_FALSE(state().streamFoldValid);
  EXPECT_TRUE(state().streamingParts.empty());
  EXPECT_EQ(state().toolTimelineParts.size(), 1U);
  EXPECT_FALSE(state().currentReasoning);
  EXPECT_FALSE(state().currentTool);
  EXPECT_EQ(state().currentAgentType, "orchestrator");
  EXPECT_EQ(lastRecordWith("Agent response complete")->value("finishReason", ""), "stop");

  // This one reason also changes the agent type. The "stop" before it left "orchestrator" in
  // place.
  send("complete", {{"finish_reason", "orchestrator_complete"}});
  EXPECT_EQ(state().currentAgentType, "build");
  EXPECT_TRUE(logged("Orchestrator completed, switching to build mode"));
}

TEST_F(GoAgentSessionEventsTest, AnAgentErrorIsLoggedKeptAndShownAsANote) {
  initWithFold("Half an answ");
  // A timeline entry is added because an error clears the timeline, in contrast to a normal
  // completion.
  setState({.toolTimelineParts = std::vector<Part>{Part{.id = "t"}}});
  send("error", {{"error", "Model overloaded"}});
  EXPECT_EQ(lastRecordWith("Agent error")->value("error", ""), "Model overloaded");
  EXPECT_EQ(state().error, "Model overloaded");
  // The half-finished answer is thrown away with its fold; what remains visible is the note.
  EXPECT_EQ(state().streamingMessage, "");
  EXPECT_FALSE(state().isStreaming);
  EXPECT_FALSE(state().streamFoldValid);
  EXPECT_TRUE(state().toolTimelineParts.empty());
  ASSERT_EQ(state().messages.size(), 1U);
  EXPECT_EQ(state().messages[0].role, "system");
  // The state's error field keeps the bare text, while the note in the transcript gets the prefix.
  EXPECT_EQ(state().messages[0].content, "Error: Model overloaded");
}

}  // namespace
}  // namespace tessarel::go_agent_session_events_test

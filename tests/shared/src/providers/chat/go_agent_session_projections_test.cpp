/*
 * Feeds named server events and scripted state reads into one chat session controller and checks
 * the state it publishes. Local state is seeded directly, an event is sent, and the result is
 * compared, so each case isolates one rule for merging server data with what the client already
 * holds. Ordering rests on the state version, and snapshots, diffs and full reads treat an equal
 * or older version differently. The fallback read depends on the fake clock, so tests that want it
 * must connect and then advance a second. Some cases also count publications or hold a reply to
 * check what happens while a read is under way.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"

namespace tessarel::go_agent_session_projections_test {
namespace {

using namespace std::chrono_literals;
using Phase = GoAgentSessionPhase;

// Builds a message as the server sends it. The role defaults to assistant, so a test names it just
// for the user's side of a conversation.
Json message(const std::string& id, const std::string& content, const std::string& role = "assistant") {
  return {{"id", id}, {"role", role}, {"content", content}};
}

// Keeps order and duplicates, so comparing the result with a list also checks that a merge put
// each message in its place once.
std::vector<std::string> idsOf(const SharedList<ChatMessage>& messages) {
  std::vector<std::string> ids;
  for (const ChatMessage& m : messages) ids.push_back(m.id);
  return ids;
}

// Adds short forms for the events and local states these tests repeat. The event helpers go
// through send like any server event, while version, runningTool and pending write the state
// directly and so bypass the version checks under test.
class GoAgentSessionProjectionsTest : public test::GoAgentSessionTest {
 protected:
  // The payload may leave out state_version; several tests do so, and the snapshot is then applied
  // without a version comparison getting in the way.
  void runtime(Json payload) { send("runtime.snapshot", payload); }
  void transcript(Json payload) { send("transcript.snapshot", payload); }
  // The version travels as a decimal string in content, beside the diff and not inside it.
  void diff(Json stateDiff, const std::string& version) {
    send("state_changed", {{"content", version}, {"state_diff", std::move(stateDiff)}});
  }
  // Marks the state as loaded too, so the version stands for a state the client really holds.
  void version(long long value) { setState({.stateVersion = BigInteger(value), .stateLoaded = true}); }
  // Puts the client in the middle of a tool call. The context text is set here because the
  // payloads in these tests carry none, so its survival shows that the local value was kept.
  void runningTool() {
    setState({.runtimeStatus = SessionRuntimeStatus::running,
              .agentStatus = AgentStatus::toolCalling,
              .currentTool = "create_line_items",
              .currentToolContext = "Wall tiles"});
  }
  // Seeds just an id, which is enough for the later events to refer to the same question.
  void pending(const char* id) {
    setState({.pendingQuestion = std::make_shared<const PendingQuestion>(PendingQuestion{.id = id})});
  }
  // Counts the states the controller publishes from now on.
  void countPublishes() {
    // The subscription is stored in the fixture because counting has to go on after this function
    // returns.
    counting_ = container_.listen(goAgentSessionControllerProvider(test::kChatKey),
                                  [this](const GoAgentSessionState*, const GoAgentSessionState&) { ++publishes; });
  }

  int publishes = 0;

 private:
  // The callback writes to publishes through this. As a member of the derived fixture the
  // subscription is destroyed before the base's container_.
  platform::ProviderSubscription counting_;
};

// Versions.

TEST_F(GoAgentSessionProjectionsTest, AnOlderSnapshotIsIgnoredUnlessItIsABaseline) {
  init();
  version(9);
  // 7 is below the local 9, so the whole event is dropped, status included, and not merely its
  // version number.
  runtime({{"state_version", 7}, {"status", "running"}});
  EXPECT_EQ(state().stateVersion, BigInteger(9));
  EXPECT_EQ(state().runtimeStatus, SessionRuntimeStatus::unknown);
  // A baseline is allowed to move the version backwards, here from 9 to 7, and its fields are
  // applied with it.
  runtime({{"state_version", 7}, {"baseline", true}, {"status", "running"}});
  EXPECT_EQ(state().stateVersion, BigInteger(7));
  EXPECT_EQ(state().runtimeStatus, SessionRuntimeStatus::running);
}

TEST_F(GoAgentSessionProjectionsTest, ADiffOfTheCurrentVersionIsIgnoredWhileASnapshotOfItIsApplied) {
  init();
  version(5);
  // A diff must be strictly newer: 5 against 5 is dropped, 6 against 5 is applied and raises the
  // local version to 6.
  diff({{"status", "running"}}, "5");
  EXPECT_EQ(state().runtimeStatus, SessionRuntimeStatus::unknown);
  diff({{"status", "running"}}, "6");
  EXPECT_EQ(state().runtimeStatus, SessionRuntimeStatus::running);
  EXPECT_EQ(state().stateVersion, BigInteger(6));
  // A snapshot is stale only when it is lower, so 6 against 6 still replaces the status.
  runtime({{"state_version", 6}, {"status", "idle"}});
  EXPECT_EQ(state().runtimeStatus, SessionRuntimeStatus::idle);
}

TEST_F(GoAgentSessionProjectionsTest, VersionsCompareAsIntegersOfAnySize) {
  init();
  // This is 2^63, one more than a signed 64-bit integer can hold, so a version kept in such a type
  // would overflow. It is parsed from text to reach the controller as an integer.
  runtime({{"state_version", Json::parse("9223372036854775808")}, {"status", "running"}});
  EXPECT_EQ(state().stateVersion.toString(), "9223372036854775808");
  // As doubles, 2^63 - 1 and 2^63 round to the same number, and the snapshot would then count as
  // equal and be applied. Staying at running shows that the comparison is exact.
  runtime({{"state_version", Json::parse("9223372036854775807")}, {"status", "idle"}});
  EXPECT_EQ(state().runtimeStatus, SessionRuntimeStatus::running) << "one below is stale";
}

TEST_F(GoAgentSessionProjectionsTest, AfterATypedSnapshotStateDiffsAreIgnoredUntilTheNextConnection) {
  init();
  // Carries no state_version, so what stops the following diff is the arrival of a typed snapshot
  // and not an old version.
  send("board.snapshot", {{"todos", Json::array()}});
  diff({{"status", "running"}}, "3");
  // A change without a diff would otherwise ask for a state read, so the read count is checked as
  // well as the status.
  send("state_changed", {{"content", "4"}});
  EXPECT_EQ(state().runtimeStatus, SessionRuntimeStatus::unknown);
  EXPECT_EQ(agent_.stateReads("s1"), 0U);
  // A new connection forgets that typed snapshots were seen. The same version 3 then applies,
  // which also shows that the ignored diff had not raised the local version.
  send("connected", {{"worker_connected", true}});
  diff({{"status", "running"}}, "3");
  EXPECT_EQ(state().runtimeStatus, SessionRuntimeStatus::running);
}

// The runtime snapshot and the keep-local-tool rule.

TEST_F(GoAgentSessionProjectionsTest, ARuntimeSnapshotSetsTheRuntimeFields) {
  init();
  // Seeds a key the snapshot does not carry, to tell replacing the metadata from merging into it:
  // afterwards only mode is left.
  setState({.stateMetadata = Json{{"old", true}}});
  runtime({{"state_version", 2},
           {"status", "running"},
           {"agent_status", "tool_calling"},
           {"current_tool", "skill"},
           {"pending_question", {{"id", "q1"}, {"question", "Which room?"}}},
           {"token_usage", {{"total", 50}, {"cost", 1.5}}},
           {"llm_input_tokens", 30},
           {"llm_output_tokens", 20},
           {"compaction_threshold_tokens", 9000},
           {"agent_type", "plan"},
           {"error", "slow"},
           {"state_metadata", {{"mode", "draft"}}},
           {"auto_answer", true}});
  const GoAgentSessionState& s = state();
  EXPECT_EQ(s.stateVersion, BigInteger(2));
  EXPECT_TRUE(s.stateLoaded);
  EXPECT_EQ(s.runtimeStatus, SessionRuntimeStatus::running);
  EXPECT_EQ(s.agentStatus, AgentStatus::fromString("tool_calling"));
  EXPECT_EQ(s.currentTool, "skill");
  ASSERT_TRUE(s.pendingQuestion);
  EXPECT_EQ(s.pendingQuestion->question, "Which room?");
  // The fractional cost is left out of the usage, and the integer total stays.
  EXPECT_EQ(s.tokenUsage, (TokenUsage{{"total", 50}}));
  EXPECT_EQ(s.llmInputTokens, 30);
  EXPECT_EQ(s.llmOutputTokens, 20);
  EXPECT_EQ(s.compactionThresholdTokens, 9000);
  EXPECT_EQ(s.currentAgentType, "plan");
  EXPECT_EQ(s.error, "slow");
  EXPECT_EQ(s.stateMetadata, (Json{{"mode", "draft"}}));
  EXPECT_TRUE(s.autoAnswer);

  // Leaves out most fields on purpose. An absent question, error or metadata means there is none
  // now and clears the local value, while the agent type, token counts and auto answer keep their
  // last value.
  runtime({{"state_version", 3}, {"status", "idle"}, {"agent_status", "tool_calling"}});
  EXPECT_EQ(state().agentStatus, AgentStatus::idle) << "the agent status counts only while running";
  EXPECT_FALSE(state().pendingQuestion);
  EXPECT_FALSE(state().error);
  EXPECT_FALSE(state().stateMetadata);
  EXPECT_EQ(state().currentAgentType, "plan") << "kept when absent";
  EXPECT_EQ(state().llmInputTokens, 30);
  EXPECT_TRUE(state().autoAnswer);
}

TEST_F(GoAgentSessionProjectionsTest, ARuntimeSnapshotWithoutToolEndsARunningToolWhileADiffKeepsIt) {
  init();
  runningTool();
  // The diff says thinking and names no tool. The local tool wins, and the agent status must stay
  // at tool calling with it, or the state would show a tool that nobody is running.
  diff({{"status", "running"}, {"agent_status", "thinking"}}, "1");
  EXPECT_EQ(state().currentTool, "create_line_items") << "the keep-local-tool rule";
  EXPECT_EQ(state().agentStatus, AgentStatus::toolCalling);
  EXPECT_EQ(state().currentToolContext, "Wall tiles");
  diff({{"status", "running"}, {"agent_status", "tool_calling"}, {"current_tool", "skill"}}, "2");
  EXPECT_EQ(state().currentTool, "skill") << "a tool of the server's own replaces it";
  // A runtime snapshot describes the whole runtime, so a missing tool means that it has ended. The
  // agent status then follows the server again.
  runtime({{"status", "running"}, {"agent_status", "thinking"}});
  EXPECT_FALSE(state().currentTool);
  EXPECT_EQ(state().agentStatus, AgentStatus::thinking);
}

TEST_F(GoAgentSessionProjectionsTest, AStateReadKeepsARunningToolAndItsContextOrEndsBoth) {
  agent_.setState("s1", {{"version", 1}, {"status", "running"}, {"agent_status", "thinking"}});
  init();
  runningTool();
  // Connecting schedules the fallback read, and advancing one second makes it happen.
  send("connected", {{"worker_connected", true}});
  advance(1s);
  // Without a read the local tool would be untouched anyway and the checks below would prove
  // nothing.
  ASSERT_EQ(agent_.stateReads("s1"), 1U);
  EXPECT_EQ(state().currentTool, "create_line_items");
  EXPECT_EQ(state().currentToolContext, "Wall tiles");
  EXPECT_EQ(state().agentStatus, AgentStatus::toolCalling);

  // With the session idle no tool can be running, so the read ends the tool, its context and the
  // tool calling status together.
  agent_.setState("s1", {{"version", 2}, {"status", "idle"}});
  send("connected", {{"worker_connected", true}});
  advance(1s);
  EXPECT_FALSE(state().currentTool);
  EXPECT_FALSE(state().currentToolContext);
  EXPECT_EQ(state().agentStatus, AgentStatus::idle);
}

// Questions.

TEST_F(GoAgentSessionProjectionsTest, AnAnsweredQuestionNeverReturnsThroughASnapshotOrADiffButAStateReadBringsIt) {
  init();
  pending("q1");
  // Clears the question and also remembers its id as answered. The server may go on reporting the
  // question for a while, and the user must not be asked again.
  send("question_answered", {{"question", {{"id", "q1"}, {"question", "Which room?"}}}});
  const Json question = {{"id", "q1"}, {"question", "Which room?"}};
  runtime({{"pending_question", question}});
  EXPECT_FALSE(state().pendingQuestion);
  diff({{"pending_question", question}}, "5");
  EXPECT_FALSE(state().pendingQuestion);
  // Version 6 is above every version sent before, so this read cannot be discarded as older. A
  // full read is taken at its word and brings back even an answered question.
  agent_.setState("s1", {{"version", 6}, {"pending_question", question}});
  send("connected", {{"worker_connected", true}});
  advance(1s);
  ASSERT_TRUE(state().pendingQuestion);
  EXPECT_EQ(state().pendingQuestion->id, "q1");
}

TEST_F(GoAgentSessionProjectionsTest, ATimedOutQuestionMayComeBack) {
  init();
  pending("q1");
  // A timeout clears the pending question but does not mark it as answered, so a later snapshot
  // with the same id is shown again.
  send("question_timeout", {{"question", {{"id", "q1"}, {"question", "?"}}}});
  EXPECT_FALSE(state().pendingQuestion);
  runtime({{"pending_question", {{"id", "q1"}, {"question", "?"}}}});
  EXPECT_TRUE(state().pendingQuestion);
}

// The streamed text.

TEST_F(GoAgentSessionProjectionsTest, AProjectionSeatsTheFoldOnlyWithAnOffsetAndNeverMovesItBack) {
  init();
  // The offset is the position just after the given text: Hello has five characters, so folding
  // continues at 5.
  runtime({{"streaming_text", "Hello"}, {"streaming_text_offset", 5}});
  EXPECT_EQ(state().streamingMessage, "Hello");
  EXPECT_TRUE(state().isStreaming);
  EXPECT_TRUE(state().streamFoldValid);
  EXPECT_EQ(state().streamFoldOffset, 5);
  // The token starts at 5, exactly where the fold ends, and is appended. Its six characters move
  // the fold to 11.
  send("token", {{"content", " world"}, {"stream_offset", 5}});
  EXPECT_EQ(state().streamingMessage, "Hello world");

  // The server's text ends at 3 while the fold is at 11. Taking it would remove text already on
  // screen, and the next token at 11 would no longer fit.
  runtime({{"streaming_text", "Hel"}, {"streaming_text_offset", 3}});
  EXPECT_EQ(state().streamingMessage, "Hello world") << "the server is behind the local fold";
  EXPECT_EQ(state().streamFoldOffset, 11);
  diff({{"streaming_text", "He"}, {"streaming_text_offset", 2}}, "1");
  EXPECT_EQ(state().streamingMessage, "Hello world");

  // The text is still taken over, but its position in the stream is unknown, so the fold has to be
  // marked invalid.
  runtime({{"streaming_text", "Other"}});
  EXPECT_EQ(state().streamingMessage, "Other");
  EXPECT_FALSE(state().streamFoldValid) << "a projection without offset leaves nothing to fold onto";
}

TEST_F(GoAgentSessionProjectionsTest, ATranscriptHoldingTheStreamedAnswerEmptiesTheStreamedText) {
  init();
  runtime({{"streaming_text", "Hello"}, {"streaming_text_offset", 5}});
  // The blanks around the stored answer do not prevent the match with the streamed Hello. Once the
  // answer is in the transcript, keeping the streamed copy would show it twice.
  transcript({{"complete", true}, {"messages", {message("u1", "Hi", "user"), message("m1", " Hello ")}}});
  EXPECT_EQ(idsOf(state().messages), (std::vector<std::string>{"u1", "m1"}));
  EXPECT_EQ(state().streamingMessage, "");
  EXPECT_FALSE(state().isStreaming);
  EXPECT_FALSE(state().streamFoldValid);
}

TEST_F(GoAgentSessionProjectionsTest, ATranscriptWithoutTheStreamedAnswerKeepsTheStreamedText) {
  init();
  runtime({{"streaming_text", "Hello"}, {"streaming_text_offset", 5}});
  // This transcript holds just an earlier answer, so the streamed text exists nowhere else and
  // must stay, together with its fold.
  transcript({{"messages", {message("m0", "Earlier answer")}}});
  EXPECT_EQ(state().streamingMessage, "Hello");
  EXPECT_TRUE(state().streamFoldValid);
}

// The transcript snapshot.

TEST_F(GoAgentSessionProjectionsTest, ATranscriptSnapshotReplacesTheTranscriptTimelineAndReasoning) {
  init();
  // The server does not know this message. It has to survive the replacement below and is placed
  // after the server's messages.
  controller().addSystemMessage("Local note");
  const Json reasoning = {{"id", "r"}, {"type", "reasoning"}, {"text", " Checking "}};
  const Json tool = {{"id", "t"}, {"type", "tool"}, {"tool", {{"tool_call_id", "c1"}, {"name", "skill"}}}};
  // The string in the list is skipped without rejecting the rest, leaving u1, m1 and the local
  // note. The timeline and the reasoning are derived from the parts of m1, with the blanks around
  // the reasoning trimmed.
  transcript(
      {{"state_version", 4},
       {"messages", {message("u1", "Hi", "user"), "not a message", {{"id", "m1"}, {"parts", {reasoning, tool}}}}}});
  EXPECT_EQ(idsOf(state().messages).size(), 3U);
  EXPECT_EQ(state().messages[0].id, "u1");
  EXPECT_EQ(state().messages[1].id, "m1");
  EXPECT_EQ(state().messages[2].content, "Local note");
  EXPECT_EQ(state().toolTimelineParts.size(), 1U);
  EXPECT_EQ(state().currentReasoning, "Checking");
  EXPECT_EQ(state().stateVersion, BigInteger(4));
  EXPECT_TRUE(state().stateLoaded);
  // Without a complete key the transcript counts as whole, so what was derived from the former
  // messages is dropped as well.
  transcript({{"messages", {message("u1", "Hi", "user")}}});
  EXPECT_FALSE(state().currentReasoning) << "a whole transcript without reasoning clears it";
  EXPECT_TRUE(state().toolTimelineParts.empty());
}

TEST_F(GoAgentSessionProjectionsTest, ASuffixIsSplicedOntoTheLocalTranscript) {
  init();
  transcript({{"messages", {message("m1", "a"), message("m2", "b")}}});
  // Neither value comes from a message, so finding both afterwards shows that a suffix adds to the
  // timeline and reasoning instead of rebuilding them from nothing.
  setState({.toolTimelineParts = std::vector<Part>{Part{.id = "old"}}, .currentReasoning = "kept"});
  // The suffix starts at m2, which exists locally. Everything before it is kept, m2 is replaced by
  // the new version and m3 is appended.
  transcript({{"complete", false}, {"messages", {message("m2", "b2"), message("m3", "c")}}});
  EXPECT_EQ(idsOf(state().messages), (std::vector<std::string>{"m1", "m2", "m3"}));
  EXPECT_EQ(state().messages[1].content, "b2");
  EXPECT_EQ(state().currentReasoning, "kept");
  EXPECT_EQ(state().toolTimelineParts.size(), 1U) << "seeded with the timeline there was";
  // The splice succeeded, so no full read is needed to repair the transcript.
  EXPECT_EQ(agent_.stateReads("s1"), 0U);
}

TEST_F(GoAgentSessionProjectionsTest, ASuffixThatCannotBeSplicedStartsOneFullStateReadAtATime) {
  // Keeps the first read open, so that the second suffix arrives while it is still under way.
  test::FakeHold stateRead;
  agent_.holdStateReads(stateRead);
  agent_.setState("s1", {{"version", 3}, {"messages", {message("m0", "x"), message("m9", "z")}}});
  init();
  // The local transcript is empty, so m9 has no place to attach to. The read starts at once,
  // without the delay that follows a connect.
  transcript({{"complete", false}, {"messages", {message("m9", "z")}}});
  // An empty suffix has no first message to look for and cannot be spliced either, but it must not
  // start a second read beside the open one.
  transcript({{"complete", false}, {"messages", Json::array()}});
  EXPECT_EQ(agent_.stateReads("s1"), 1U);
  stateRead.release();
  settle();
  EXPECT_EQ(idsOf(state().messages), (std::vector<std::string>{"m0", "m9"}));
  // m8 is in neither m0 nor m9, so the splice fails again and a new read is allowed.
  transcript({{"complete", false}, {"messages", {message("m8", "y")}}});
  EXPECT_EQ(agent_.stateReads("s1"), 2U) << "the first read has ended";
}

// The other typed snapshots.

TEST_F(GoAgentSessionProjectionsTest, TheBoardQueueAndSubagentSnapshotsReplaceTheirSlices) {
  init();
  // One subagent will be missing from the later snapshot and one will be in it, to show that the
  // list replaces the map instead of adding to it.
  setState(
      {.subagentRuntimeStates = {{{"gone", SubagentRuntimeState{.subagentSessionId = "gone"}},
                                  {"c1", SubagentRuntimeState{.subagentSessionId = "c1", .description = "Measure"}}}}});
  send("board.snapshot", {{"state_version", 1},
                          {"taskLineItems", {{{"id", "l1"}, {"name", "Tiles"}}}},
                          {"todos", {{{"id", "t1"}, {"content", "Check"}}, "skip"}},
                          {"plan", {{"id", "p1"}, {"name", "Plan"}}}});
  ASSERT_TRUE(state().taskLineItems);
  EXPECT_EQ(state().taskLineItems->size(), 1U);
  EXPECT_EQ(state().todos.size(), 1U);
  ASSERT_TRUE(state().plan);
  EXPECT_EQ(state().plan->name, "Plan");
  EXPECT_EQ(state().stateVersion, BigInteger(1));
  EXPECT_FALSE(state().stateLoaded) << "a board is no state of the conversation";
  send("board.snapshot", {{"todos", "none"}});
  EXPECT_TRUE(state().todos.empty());
  EXPECT_TRUE(state().taskLineItems->empty());
  EXPECT_FALSE(state().plan);

  // The position sent by the server is not used. Items are numbered from 1 in list order, so 9
  // becomes 1 and the item without a position gets 2.
  send("prompt_queue.snapshot", {{"items", {{{"id", "q1"}, {"position", 9}}, {{"id", "q2"}}}}});
  ASSERT_EQ(state().queuedMessages.size(), 2U);
  EXPECT_EQ(state().queuedMessages[0].position, 1);
  EXPECT_EQ(state().queuedMessages[1].position, 2);

  // The entry with an empty id has no key to be stored under and is dropped, so three items give
  // two states.
  send("subagents.snapshot", {{"items",
                               {{{"subagent_session_id", "c1"}, {"status", "running"}},
                                {{"subagent_session_id", "c2"}, {"status", "idle"}},
                                {{"subagent_session_id", ""}}}}});
  ASSERT_EQ(state().subagentRuntimeStates.size(), 2U);
  EXPECT_FALSE(state().subagentRuntimeStates.contains("gone"));
  EXPECT_EQ(state().subagentRuntimeStates.at("c1").runtimeStatus, SessionRuntimeStatus::running);
  EXPECT_EQ(state().subagentRuntimeStates.at("c2").runtimeStatus, SessionRuntimeStatus::idle);
}

// State diffs.

TEST_F(GoAgentSessionProjectionsTest, ADiffChangesOnlyTheSlicesItCarries) {
  init();
  // Held by pointer, so the comparison after the first diff shows that the very same object was
  // carried over.
  const auto goal = std::make_shared<const GoAgentGoalSummary>(GoAgentGoalSummary{.objective = "Finish"});
  setState({.queuedMessages = std::vector<QueuedMessageData>{QueuedMessageData{.id = "q1"}},
            .todos = std::vector<GoAgentTodoItem>{GoAgentTodoItem{.id = "t1"}},
            .goal = goal});
  // Names a subagent tool without subagent_active; the tool is set and the active flag stays
  // false.
  diff({{"status", "idle"}, {"subagent_tool", "measure"}}, "1");
  EXPECT_EQ(state().todos.size(), 1U);
  EXPECT_EQ(state().goal, goal);
  EXPECT_EQ(state().queuedMessages.size(), 1U);
  EXPECT_EQ(state().subagentTool, "measure");
  EXPECT_FALSE(state().isSubagentActive);

  diff({{"messages", {message("m1", "Hi")}},
        {"todos", Json::array()},
        {"goal", nullptr},
        {"pending_messages", {{{"id", "q2"}}}},
        {"subagents", "not a list"},
        {"subagent_active", true},
        {"token_usage", {{"last_input_tokens", 11}, {"last_output_tokens", 12}}}},
       "2");
  EXPECT_EQ(idsOf(state().messages), (std::vector<std::string>{"m1"}));
  EXPECT_TRUE(state().todos.empty());
  EXPECT_FALSE(state().goal);
  ASSERT_EQ(state().queuedMessages.size(), 1U);
  EXPECT_EQ(state().queuedMessages[0].id, "q2");
  EXPECT_TRUE(state().subagentRuntimeStates.empty());
  EXPECT_TRUE(state().isSubagentActive);
  EXPECT_FALSE(state().subagentTool);
  EXPECT_EQ(state().llmInputTokens, 11);
  EXPECT_EQ(state().llmOutputTokens, 12);
  EXPECT_EQ(state().stateVersion, BigInteger(2));
}

TEST_F(GoAgentSessionProjectionsTest, ADiffWhoseMessagesAreNoListOfObjectsLeavesTheStateUnchanged) {
  init();
  setState({.messages = std::vector<ChatMessage>{ChatMessage{.id = "m1"}}});
  countPublishes();
  // Covers a string, a list with one bad entry and an object. Unlike a transcript snapshot, a diff
  // does not skip the bad entry: it is applied whole or not at all, so the status beside the
  // messages is lost too. As nothing is published, version 9 is still new in each round.
  for (const Json& messages : {Json("text"), Json::array({message("m2", "x"), 5}), Json::object()}) {
    diff({{"messages", messages}, {"status", "running"}}, "9");
    EXPECT_EQ(publishes, 0) << messages.dump();
  }
  EXPECT_EQ(state().runtimeStatus, SessionRuntimeStatus::unknown);
  EXPECT_TRUE(logged("Failed to apply SSE event"));
}

// The state read.

TEST_F(GoAgentSessionProjectionsTest, WithoutTypedSnapshotsOrDurableSyncTheStateIsReadOnceASecondAfterEachConnect) {
  init();
  // On the first pass the count is 0 after 900 ms and 1 after a full second. Ten more seconds add
  // nothing, so the read is not repeated until the next connect.
  for (int connect = 1; connect <= 2; ++connect) {
    send("connected", {{"worker_connected", true}});
    advance(900ms);
    EXPECT_EQ(agent_.stateReads("s1"), static_cast<std::size_t>(connect - 1)) << connect;
    advance(100ms);
    EXPECT_EQ(agent_.stateReads("s1"), static_cast<std::size_t>(connect)) << connect;
    advance(10s);
    EXPECT_EQ(agent_.stateReads("s1"), static_cast<std::size_t>(connect)) << connect;
  }
  send("connected", {{"worker_connected", true}});
  // Arrives before the second is over, so the read scheduled by this third connect is no longer
  // needed and the count stays at 2.
  transcript({{"messages", Json::array()}});
  advance(5s);
  EXPECT_EQ(agent_.stateReads("s1"), 2U) << "a transcript snapshot seeded the transcript";
}

TEST_F(GoAgentSessionProjectionsTest, AStateReadAppliesTheWholeBuffer) {
  agent_.setState("s1", Json::parse(R"({
    "version": 4, "status": "running", "agent_status": "reasoning", "agent_type": "plan",
    "messages": [{"id": "m1", "content": "Hello", "parts": [{"id": "r", "type": "reasoning", "text": "Why"}]}],
    "pending_question": {"id": "q1", "question": "Which room?"},
    "llm_input_tokens": 5, "compaction_threshold_tokens": 100, "error": "",
    "streaming_text": "Hel", "streaming_text_offset": 3, "subagent_active": true, "auto_answer": true,
    "todos": [{"id": "t1"}], "goal": {"objective": "Finish", "status": "active"},
    "subagents": [{"subagent_session_id": "c1", "status": "running"}],
    "pending_messages": [{"id": "q1", "content": "next"}]})"));
  init();
  // Seeds values the buffer does not carry, or carries empty, so the checks show that a full read
  // removes leftovers instead of merging with them.
  setState({.streamingParts = std::vector<Part>{Part{.id = "p"}},
            .error = "old",
            .stateMetadata = Json::object(),
            .plan = std::make_shared<const GoAgentPlanSummary>()});
  send("connected", {{"worker_connected", true}});
  advance(1s);
  const GoAgentSessionState& s = state();
  EXPECT_EQ(s.stateVersion, BigInteger(4));
  EXPECT_TRUE(s.stateLoaded);
  EXPECT_EQ(idsOf(s.messages), (std::vector<std::string>{"m1"}));
  EXPECT_EQ(s.runtimeStatus, SessionRuntimeStatus::running);
  EXPECT_EQ(s.agentStatus, AgentStatus::reasoning);
  EXPECT_EQ(s.currentAgentType, "plan");
  ASSERT_TRUE(s.pendingQuestion);
  EXPECT_EQ(s.llmInputTokens, 5);
  EXPECT_EQ(s.compactionThresholdTokens, 100);
  // The buffer holds an empty error string, which counts as no error.
  EXPECT_FALSE(s.error);
  EXPECT_EQ(s.streamingMessage, "Hel");
  EXPECT_TRUE(s.streamFoldValid);
  // Three characters of text with offset 3, so the next token can be folded on directly.
  EXPECT_EQ(s.streamFoldOffset, 3);
  EXPECT_TRUE(s.streamingParts.empty());
  // The buffer has no reasoning field; the value is taken from the reasoning part of the message.
  EXPECT_EQ(s.currentReasoning, "Why");
  EXPECT_FALSE(s.stateMetadata);
  EXPECT_TRUE(s.isSubagentActive);
  EXPECT_TRUE(s.autoAnswer);
  EXPECT_EQ(s.todos.size(), 1U);
  EXPECT_FALSE(s.taskLineItems);
  EXPECT_FALSE(s.plan) << "a board without plan has none";
  ASSERT_TRUE(s.goal);
  EXPECT_EQ(s.subagentRuntimeStates.size(), 1U);
  EXPECT_EQ(s.queuedMessages.size(), 1U);
}

TEST_F(GoAgentSessionProjectionsTest, AnOlderStateReadIsDiscardedAndTheNewerVersionIsKept) {
  agent_.setState("s1", {{"version", 3}, {"status", "running"}});
  init();
  version(5);
  send("connected", {{"worker_connected", true}});
  advance(1s);
  // The read does take place. Its version 3 is below the local 5, so the result is dropped.
  EXPECT_EQ(agent_.stateReads("s1"), 1U);
  EXPECT_EQ(state().runtimeStatus, SessionRuntimeStatus::unknown);
  EXPECT_EQ(state().stateVersion, BigInteger(5));

  // Version 0 counts as no version, so there is nothing to call older, and the read after a
  // connect is applied.
  agent_.setState("s1", {{"version", 0}, {"status", "running"}});
  send("connected", {{"worker_connected", true}});
  advance(1s);
  EXPECT_EQ(state().runtimeStatus, SessionRuntimeStatus::running) << "a forced read without version applies";
  EXPECT_EQ(state().stateVersion, BigInteger(5)) << "the larger version wins";
}

TEST_F(GoAgentSessionProjectionsTest, AStateChangeWithoutDiffReadsTheStateOnlyWhenItIsNewer) {
  agent_.setState("s1", {{"version", 7}, {"status", "running"}});
  init();
  version(5);
  // The announced version equals the local one, so there is nothing new to fetch.
  send("state_changed", {{"content", "5"}});
  EXPECT_EQ(agent_.stateReads("s1"), 0U);
  // 8 is above 5, so a read starts at once. It returns 7, which is newer than 5 and is applied,
  // and the state records the 7 it received and not the 8 announced.
  send("state_changed", {{"content", "8"}});
  EXPECT_EQ(agent_.stateReads("s1"), 1U);
  EXPECT_EQ(state().runtimeStatus, SessionRuntimeStatus::running);
  EXPECT_EQ(state().stateVersion, BigInteger(7));
  // The server's status changes but its version does not. The 9 announced below starts a read, yet
  // its 7 is not above the local 7, so idle never arrives.
  agent_.setState("s1", {{"version", 7}, {"status", "idle"}});
  send("state_changed", {{"content", "9"}});
  EXPECT_EQ(agent_.stateReads("s1"), 2U);
  EXPECT_EQ(state().runtimeStatus, SessionRuntimeStatus::running) << "an unforced read that is not newer is dropped";
}

TEST_F(GoAgentSessionProjectionsTest, AFailedStateReadIsLoggedAndChangesNothing) {
  init();
  agent_.failStateReads(400);
  send("connected", {{"worker_connected", true}});
  // Counting starts after the connect, whose own change of state would otherwise be included.
  countPublishes();
  advance(1s);
  EXPECT_EQ(agent_.stateReads("s1"), 1U);
  EXPECT_EQ(publishes, 0);
  const std::vector<std::string> messages = loggedMessages();
  // Matches the start of the line alone, since the rest depends on the error.
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                          [](const std::string& m) { return m.starts_with("Failed to fetch state buffer: "); }));
}

TEST_F(GoAgentSessionProjectionsTest, DisposingDuringAStateReadAppliesAndLogsNothing) {
  test::FakeHold reply;
  agent_.holdStateReads(reply);
  agent_.setState("s1", {{"version", 3}, {"status", "running"}});
  init();
  send("state_changed", {{"content", "3"}});
  // Makes sure a read is open before disposal; otherwise there would be no late reply to test.
  ASSERT_EQ(reply.held(), 1U);
  countPublishes();
  // Disposal comes before the release, so the reply reaches a controller that has gone. It must
  // neither publish nor be reported as a failed read.
  container_.dispose();
  reply.release();
  settle();
  // Long enough to run any delayed work left behind, after which no timer may remain.
  advance(60s);
  EXPECT_EQ(publishes, 0);
  const std::vector<std::string> messages = loggedMessages();
  EXPECT_TRUE(std::none_of(messages.begin(), messages.end(),
                           [](const std::string& m) { return m.starts_with("Failed to fetch state buffer: "); }));
  EXPECT_FALSE(clock_.hasPendingTimers());
}

// A whole turn.

TEST_F(GoAgentSessionProjectionsTest, ATurnStreamsItsAnswerAndEndsWithTheTranscript) {
  init();
  std::vector<std::string> shown;
  const platform::ProviderSubscription watching =
      container_.listen(goAgentSessionControllerProvider(test::kChatKey),
                        [&shown](const GoAgentSessionState*, const GoAgentSessionState& next) {
                          // Records a text when it differs from the last one, so publications that
                          // change other fields do not lengthen the list.
                          if (shown.empty() || shown.back() != next.streamingMessage.view())
                            shown.push_back(next.streamingMessage.str());
                        });
  send("connected", {{"worker_connected", true}, {"status", "running"}});
  // An empty text with offset 0 gives the first token a valid fold to start from.
  runtime({{"state_version", 1}, {"status", "running"}, {"streaming_text", ""}, {"streaming_text_offset", 0}});
  send("token", {{"content", "Hel"}, {"stream_offset", 0}});
  send("token", {{"content", "lo"}, {"stream_offset", 3}});
  // The same token delivered twice. The fold already stands at 5, so a token starting at 3 is not
  // appended again and the text does not become Hellolo.
  send("token", {{"content", "lo"}, {"stream_offset", 3}});
  EXPECT_EQ(state().streamingMessage, "Hello");
  EXPECT_TRUE(state().isStreaming);
  // The transcript takes over the answer and empties the streamed text in one step. The events
  // after it add no further entry to shown.
  transcript({{"complete", true}, {"messages", {message("m1", "Hello")}}});
  send("complete", {{"finish_reason", "stop"}});
  send("status_changed", {{"new_status", "idle"}});

  EXPECT_EQ(shown, (std::vector<std::string>{"", "Hel", "Hello", ""}));
  EXPECT_EQ(idsOf(state().messages), (std::vector<std::string>{"m1"}));
  EXPECT_EQ(state().streamingMessage, "");
  EXPECT_FALSE(state().isStreaming);
  EXPECT_EQ(state().phase, Phase::ready);
  EXPECT_EQ(state().runtimeStatus, SessionRuntimeStatus::idle);
  // Well past the one second after which a connect would have read the state.
  advance(5s);
  EXPECT_EQ(agent_.stateReads("s1"), 0U) << "the typed snapshots made the fallback read unneeded";
}

}  // namespace
}  // namespace tessarel::go_agent_session_projections_test

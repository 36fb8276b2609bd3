/*
 * Checks three pure functions that build the next shown state of a colleague's session from an
 * incoming payload and the state shown before. They differ in what survives when the payload
 * leaves a field out, so the tests start from one fully filled buffer and look for what is kept,
 * cleared or replaced. The diff and transcript builders also accept no earlier state and then fall
 * back to defaults. The given payload's version counts only for the diff builder, which gets it as
 * an argument; the other two keep the shown one.
 */
#include "shared/src/providers/chat/peer_session_state_projections.h"

#include <gtest/gtest.h>

#include <string>

namespace tessarel::peer_session_state_projections_test {
namespace {

// Every field here has a value that differs from the default, so a test can tell a kept field from
// a cleared one. Version 4, one message and the text "Done " with its trailing space are relied on
// by the expectations below.
SessionStateBuffer shown() {
  SessionStateBuffer buffer = SessionStateBuffer::fromJson(
      Json{{"version", 4},
           {"messages", Json::array({{{"id", "m1"}, {"role", "assistant"}, {"content", "Done"}}})},
           {"status", "running"},
           {"agent_status", "thinking"},
           {"agent_type", "plan"},
           {"token_usage", {{"input", 10}}},
           {"current_tool", "search"},
           {"subagent_active", true},
           {"streaming_text", "Done "}});
  // Set apart from the JSON; 7 is non-zero so that the later checks for 0 prove that each builder
  // resets it.
  buffer.lastInputTokens = 7;
  return buffer;
}

// An empty diff shows the two groups of fields: messages, usage, status, agent status and agent
// type carry over, while the tool, subagent flag and streamed text fall back to empty because they
// come from the diff alone. The version goes from the shown 4 to the argument 5.
TEST(PeerStateFromDiffTest, KeepsWhatTheDiffLacksFromTheShownStateAndTakesTheRestFromTheDiffOnly) {
  const SessionStateBuffer next = peerStateFromDiff(Json::object(), BigInteger(5), shown());
  EXPECT_EQ(next.version, BigInteger(5));
  EXPECT_EQ(next.messages.size(), 1u);
  EXPECT_EQ(next.tokenUsage, (TokenUsage{{"input", 10}}));
  EXPECT_EQ(next.status, SessionRuntimeStatus::running);
  EXPECT_EQ(next.agentStatus, "thinking");
  EXPECT_EQ(next.agentType, "plan");
  EXPECT_FALSE(next.currentTool);
  EXPECT_FALSE(next.subagentActive);
  EXPECT_EQ(next.streamingText, "");
  EXPECT_EQ(next.lastInputTokens, 0);

  // With nothing shown before, the kept group has no source, so the defaults appear: unknown
  // status, "idle" and "build".
  const SessionStateBuffer fresh = peerStateFromDiff(Json::object(), BigInteger(1), std::nullopt);
  EXPECT_EQ(fresh.status, SessionRuntimeStatus::unknown);
  EXPECT_EQ(fresh.agentStatus, "idle");
  EXPECT_EQ(fresh.agentType, "build");
  EXPECT_TRUE(fresh.messages.empty());
}

TEST(PeerStateFromDiffTest, TakesEveryFieldTheDiffCarries) {
  // The bare 3 between two objects is dropped rather than failing the whole diff, so three entries
  // give two messages.
  const Json diff{{"messages", Json::array({{{"id", "a"}, {"role", "user"}}, 3, {{"id", "b"}, {"role", "user"}}})},
                  {"pending_question", {{"id", "q1"}, {"question", "Which?"}}},
                  {"token_usage", {{"out", 2}, {"ratio", 0.5}}},
                  {"status", "waiting"},
                  {"agent_status", "tool"},
                  {"current_tool", "read"},
                  {"error", "late"},
                  {"agent_type", "explore"},
                  {"subagent_active", true},
                  {"subagent_tool", "grep"},
                  {"subagent_status", "busy"},
                  {"streaming_text", "Step"}};
  const SessionStateBuffer next = peerStateFromDiff(diff, BigInteger(6), shown());
  EXPECT_EQ(next.messages.size(), 2u) << "object entries only";
  ASSERT_TRUE(next.pendingQuestion);
  // Usage is replaced, not merged: the shown input of 10 is gone. The fractional ratio 0.5 is left
  // out, and only the whole number stays.
  EXPECT_EQ(next.tokenUsage, (TokenUsage{{"out", 2}}));
  EXPECT_EQ(next.status, SessionRuntimeStatus::waiting);
  EXPECT_EQ(next.agentStatus, "tool");
  EXPECT_EQ(next.currentTool, "read");
  EXPECT_EQ(next.error, "late");
  EXPECT_EQ(next.agentType, "explore");
  EXPECT_TRUE(next.subagentActive);
  EXPECT_EQ(next.subagentTool, "grep");
  EXPECT_EQ(next.subagentStatus, "busy");
  EXPECT_EQ(next.streamingText, "Step");

  // A null list counts as a missing one; an empty result here would wipe the transcript on screen.
  EXPECT_TRUE(peerStateFromDiff(Json{{"messages", nullptr}}, BigInteger(6), shown()).messages.size() == 1u)
      << "null keeps the shown messages";
  // A diff that is no object is rejected by an exception, so callers must be ready to catch it.
  EXPECT_THROW((void)peerStateFromDiff(Json::array(), BigInteger(6), shown()), std::exception);
}

// The streamed text is dropped once the same answer appears among the snapshot's messages,
// otherwise it would be shown twice. A streaming_text key in the snapshot overrides that
// comparison, even when its value is null.
TEST(PeerStateWithTranscriptTest, TheStreamedTextStaysUnlessItHasLandedOrTheSnapshotSaysOtherwise) {
  struct Case {
    const char* name;
    Json snapshot;
    std::string expected;
  };
  // The content " Done " matches the shown "Done " only if surrounding whitespace is ignored in
  // the comparison.
  const Json landed = Json::array({{{"id", "m2"}, {"role", "assistant"}, {"content", " Done "}}});
  const Json other = Json::array({{{"id", "m2"}, {"role", "assistant"}, {"content", "Other"}}});
  const Case cases[] = {
      {"landed", Json{{"messages", landed}}, ""},
      {"still streaming", Json{{"messages", other}}, "Done "},
      {"named by the snapshot", Json{{"messages", landed}, {"streaming_text", "New"}}, "New"},
      {"a null text", Json{{"messages", other}, {"streaming_text", nullptr}}, ""},
  };
  for (const Case& c : cases) {
    // The last two arguments are fallbacks for when no state is shown; "ignored" must never turn
    // up in these results.
    const SessionStateBuffer next = peerStateWithTranscript(c.snapshot, shown(), "ignored", SessionRuntimeStatus::idle);
    EXPECT_EQ(next.streamingText, c.expected) << c.name;
    EXPECT_EQ(next.messages.front().id, "m2") << c.name;
    EXPECT_EQ(next.version, BigInteger(4)) << c.name;
    EXPECT_EQ(next.lastInputTokens, 0) << c.name;
  }
  EXPECT_EQ(peerStateWithTranscript(Json::object(), shown(), "", SessionRuntimeStatus::idle).messages.size(), 1u)
      << "no list keeps the shown messages";

  // Without a shown state the fallback text and status are used, and the version starts at 0.
  // "Partial" stays because the only message reads "Other".
  const SessionStateBuffer fresh =
      peerStateWithTranscript(Json{{"messages", other}}, std::nullopt, "Partial", SessionRuntimeStatus::running);
  EXPECT_EQ(fresh.version, BigInteger(0));
  EXPECT_EQ(fresh.status, SessionRuntimeStatus::running);
  EXPECT_EQ(fresh.agentStatus, "idle");
  EXPECT_EQ(fresh.agentType, "build");
  EXPECT_EQ(fresh.streamingText, "Partial");
}

// A runtime snapshot clears the tool and streamed text that it does not name, yet keeps the
// subagent flag and the agent type. That differs from an empty diff, which resets the subagent
// flag.
TEST(PeerStateWithRuntimeTest, TakesTheRuntimeFieldsAndKeepsVersionMessagesAndUsage) {
  const SessionStateBuffer next = peerStateWithRuntime(
      Json{{"status", "idle"}, {"agent_status", "done"}, {"pending_question", {{"id", "q"}}}, {"error", "x"}}, shown());
  EXPECT_EQ(next.version, BigInteger(4));
  EXPECT_EQ(next.messages.size(), 1u);
  EXPECT_EQ(next.tokenUsage, (TokenUsage{{"input", 10}}));
  EXPECT_TRUE(next.subagentActive);
  EXPECT_EQ(next.status, SessionRuntimeStatus::idle);
  EXPECT_EQ(next.agentStatus, "done");
  EXPECT_EQ(next.agentType, "plan");
  EXPECT_FALSE(next.currentTool);
  EXPECT_TRUE(next.pendingQuestion);
  EXPECT_EQ(next.error, "x");
  EXPECT_EQ(next.streamingText, "");
  EXPECT_EQ(next.lastInputTokens, 0);

  // An unrecognised status leaves the shown one in place instead of turning it into unknown.
  EXPECT_EQ(peerStateWithRuntime(Json{{"status", "bogus"}}, shown()).status, SessionRuntimeStatus::running);
}

}  // namespace
}  // namespace tessarel::peer_session_state_projections_test

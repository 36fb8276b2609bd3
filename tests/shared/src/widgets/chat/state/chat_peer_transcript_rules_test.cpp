/*
 * Checks which content a read-only view of someone else's session shows, from a loading flag, an
 * optional session state, the streaming text and a running flag, and how its banner names the
 * person. Loading wins even while the session runs.
 */
#include "shared/src/widgets/chat/state/chat_peer_transcript_rules.h"

#include <gtest/gtest.h>

namespace tessarel::chat_peer_transcript_rules_test {
namespace {

using Kind = ChatPeerTranscriptContent::Kind;

TEST(ChatPeerTranscriptRulesTest, WhatTheColleaguesViewShows) {
  EXPECT_EQ(peerTranscriptContent(true, std::nullopt, "", true).kind, Kind::loading);
  EXPECT_EQ(peerTranscriptContent(false, std::nullopt, "", false).kind, Kind::empty);
  const ChatPeerTranscriptContent runningBare = peerTranscriptContent(false, std::nullopt, "", true);
  EXPECT_EQ(runningBare.kind, Kind::list);
  EXPECT_FALSE(runningBare.indicator) << "no indicator without a state";

  SessionStateBuffer state;
  state.agentStatus = "mulling";
  state.currentTool = "grep";
  // Four messages go in and the whitespace-only one is dropped, leaving three. The two equal
  // "Done" messages would share an id, so the later one gets the suffix "_2".
  state.messages = {ClientMessage{.role = "user", .content = "Price it"}, ClientMessage{.content = "   "},
                    ClientMessage{.content = "Done"}, ClientMessage{.content = "Done"}};
  const ChatPeerTranscriptContent running = peerTranscriptContent(false, state, "", true);
  ASSERT_EQ(running.messages.size(), 3U) << "blank ones are left out";
  EXPECT_TRUE(running.messages[0].id.starts_with("user_"));
  EXPECT_EQ(running.messages[2].id, running.messages[1].id + "_2") << "a repeat keeps a key of its own";
  ASSERT_TRUE(running.indicator);
  // The unrecognised status "mulling" is shown as idle, while the tool name passes through
  // unchanged.
  EXPECT_EQ(running.indicator->status, "idle");
  EXPECT_EQ(running.indicator->currentTool, "grep");
  const ChatPeerTranscriptContent streaming = peerTranscriptContent(false, state, "Writing", true);
  EXPECT_EQ(streaming.streamingText, "Writing");
  // Streaming text takes the indicator's place, although the state is the same as before.
  EXPECT_FALSE(streaming.indicator);
}

TEST(ChatPeerTranscriptRulesTest, TheBannerNamesTheColleague) {
  // With no name given, the part of the email before the @ is used.
  EXPECT_EQ(peerReadonlyBannerText({.userEmail = "jo@example.com"}), "Viewing jo's session (read-only)");
  EXPECT_EQ(peerReadonlyBannerText({.userName = "Dana Field"}), "Viewing Dana Field's session (read-only)");
}

}  // namespace
}  // namespace tessarel::chat_peer_transcript_rules_test

/*
 * Covers how the server's messages are combined with what the chat already shows locally. The
 * server decides the content and order of its own messages, while certain local-only entries are
 * carried over and a missing time is filled in from the local copy. The tests compare mostly the
 * resulting ids, since order and presence are the main rules; one table covers replies that hold
 * only the end of the transcript. The last test covers picking the newest assistant text.
 */
#include "shared/src/providers/chat/chat_transcript_reconcile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessarel::chat_transcript_reconcile_test {
namespace {

// Reduces messages to their ids, so a wrong order, a loss or a duplicate shows in a single
// comparison.
std::vector<std::string> idsOf(const std::vector<ChatMessage>& messages) {
  std::vector<std::string> ids;
  for (const ChatMessage& message : messages) ids.push_back(message.id);
  return ids;
}

// The id comes first and the role last because most cases need only an id; the role defaults to
// assistant.
ClientMessage server(std::string id, std::string content = "", std::string role = "assistant") {
  return ClientMessage{.id = std::move(id), .role = std::move(role), .content = std::move(content)};
}

TEST(ChatTranscriptReconcileTest, ServerMessagesComeFirstAndLocalNotesAndSideAnswersStayAfterThem) {
  // One entry for each fate. The system note and the answer marked btw: true are carried over. m1
  // is replaced by the server's copy. The state_msg_ entry is dropped although its role is system,
  // and so is the last entry, because its btw is text and not the boolean true.
  const std::vector<ChatMessage> local = {
      ChatMessage{.id = "note-1", .role = "system", .content = "Error: x"},
      ChatMessage{.id = "m1", .role = "user", .content = "old"},
      ChatMessage{.id = "state_msg_3", .role = "system", .content = "from an earlier state"},
      ChatMessage{.id = "aside", .role = "assistant", .metadata = Json{{"btw", true}, {"question", "q"}}},
      ChatMessage{.id = "not-aside", .role = "assistant", .metadata = Json{{"btw", "yes"}}},
  };
  const std::vector<ChatMessage> merged = reconcileChatMessages({server("m1", "new", "user"), server("m2")}, local);
  EXPECT_EQ(idsOf(merged), (std::vector<std::string>{"m1", "m2", "note-1", "aside"}));
  EXPECT_EQ(merged[0].content, "new");
  EXPECT_EQ(merged[0].role, "user");
  EXPECT_FALSE(merged[0].metadata) << "a server message has no metadata";
}

TEST(ChatTranscriptReconcileTest, AServerMessageWithoutIdIsNamedByItsPositionAndAMissingTimeIsTheLocalOne) {
  const DateTime localTime = DateTime::local(2024, 5, 1, 9);
  const DateTime serverTime = DateTime::utc(2024, 5, 1, 10);
  const std::vector<ChatMessage> local = {ChatMessage{.id = "m1", .timestamp = localTime},
                                          ChatMessage{.id = "m2", .timestamp = localTime}};
  // The fifth message has no id and stands at index 4, counted from zero, hence "state_msg_4".
  std::vector<ClientMessage> fromServer = {server("a"), server("b"), server("m1"), server("m2"), server("")};
  fromServer[3].createdAt = serverTime;
  fromServer[4].parts = std::vector<Part>{Part{.id = "p"}};
  const std::vector<ChatMessage> merged = reconcileChatMessages(fromServer, local);
  EXPECT_EQ(idsOf(merged), (std::vector<std::string>{"a", "b", "m1", "m2", "state_msg_4"}));
  // The server gave m1 no time, so the local one is used; for m2 both exist and the server's wins.
  EXPECT_EQ(merged[2].timestamp, localTime);
  EXPECT_EQ(merged[3].timestamp, serverTime);
  // "a" has no time on either side and stays without one instead of being given a made-up time.
  EXPECT_FALSE(merged[0].timestamp);
  ASSERT_TRUE(merged[4].parts);
  EXPECT_EQ(merged[4].parts->size(), 1U);
}

TEST(ChatTranscriptReconcileTest, ASuffixIsSplicedAfterTheLocalMessagesBeforeItsFirstMessage) {
  const std::vector<ChatMessage> local = {
      ChatMessage{.id = "note", .role = "system"},
      ChatMessage{.id = "m1"},
      ChatMessage{.id = "m2"},
      ChatMessage{.id = "late-note", .role = "system"},
  };
  // A suffix beginning at m2 keeps note and m1 ahead of it, then late-note follows. If it begins
  // at note, nothing stands before it, and note appears once, as the server's copy. When the first
  // id is unknown or the suffix is empty there is no place to splice, so m1 and m2 go and the
  // notes stay. The same two messages sent as a whole transcript drop m1 and put both notes at the
  // end.
  const struct {
    const char* label;
    std::vector<ClientMessage> server;
    bool suffix;
    std::vector<std::string> ids;
  } cases[] = {
      {"suffix from m2", {server("m2"), server("m3")}, true, {"note", "m1", "m2", "m3", "late-note"}},
      {"suffix from the first local message", {server("note"), server("m3")}, true, {"note", "m3", "late-note"}},
      {"suffix of an unknown message", {server("x")}, true, {"x", "note", "late-note"}},
      {"empty suffix", {}, true, {"note", "late-note"}},
      {"whole transcript", {server("m2"), server("m3")}, false, {"m2", "m3", "note", "late-note"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(idsOf(reconcileChatMessages(c.server, local, c.suffix)), c.ids) << c.label;
  }
}

TEST(ChatTranscriptReconcileTest, TheLatestAssistantContentIsTheNewestNonBlankAssistantText) {
  // Searched from the end: the user's question and the blank text are passed over, and " Hello "
  // is returned trimmed.
  EXPECT_EQ(latestAssistantContent({server("a", " Hello "), server("b", "   "), server("c", "question", "user")}),
            "Hello");
  // No assistant text gives an empty string, the same as an empty transcript.
  EXPECT_EQ(latestAssistantContent({server("c", "question", "user")}), "");
  EXPECT_EQ(latestAssistantContent({}), "");
}

}  // namespace
}  // namespace tessarel::chat_transcript_reconcile_test

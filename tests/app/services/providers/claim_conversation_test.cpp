/*
 * Checks how the conversation behind a claim is loaded from the fake backend. A POST opens the
 * agent session for the event, and its message count decides whether a second, read-only request
 * fetches the messages. The result has three outcomes that callers must tell apart: messages, an
 * empty list for a session without any, and no value after a failure, which is also logged.
 */
#include "app/services/providers/claim_conversation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/models/chat/chat_message.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::claim_conversation_test {
namespace {

// The count is what steers the loader: 0 stops it after the session request, while 2 makes it ask
// for the messages.
std::string sessionCounting(int messages) {
  return R"({"session_id":"s1","created_at":"2025-02-18T10:00:00Z","expires_at":"2025-02-19T10:00:00Z",)"
         R"("message_count":)" +
         std::to_string(messages) + "}";
}

class ClaimConversationTest : public test::ProvidersTest {
 protected:
  std::optional<std::vector<ChatMessage>> load(std::string eventId) {
    return test::runUntilComplete(loadClaimConversation(providerRef(), std::move(eventId)));
  }
};

TEST_F(ClaimConversationTest, ASessionWithMessagesGivesThemInOrder) {
  backend_.respond("POST", "/go-api/agent/sessions", 200, sessionCounting(2));
  backend_.respond("GET", "/go-api/agent/sessions/s1/messages", 200,
                   R"({"messages":[{"id":"m1","role":"user","content":"Hail?"},)"
                   R"({"id":"m2","role":"assistant","content":"**Yes**"}]})");
  const auto conversation = load("ev 1");
  ASSERT_TRUE(conversation.has_value());
  ASSERT_EQ(conversation->size(), 2U);
  // The ids are made from the position in the list, so the backend's m1 and m2 do not appear.
  EXPECT_EQ((*conversation)[0].id, "agent_0");
  EXPECT_EQ((*conversation)[1].id, "agent_1");
  EXPECT_EQ((*conversation)[1].role, "assistant");
  EXPECT_EQ((*conversation)[1].content, "**Yes**");
  // The reply gives no time for this message, yet the loaded one must have a timestamp.
  EXPECT_TRUE((*conversation)[1].timestamp.has_value());
  const auto& requests = backend_.requests();
  ASSERT_EQ(requests.size(), 2U);
  // The event id goes into the body unchanged, space included.
  EXPECT_EQ(requests[0].body, R"({"agent_type":"build","event_uid":"ev 1"})");
  EXPECT_EQ(requests[1].query, "readonly=true");
}

TEST_F(ClaimConversationTest, AnEmptySessionAsksOnceAndAFailureIsLoggedAsNone) {
  backend_.respond("POST", "/go-api/agent/sessions", 200, sessionCounting(0));
  const auto empty = load("e1");
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
  // Only the session was asked for, as a count of 0 makes the second request pointless.
  EXPECT_EQ(backend_.requests().size(), 1U);
  // Clears the record so that the count below covers the failing load alone.
  backend_.clearRequests();
  backend_.respond("POST", "/go-api/agent/sessions", 504, R"({"error":"slow"})");
  EXPECT_FALSE(load("e1").has_value());
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/agent/sessions"), 1U) << "a session is never asked twice";
  const auto messages = loggedMessages();
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                          [](const std::string& m) { return m.starts_with(kClaimConversationFailedLog); }));
}

}  // namespace
}  // namespace tessarel::claim_conversation_test

/*
 * Feeds small JSON bodies to the readers of session state, change pages, triggers and peer
 * sessions, and checks both the values they give and the exceptions they throw. Lenient keys fall
 * back to a default or drop entries of another type, while strict keys throw JsonTypeError, and
 * unreadable trigger words or dates throw FormatError. Trigger requests go the other way and are
 * compared as dumped text, so the order of their keys counts too.
 */
#include <gtest/gtest.h>

#include "platform/async/clock.h"
#include "platform/json/format_error.h"
#include "shared/src/models/chat/agent_trigger_records.h"
#include "shared/src/models/chat/chat_delivery_selection.h"
#include "shared/src/models/chat/chat_sync_records.h"
#include "shared/src/models/chat/peer_session.h"
#include "shared/src/models/chat/session_state_buffer.h"

namespace tessarel {
namespace {

Json agentReplyRecordsParsed(const char* text) { return Json::parse(text); }

TEST(AgentReplyRecordsTest, AnEmptyStateBodyGivesTheDefaults) {
  const SessionStateBuffer buffer = SessionStateBuffer::fromJson(Json::object());
  EXPECT_EQ(buffer.version.toString(), "0");
  EXPECT_TRUE(buffer.messages.empty());
  EXPECT_EQ(buffer.status, SessionRuntimeStatus::unknown);
  EXPECT_EQ(buffer.agentStatus, "idle");
  EXPECT_EQ(buffer.agentType, "build");
  EXPECT_FALSE(buffer.autoAnswer);
  // These stay unset rather than empty, unlike messages, which is a plain list.
  EXPECT_FALSE(buffer.todos || buffer.subagents || buffer.pendingMessages || buffer.plan || buffer.tokenUsage);
}

TEST(AgentReplyRecordsTest, TheStateReadsTokensLenientlyAndListsOfObjectsOnly) {
  const SessionStateBuffer buffer = SessionStateBuffer::fromJson(agentReplyRecordsParsed(
      R"({"version":12,"llm_input_tokens":0,"llm_output_tokens":"17","token_usage":{"last_input_tokens":900,"x":"1"},
          "todos":[{"content":"a"},"b"],"taskLineItems":"no","plan":{"name":"p"},"goal":[],"streaming_text_offset":4.6,
          "pending_messages":[{"id":"q"}],"subagents":[{"subagent_session_id":" s ","skill_name":"  "}]})"));
  EXPECT_EQ(buffer.version.toString(), "12");
  // The top-level count is 0 and token_usage says 900, so a zero count does not hide the one in
  // the usage object.
  EXPECT_EQ(buffer.lastInputTokens, 900);
  EXPECT_EQ(buffer.lastOutputTokens, 17);
  // The entry "x" is dropped because its value is the text "1", although the top-level output
  // count does accept text.
  EXPECT_EQ(buffer.tokenUsage->size(), 1U);
  EXPECT_EQ(buffer.todos->size(), 1U);
  EXPECT_EQ(buffer.todos->front().status, "pending");
  // A text in place of a list, like the list given for goal below, leaves the field unset instead
  // of failing the parse.
  EXPECT_FALSE(buffer.taskLineItems);
  EXPECT_EQ(buffer.plan->name, "p");
  EXPECT_FALSE(buffer.goal);
  // The fraction is cut off, not rounded: 4.6 gives 4.
  EXPECT_EQ(buffer.streamingTextOffset, 4);
  EXPECT_EQ(buffer.pendingMessages->front().position, 1);
  // The id keeps its spaces, whereas a skill name of blanks only counts as absent.
  EXPECT_EQ(buffer.subagents->front().subagentSessionId, " s ");
  EXPECT_FALSE(buffer.subagents->front().skillName);
  for (const char* body : {R"({"version":"1"})", R"({"pending_question":"q"})", R"({"messages":[1]})"}) {
    EXPECT_THROW((void)SessionStateBuffer::fromJson(agentReplyRecordsParsed(body)), JsonTypeError) << body;
  }
}

TEST(AgentReplyRecordsTest, AChangePageTakesItsCurrentRevisionsFromTheProjectionWhenAbsent) {
  const ChatSyncChangePage page = ChatSyncChangePage::fromJson(agentReplyRecordsParsed(
      R"({"changes":[{"revisions":{"event":4.9}},7],"projection_revisions":{"event":5,"transcript":"x"},"has_more":true})"));
  // The bare 7 in changes is skipped, leaving one change.
  ASSERT_EQ(page.changes.size(), 1U);
  EXPECT_EQ(page.changes[0].revisions.event, 4);
  EXPECT_EQ(page.currentRevisions.event, 5);
  // The projection gives the text "x" here, which reads as revision 0.
  EXPECT_EQ(page.currentRevisions.transcript, 0);
  EXPECT_TRUE(page.hasMore);
  EXPECT_THROW((void)ChatSyncChangePage::fromJson(agentReplyRecordsParsed(R"({"next_cursor":3})")), JsonTypeError);
  EXPECT_STREQ(ChatSyncResetRequiredException().what(), "Chat sync reset required: cursor_gap");
}

TEST(AgentReplyRecordsTest, ATriggerReadsItsTypeStateAndDatesOrFailsWithTheirText) {
  const AgentSessionTrigger trigger = AgentSessionTrigger::fromJson(agentReplyRecordsParsed(
      R"({"id":"t1","type":"assessment_file_index_succeeded","state":"paused","message":{"content":"c","label":"  "},
          "created_at":"2024-05-01T10:00:00Z","updated_at":"2024-05-01T10:00:00Z","run_at":"","files_total":3})"));
  // The wire word ends in "succeeded", yet it maps to the finished type.
  EXPECT_EQ(trigger.type, AgentTriggerType::assessmentFileIndexFinished);
  EXPECT_EQ(trigger.state, AgentTriggerState::paused);
  EXPECT_FALSE(trigger.message.isServerOwned());
  // The label holds only blanks, so the title falls back to the content.
  EXPECT_EQ(trigger.message.displayTitle(), "c");
  // An empty date text means no run time; it is not a malformed date.
  EXPECT_FALSE(trigger.runAt);
  EXPECT_EQ(trigger.filesTotal, 3);
  // The first three bodies lack dates as well, yet the error names the type or state, so those two
  // are checked before the dates. An absent key appears as null in the message.
  const struct {
    const char* json;
    const char* message;
  } failing[] = {
      {R"({"type":"soon","state":"ACTIVE"})", "Unknown agent trigger type: soon"},
      {R"({"state":"ACTIVE"})", "Unknown agent trigger type: null"},
      {R"({"type":"delay","state":"GONE"})", "Unknown agent trigger state: GONE"},
      {R"({"type":"delay","state":"ACTIVE","updated_at":"2024-05-01T10:00:00Z"})", "Invalid created_at: null"},
      {R"({"type":"delay","state":"ACTIVE","created_at":"2024-05-01T10:00:00Z","updated_at":5})",
       "Invalid updated_at: 5"},
  };
  for (const auto& c : failing) {
    try {
      (void)AgentSessionTrigger::fromJson(agentReplyRecordsParsed(c.json));
      // Without this a body that parses would pass unnoticed.
      ADD_FAILURE() << c.json;
    } catch (const FormatError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

TEST(AgentReplyRecordsTest, TriggerRequestsWriteTheirKeysInOrder) {
  AgentTriggerMessage message;
  message.content = "go";
  // An empty agent is left out of the written message, as if it had never been set.
  message.agent = "";
  const auto create = AgentTriggerCreateRequest::delayed({5, AgentTriggerDelayUnit::minutes}, message);
  EXPECT_EQ(create.toJson("rid").dump(),
            R"({"request_id":"rid","type":"delay","delay":{"value":5,"unit":"minutes"},"message":{"content":"go"}})");
  EXPECT_EQ(AgentTriggerCreateRequest::assessmentFileIndexFinished(message).toJson("r").dump(),
            R"({"request_id":"r","type":"assessment_file_index_finished","message":{"content":"go"}})");
  EXPECT_EQ(AgentTriggerUpdateRequest{AgentTriggerUpdateAction::pause}.toJson().dump(), R"({"action":"pause"})");
  EXPECT_EQ(toString(ChatDeliverySelection(ChatDeliveryDelay{{2, AgentTriggerDelayUnit::hours}})),
            "ChatDeliveryDelay(2 hours)");
}

TEST(AgentReplyRecordsTest, APeerSessionNamesItsOwnerFromWhatItHas) {
  // No body below has a creation date, so the reader takes the current time. The clock is set in
  // milliseconds and createdAt is compared in microseconds, hence the three extra zeros.
  platform::VirtualClock clock(1714557600000);
  platform::ScopedClock scoped(clock);
  // The display name tries the user name, then the email up to the @, then the uid, and moves on
  // only when a value is empty, so three spaces are shown as they are. The first-name label also
  // passes over blank values and trims what it takes: " Bo " gives "Bo".
  const struct {
    const char* json;
    const char* displayName;
    const char* firstNameLabel;
  } cases[] = {
      {R"({"user_name":"Ann Lee","user_email":"ann@x.nz","user_uid":"u"})", "Ann Lee", "Ann"},
      {R"({"user_name":"","user_email":"ann@x.nz","user_uid":"u"})", "ann", "ann"},
      {R"({"user_name":"","user_email":"","user_uid":"u"})", "u", "u"},
      {R"({"user_name":"   ","user_email":"bo@x.nz","user_uid":"u","first_name":" Bo "})", "   ", "Bo"},
      {R"({"user_name":"   ","user_email":"","user_uid":"u"})", "   ", "u"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const PeerSession session = PeerSession::fromJson(agentReplyRecordsParsed(c.json));
    EXPECT_EQ(session.displayName(), c.displayName);
    EXPECT_EQ(session.firstNameLabel(), c.firstNameLabel);
    EXPECT_EQ(session.createdAt.microsecondsSinceEpoch(), 1714557600000000);
  }
  EXPECT_ANY_THROW((void)PeerSession::fromJson(agentReplyRecordsParsed(R"({"updated_at":"whenever"})")));
}

}  // namespace
}  // namespace tessarel

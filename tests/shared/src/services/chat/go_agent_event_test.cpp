/*
 * Checks how GoAgentEvent::fromSseData() turns an event name and its JSON data into a typed event.
 * The fixture installs a virtual clock and sets up telemetry before each of its tests, so a
 * default timestamp has one exact value and a warning can be found in the log buffer. The tests
 * draw the line between input that is tolerated, and becomes a default or an empty optional, and
 * input that is refused with JsonTypeError or FormatError.
 */
#include "shared/src/services/chat/go_agent_event.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/async/clock.h"
#include "platform/json/format_error.h"
#include "shared/src/logging/app_logging_service.h"
#include "shared/src/services/chat/go_agent_event_payloads.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/run_loop.h"

namespace tessarel::go_agent_event_test {
namespace {

class GoAgentEventTest : public testing::Test {
 protected:
  GoAgentEventTest() : scoped_(clock_) { test::useTelemetryInThisTest("1.0.0"); }

  static GoAgentEvent decode(const char* name, const char* data, std::int64_t sequence = 0) {
    return GoAgentEvent::fromSseData(name, Json::parse(data), sequence);
  }

  // Looks for the exact message among all buffered records, so a warning from an earlier decode()
  // in the same test is found too. contains() is asked first because a const record cannot gain a
  // missing key by being indexed.
  static bool logged(const std::string& message) {
    const auto& records = AppLoggingService::instance().bufferedRecords();
    return std::any_of(records.begin(), records.end(), [&message](const Json& record) {
      return record.contains("message") && record["message"] == message;
    });
  }

  // Has to be declared before scoped_, which receives it in the constructor: members are built in
  // this order and destroyed in reverse, so the clock outlives its installation. The value is in
  // milliseconds and returns as 1714557600123000 microseconds in the timestamp test.
  platform::VirtualClock clock_{1714557600123};
  platform::ScopedClock scoped_;
};

TEST_F(GoAgentEventTest, EntityChangesAndImageAnalysesTakeEmptyTextsForMissingFields) {
  const GoAgentEvent changed = decode("assessment_entity_changed", R"({"entityIds":[7,"b"]})");
  EXPECT_EQ(changed.type, GoAgentEventType::assessmentEntityChanged);
  EXPECT_EQ(changed.entityChanged->assessmentId, "");
  EXPECT_EQ(changed.entityChanged->entityType, "");
  EXPECT_EQ(changed.entityChanged->action, "");
  // List entries are turned into text, so the number 7 becomes "7". A single field is stricter:
  // the numeric assessmentId further down throws.
  EXPECT_EQ(changed.entityChanged->entityIds, (std::vector<std::string>{"7", "b"}));
  EXPECT_TRUE(decode("assessment_entity_changed", "{}").entityChanged->entityIds.empty());

  const GoAgentEvent analysed = decode("image_analysis", R"({"imageId":"i1","session_id":"s"})");
  EXPECT_EQ(analysed.type, GoAgentEventType::imageAnalysis);
  EXPECT_EQ(analysed.imageAnalysis->imageId, "i1");
  EXPECT_EQ(analysed.imageAnalysis->analysisType, "");
  EXPECT_EQ(analysed.imageAnalysis->status, "");
  EXPECT_EQ(analysed.sessionId, "s");
  EXPECT_THROW((void)decode("image_analysis", R"({"assessmentId":3})"), JsonTypeError);
}

TEST_F(GoAgentEventTest, AnUnknownNameIsAStateUpdateWithAWarningExceptSnapshot) {
  EXPECT_EQ(decode("mystery_event", "{}").type, GoAgentEventType::stateUpdate);
  // The log text is the fixed prefix followed directly by the event name, which lets the test tell
  // the two unknown names apart.
  EXPECT_TRUE(logged(std::string(kUnknownSseEventLog) + "mystery_event"));
  EXPECT_EQ(decode("snapshot", "{}").type, GoAgentEventType::stateUpdate);
  EXPECT_FALSE(logged(std::string(kUnknownSseEventLog) + "snapshot"));
  const GoAgentEvent status = decode("peer_status", R"({"session_id":"p2","status":"idle"})");
  EXPECT_EQ(status.name, "peer_status");
  ASSERT_TRUE(status.payload);
  EXPECT_EQ(status.payload->at("status"), "idle") << "the untyped event keeps its data for the assessment's readers";
  // The dotted and the underscored spelling both lead to the part event.
  EXPECT_EQ(decode("part.updated", R"({"part":{"id":"p"}})").part->id, "p");
  EXPECT_EQ(decode("part_updated", "{}").type, GoAgentEventType::part);
}

TEST_F(GoAgentEventTest, TimestampsAreUnixSecondsIsoTextsOrTheClocksNow) {
  // The fraction is dropped, not rounded: 1700000000.7 seconds give exactly 1700000000 seconds in
  // microseconds.
  EXPECT_EQ(decode("heartbeat", R"({"timestamp":1700000000.7})").timestamp.microsecondsSinceEpoch(), 1700000000000000);
  EXPECT_FALSE(decode("heartbeat", R"({"timestamp":1700000000})").timestamp.isUtc());
  // The offset is applied: noon at +02:00 is 10:00 in UTC.
  EXPECT_EQ(decode("heartbeat", R"({"timestamp":"2024-05-01T12:00:00+02:00"})").timestamp.toIso8601Utc(),
            "2024-05-01T10:00:00.000Z");
  // A boolean, an unreadable text and a missing key all fall back to the installed clock instead
  // of failing.
  for (const char* data : {R"({"timestamp":true})", R"({"timestamp":"later"})", "{}"}) {
    EXPECT_EQ(decode("heartbeat", data).timestamp.microsecondsSinceEpoch(), 1714557600123000) << data;
  }
  // A number beyond the range of a timestamp is refused and does not fall back to the clock,
  // unlike the values above.
  EXPECT_THROW((void)decode("heartbeat", R"({"timestamp":1e20})"), FormatError);
  EXPECT_THROW((void)decode("heartbeat", R"({"session_id":5})"), JsonTypeError);
}

TEST_F(GoAgentEventTest, ConnectedReadsTokensFromTheUsageWhenTheDirectCountIsZero) {
  // The input count is 0, so last_input_tokens supplies 42; the output count "17" is read from its
  // text and beats the 9 in the usage. The usage keeps two entries because the text under "model"
  // is no count. The 30-digit state version exceeds 64 bits and must not make decoding fail.
  const GoAgentEvent event = decode("connected", R"({"llm_input_tokens":0,"llm_output_tokens":"17",
      "token_usage":{"last_input_tokens":42,"last_output_tokens":9,"model":"x"},"status":"running",
      "state_version":123456789012345678901234567890,"worker_connected":true})");
  EXPECT_EQ(event.lastInputTokens, 42);
  EXPECT_EQ(event.lastOutputTokens, 17);
  EXPECT_EQ(event.tokenUsage->size(), 2U);
  EXPECT_EQ(event.status, SessionRuntimeStatus::running);
  EXPECT_EQ(event.agentType, AgentType::build);
  EXPECT_EQ(event.compactionThresholdTokens, 0);
  EXPECT_EQ(event.workerConnected, true);
  // With no count anywhere the result is empty, which keeps "unknown" apart from zero.
  EXPECT_FALSE(decode("connected", "{}").lastInputTokens);
  EXPECT_THROW((void)decode("connected", R"({"message_count":1.5})"), JsonTypeError);
}

TEST_F(GoAgentEventTest, StateVersionsAndStatusChangesReadWhereThePartSays) {
  // The version survives digit for digit, which a 64-bit integer or a double could not manage. A
  // text that is no number, such as "v7", gives no version instead of an error.
  EXPECT_EQ(decode("state_changed", R"({"content":"123456789012345678901234567890"})").stateVersion->toString(),
            "123456789012345678901234567890");
  EXPECT_FALSE(decode("state_changed", R"({"content":"v7"})").stateVersion);
  // The nested object wins over the key beside it, so the result is "idle" and not "x".
  const GoAgentEvent status = decode("status_changed", R"({"status_changed":{"new_status":"idle"},"newStatus":"x"})");
  EXPECT_EQ(status.newStatus, "idle");
  EXPECT_EQ(decode("status_changed", R"({"new_status":"waiting"})").newStatus, "waiting");
  EXPECT_THROW((void)decode("status_changed", R"({"status_changed":{"newStatus":3}})"), JsonTypeError);
}

TEST_F(GoAgentEventTest, SuggestionsAreAListOfTextsOrNoneNeverAFailure) {
  // The content is JSON inside a JSON string and is parsed a second time. The loop below covers an
  // inner object, unparsable text, a list holding a number, and content that is no text; each
  // gives an empty optional.
  EXPECT_EQ(decode("suggestions", R"({"content":"[\"a\",\"b\"]"})").suggestions, (std::vector<std::string>{"a", "b"}));
  for (const char* data :
       {R"({"content":"{}"})", R"({"content":"nope"})", R"({"content":"[1]"})", R"({"content":4})"}) {
    EXPECT_FALSE(decode("suggestions", data).suggestions) << data;
  }
}

TEST_F(GoAgentEventTest, BackgroundTasksReadTheMetadataLeniently) {
  const GoAgentEvent event = decode("background_task_created", R"({"state":{"metadata":{"task_id":7,
      "result_available":" YES ","created_at":1700000000,"completed_at":1700000000000,"skill":"s","skillName":null}}})");
  const BackgroundTaskEventData& task = *event.backgroundTask;
  EXPECT_EQ(task.taskId, "7");
  // Derived from the task id, "subagent_" plus "7", because the metadata names no session.
  EXPECT_EQ(task.subagentSessionId, "subagent_7");
  EXPECT_TRUE(task.resultAvailable);
  // One value is in seconds and the other in milliseconds, yet they meet at the same instant: the
  // reader tells the unit from the size of the number.
  EXPECT_EQ(task.createdAt->microsecondsSinceEpoch(), task.completedAt->microsecondsSinceEpoch());
  // The null skillName does not block the older-looking key: "skill" supplies the value.
  EXPECT_EQ(task.skillName, "s");
  EXPECT_FALSE(task.progress);
  // A state that is a list counts as having no metadata and leaves the id empty.
  EXPECT_EQ(decode("background_task_event", R"({"state":[]})").backgroundTask->taskId, "");
}

TEST(GoAgentEventTypeTest, OnlyTheSixBackgroundTaskTypesHaveALifecycleKind) {
  using Kind = BackgroundTaskEventKind;
  const struct {
    const char* name;
    std::optional<Kind> kind;
  } cases[] = {
      {"background_task_created", Kind::backgroundTaskCreated},
      {"background_task_started", Kind::backgroundTaskStarted},
      {"background_task_completed", Kind::backgroundTaskCompleted},
      {"background_task_failed", Kind::backgroundTaskFailed},
      {"background_task_cancelled", Kind::backgroundTaskCancelled},
      {"background_task_event", Kind::backgroundTaskEvent},
      {"status_changed", std::nullopt},
      {"complete", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The result is dereferenced at once, so the table may hold only names that fromEventName()
    // knows. Types without a lifecycle kind answer with an empty optional.
    EXPECT_EQ(GoAgentEventType::fromEventName(c.name)->backgroundTaskKind(), c.kind);
  }
}

TEST_F(GoAgentEventTest, TriggerUpdatesWithoutATriggerHaveNoStateAndWarn) {
  const GoAgentEvent event = decode("chat_trigger_updated", "{}");
  EXPECT_EQ(event.chatTrigger->id, "");
  EXPECT_FALSE(event.chatTrigger->state);
  // The missing state is logged as the word "null".
  EXPECT_TRUE(logged(std::string(kUnknownTriggerStateLog) + "null"));
  EXPECT_EQ(decode("chat_trigger_updated", R"({"chat_trigger":{"id":"t","state":"firing"}})").chatTrigger->state,
            AgentTriggerState::firing);
  EXPECT_THROW((void)decode("chat_trigger_updated", R"({"chat_trigger":{"state":1}})"), JsonTypeError);
}

TEST_F(GoAgentEventTest, ToolServerEventsReadTheStatesMetadata) {
  const GoAgentEvent ready = decode("mcp_ready", R"({"state":{"metadata":{"server_id":"m","tool_count":"4"}}})");
  EXPECT_EQ(ready.serverId, "m");
  EXPECT_EQ(ready.toolCount, 4);
  // A missing count reads as 0 here, whereas the token counts of "connected" stay empty.
  EXPECT_EQ(decode("mcp_ready", "{}").toolCount, 0);
  EXPECT_EQ(decode("mcp_failed", R"({"state":{"metadata":{"error":"down"}}})").serverError, "down");
  // Metadata of the wrong type throws here, although a background task accepts a state of the
  // wrong type.
  EXPECT_THROW((void)decode("mcp_failed", R"({"state":{"metadata":[]}})"), JsonTypeError);
}

}  // namespace
}  // namespace tessarel::go_agent_event_test

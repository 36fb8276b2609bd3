/*
 * Checks how chat records, wire words and big integers are read from JSON and, for parts and tool
 * calls, how they are written back. Enumerations turn an unknown word into a fallback, and lists
 * such as a history page or a queue skip entries that are no objects, whereas strictly read keys
 * throw. Written records are compared as dumped text, so the order of keys and the absence of
 * unset ones are part of each check.
 */
#include <gtest/gtest.h>

#include "platform/json/json_bounds.h"
#include "shared/src/models/chat/agent_message.h"
#include "shared/src/models/chat/agent_session.h"
#include "shared/src/models/chat/agent_slash_command_spec.h"
#include "shared/src/models/chat/agent_trigger_records.h"
#include "shared/src/models/chat/agent_wire_enumerations.h"
#include "shared/src/models/chat/big_integer.h"
#include "shared/src/models/chat/part.h"
#include "shared/src/models/chat/pending_question.h"
#include "shared/src/models/chat/queued_message_data.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {
namespace {

Json agentWireRecordsParsed(const char* text) { return Json::parse(text); }

TEST(AgentWireRecordsTest, EnumerationsMatchTheirWireValuesExactlyAndFallBack) {
  EXPECT_EQ(AgentStatus::fromString("tool_calling"), AgentStatus::toolCalling);
  // Case counts here: a capital letter is enough to miss the match and fall back to idle.
  EXPECT_EQ(AgentStatus::fromString("Thinking"), AgentStatus::idle);
  EXPECT_EQ(AgentStatus::fromString(std::nullopt), AgentStatus::idle);
  EXPECT_EQ(PartType::fromString("step_finish"), PartType::stepFinish);
  EXPECT_EQ(PartType::fromString("image"), PartType::text);
  // Blanks are not trimmed either, so " running" becomes pending.
  EXPECT_EQ(ToolPartState::fromString(" running"), ToolPartState::pending);
  EXPECT_EQ(AgentType::fromString("orchestrator"), AgentType::orchestrator);
  EXPECT_EQ(AgentType::fromString("Plan"), AgentType::build);
  // A skill tells no value from an unknown one: empty or absent text gives nothing, while the
  // unknown word "poetry" below gives damageAssessment.
  EXPECT_EQ(SkillType::fromString(""), std::nullopt);
  EXPECT_EQ(SkillType::fromString(std::nullopt), std::nullopt);
  EXPECT_EQ(SkillType::fromString("tender-assessment"), SkillType::tenderAssessment);
  EXPECT_EQ(SkillType::fromString("poetry"), SkillType::damageAssessment);
  // The runtime status is the tolerant one: it is trimmed and compared without regard to case.
  EXPECT_EQ(SessionRuntimeStatus::fromString(" RUNNING "), SessionRuntimeStatus::running);
  EXPECT_EQ(SessionRuntimeStatus::fromString("busy"), SessionRuntimeStatus::unknown);
  // The text form is the qualified name of the enumerator, not the word used on the wire.
  EXPECT_EQ(AgentStatus(AgentStatus::callingAi).toString(), "AgentStatus.callingAi");
  EXPECT_EQ(toString(AgentMessageHistoryRole::user), "AgentMessageHistoryRole.user");
}

TEST(AgentWireRecordsTest, APartReadsItsFieldsAndWritesTheSetOnesBack) {
  const Part part = Part::fromJson(agentWireRecordsParsed(
      R"({"id":"p1","message_id":"m1","type":"step_finish","status":"completed","text":"done","step":"2",
          "tool":{"tool_call_id":"t1","name":"measure","arguments":"{\"x\":1}","output":"ok"},"metadata":{"k":1}})"));
  EXPECT_EQ(part.type, PartType::stepFinish);
  EXPECT_EQ(part.status, ToolPartState::completed);
  // The arguments arrive as a text holding JSON and are decoded into an object.
  EXPECT_EQ(part.tool->arguments, agentWireRecordsParsed(R"({"x":1})"));
  // The output is not a copy of the input: tool comes before step, and the arguments are written
  // as an object instead of a text.
  EXPECT_EQ(part.toJson().dump(),
            R"({"id":"p1","message_id":"m1","type":"step_finish","status":"completed","text":"done",)"
            R"("tool":{"tool_call_id":"t1","name":"measure","arguments":{"x":1},"output":"ok"},"step":"2",)"
            R"("metadata":{"k":1}})");
  // An explicit null counts as an absent key.
  const Part bare = Part::fromJson(agentWireRecordsParsed(R"({"status":null,"tool":null})"));
  EXPECT_FALSE(bare.status);
  EXPECT_FALSE(bare.tool);
  // The id and type are written even when the input had neither; the unset fields are left out.
  EXPECT_EQ(bare.toJson().dump(), R"({"id":"","type":"text"})");
}

TEST(AgentWireRecordsTest, ToolCallsReadBothShapesAndDropArgumentsThatAreNoObject) {
  // The first four bodies use the nested shape, with the name and arguments under function, and
  // the last two the flat one. Both are written back flat. Arguments that decode to a list, do not
  // decode at all or are a plain number are dropped without failing the call.
  const struct {
    const char* json;
    const char* flat;
  } cases[] = {
      {R"({"id":"c1","function":{"name":"f","arguments":"{\"a\":2}"}})",
       R"({"tool_call_id":"c1","name":"f","arguments":{"a":2}})"},
      {R"({"function":{"name":"f","arguments":"[1,2]"}})", R"({"tool_call_id":"","name":"f"})"},
      {R"({"function":null})", R"({"tool_call_id":"","name":""})"},
      {R"({"function":{"arguments":"not json"}})", R"({"tool_call_id":"","name":""})"},
      {R"({"tool_call_id":"c2","name":"g","arguments":{"b":true},"teammate_id":"t"})",
       R"({"tool_call_id":"c2","name":"g","arguments":{"b":true},"teammate_id":"t"})"},
      {R"({"name":"g","arguments":7})", R"({"tool_call_id":"","name":"g"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(ToolPartData::fromJson(agentWireRecordsParsed(c.json)).toJson().dump(), c.flat);
  }
}

TEST(AgentWireRecordsTest, StrictlyReadKeysOfAnotherTypeFailTheParse) {
  EXPECT_THROW((void)Part::fromJson(agentWireRecordsParsed(R"({"id":7})")), JsonTypeError);
  // A text is refused here, although a null tool is simply unset.
  EXPECT_THROW((void)Part::fromJson(agentWireRecordsParsed(R"({"tool":"x"})")), JsonTypeError);
  // One bad entry fails the whole message, unlike the messages of a history page, where it is
  // skipped.
  EXPECT_THROW((void)AgentMessage::fromJson(agentWireRecordsParsed(R"({"parts":["x"]})")), JsonTypeError);
  EXPECT_THROW((void)PendingQuestion::fromJson(agentWireRecordsParsed(R"({"options":["a",1]})")), JsonTypeError);
  // A position must be whole, while the page number of a history page has its fraction cut off.
  EXPECT_THROW((void)QueuedMessageData::fromJson(agentWireRecordsParsed(R"({"position":1.5})")), JsonTypeError);
}

TEST(AgentWireRecordsTest, KeptObjectsNestingPastTheBoundAreRefusedOrDroppedBeforeAnyCopy) {
  // Built in memory: a parse of wire text already stops at this depth.
  const auto deep = [](std::size_t levels) {
    Json value = Json::object();
    // Each round wraps the value once more, so deep(2) gives {"metadata":{"metadata":{}}}: three
    // objects, counting the empty one inside.
    for (std::size_t i = 0; i < levels; ++i) value = Json{{"metadata", std::move(value)}};
    return value;
  };
  // One wrap fewer than the bound gives exactly kMaxNestingDepth nested objects, which the reader
  // still keeps whole.
  const Json shallow = deep(kMaxNestingDepth - 1);
  EXPECT_EQ(Part::fromJson(Json{{"metadata", shallow}}).metadata, shallow);
  // The value has the right type and is merely too deep, so the error is a FormatError and not a
  // JsonTypeError.
  EXPECT_THROW((void)Part::fromJson(Json{{"metadata", deep(kMaxNestingDepth + 5)}}), FormatError);
  EXPECT_THROW((void)AgentMessage::fromJson(Json{{"metadata", deep(kMaxNestingDepth + 5)}}), FormatError);
  // The lenient readers drop it, as they drop a value of another type.
  EXPECT_EQ(AgentTriggerMessage::fromJson(Json{{"content", "x"}, {"metadata", deep(kMaxNestingDepth + 5)}}).metadata,
            Json::object());
  // Dropped arguments leave the field unset, whereas the dropped metadata above leaves an empty
  // object.
  EXPECT_EQ(ToolPartData::fromJson(Json{{"name", "f"}, {"arguments", deep(kMaxNestingDepth + 5)}}).arguments,
            std::nullopt);
}

TEST(AgentWireRecordsTest, MessagesTakeTheirDefaultsAndCoerceTheSequence) {
  const AgentMessage message = AgentMessage::fromJson(
      agentWireRecordsParsed(R"({"sequence":"12","created_at":"nope","parts":[{"type":"reasoning"}]})"));
  EXPECT_EQ(message.role, "assistant");
  EXPECT_EQ(message.sequence, 12);
  // A malformed date is only left unset in a message; in a session it fails the parse.
  EXPECT_FALSE(message.createdAt);
  EXPECT_EQ(message.parts->at(0).type, PartType::reasoning);
  const AgentMessageHistoryPage page = AgentMessageHistoryPage::fromJson(
      agentWireRecordsParsed(R"({"messages":[{"id":"a"},"skip",{"id":"b"}],"page":2.7})"));
  ASSERT_EQ(page.messages.size(), 2U);
  // The text between the two objects leaves no gap, so "b" moves up to index 1.
  EXPECT_EQ(page.messages[1].id, "b");
  EXPECT_EQ(page.page, 2);
}

TEST(AgentWireRecordsTest, AQueueIsNumberedInOrderWhateverItsPositions) {
  const auto queue =
      QueuedMessageData::listFromJson(agentWireRecordsParsed(R"([{"id":"a","position":7},"text",{"id":"b"}])"));
  ASSERT_EQ(queue.size(), 2U);
  EXPECT_EQ(queue[0].id, "a");
  // In a list the place decides: the stated 7 is replaced by 1, and the skipped text uses up no
  // number, so "b" gets 2.
  EXPECT_EQ(queue[0].position, 1);
  EXPECT_EQ(queue[1].position, 2);
  // Read on its own, an item keeps the position it states.
  EXPECT_EQ(QueuedMessageData::fromJson(agentWireRecordsParsed(R"({"position":7})")).position, 7);
}

TEST(AgentWireRecordsTest, ASessionNeedsItsIdAndValidDatesButKeepsNeither) {
  const AgentSession session = AgentSession::fromJson(agentWireRecordsParsed(
      R"({"session_id":"s1","created_at":"2024-05-01T10:00:00Z","expires_at":"2024-05-02T10:00:00Z",
          "skill":"","status":"Waiting","dispatch_policy":"byo_required","worker_capabilities":["a"]})"));
  EXPECT_EQ(session.sessionId, "s1");
  // An empty skill reads as none, not as the fallback skill.
  EXPECT_FALSE(session.skill);
  EXPECT_EQ(session.status, SessionRuntimeStatus::waiting);
  EXPECT_TRUE(session.requiresOwnWorker());
  // Each body breaks one thing and is otherwise complete. The update date may be missing, as in
  // the session above, but once given it must be readable.
  const struct {
    const char* json;
    const char* why;
  } failing[] = {
      {R"({"created_at":"2024-05-01T10:00:00Z","expires_at":"2024-05-01T10:00:00Z"})", "no id"},
      {R"({"session_id":"s","expires_at":"2024-05-01T10:00:00Z"})", "no creation date"},
      {R"({"session_id":"s","created_at":"soon","expires_at":"2024-05-01T10:00:00Z"})", "malformed date"},
      {R"({"session_id":"s","created_at":"2024-05-01T10:00:00Z","expires_at":"2024-05-01T10:00:00Z",
           "updated_at":"later"})",
       "malformed update date"},
      {R"({"session_id":"s","created_at":"2024-05-01T10:00:00Z","expires_at":"2024-05-01T10:00:00Z",
           "worker_capabilities":[1]})",
       "a capability that is no text"},
  };
  for (const auto& c : failing) {
    // Only the fact of throwing is checked, whatever the type of the exception.
    EXPECT_ANY_THROW((void)AgentSession::fromJson(agentWireRecordsParsed(c.json))) << c.why;
  }
}

TEST(AgentWireRecordsTest, SlashCommandsKeepOnlyTextAliasesAndObjectTokens) {
  const AgentSlashCommandSpec command = AgentSlashCommandSpec::fromJson(agentWireRecordsParsed(
      R"({"name":"goal","aliases":["g",3],"hidden":"true","options":[{"name":"x","takes_value":true},"y"]})"));
  // The number 3 is skipped rather than turned into text.
  EXPECT_EQ(command.aliases, std::vector<std::string>{"g"});
  // The text "true" is not the boolean, so the command stays visible.
  EXPECT_FALSE(command.hidden);
  ASSERT_EQ(command.options.size(), 1U);
  EXPECT_TRUE(command.options[0].takesValue);
}

TEST(AgentWireRecordsTest, BigIntegersReadDecimalAndHexLiteralsAndNumbersExactly) {
  // Thirty digits are far beyond 64 bits, so any detour through a built-in integer would show.
  EXPECT_EQ(BigInteger::parse("123456789012345678901234567890")->toString(), "123456789012345678901234567890");
  // The sign stands before the hex prefix: 0x1F is 31, so this gives -31.
  EXPECT_EQ(BigInteger::parse("-0x1F")->toString(), "-31");
  EXPECT_EQ(BigInteger::parse("+007")->toString(), "7");
  // Twenty hex digits f make 80 one-bits, that is 2 to the power of 80, minus 1.
  EXPECT_EQ(BigInteger::parse("0xffffffffffffffffffff")->toString(), "1208925819614629174706175");
  // A sign or prefix without digits, a leading blank and a fraction are all refused; parse gives
  // no value instead of throwing.
  for (const char* text : {"", "-", "12a", "0x", "0xg", " 1", "1.5"}) EXPECT_FALSE(BigInteger::parse(text)) << text;
  // A double cannot hold 1e25 exactly. The expected digits are those of the nearest double,
  // written out in full.
  EXPECT_EQ(BigInteger::fromJson(agentWireRecordsParsed("1e25"), "v").toString(), "10000000000000000905969664");
  // The fraction is cut off towards zero; rounding down would give -8.
  EXPECT_EQ(BigInteger::fromJson(agentWireRecordsParsed("-7.9"), "v").toString(), "-7");
  // Text is refused here even though parse would accept the same digits.
  EXPECT_THROW((void)BigInteger::fromJson(agentWireRecordsParsed("\"1\""), "v"), JsonTypeError);
  // Among negative numbers the larger magnitude is the smaller value.
  EXPECT_LT(*BigInteger::parse("-10"), *BigInteger::parse("-9"));
  // Compared as text, "99" would come after "100", so this shows that the order is numeric.
  EXPECT_LT(*BigInteger::parse("99"), *BigInteger::parse("100"));
}

}  // namespace
}  // namespace tessarel

/*
 * Checks the rules that turn a teammate's parts into a transcript, from collecting them to the
 * entries shown. Parts come from stored state, stream events and the parent's messages, are
 * matched by key, and are then merged without losing their order. The running state and the last
 * parts decide the status and whether an indicator is added. The rules are called directly with
 * values built by the small helpers here, so no service or waiting is involved.
 */
#include "shared/src/widgets/chat/state/chat_subagent_transcript_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessarel::chat_subagent_transcript_rules_test {
namespace {

// This mark ties a part to a teammate; merging takes parts out of a message by it.
Json detailOf(const std::string& sessionId) { return Json{{"source", "subagent"}, {"subagent_session_id", sessionId}}; }

// The output decides the status: absent means still running, present means completed. The part id
// gets a "p-" prefix so that it differs from the call id, which shows which of the two a key was
// built from.
Part tool(std::string callId, std::optional<std::string> output, const std::string& sessionId = "c1") {
  // Braced initialisers run in order, so the id is built and the status chosen before callId and
  // output are moved from. Moving those fields further up would read emptied values.
  return Part{.id = "p-" + callId,
              .type = PartType::tool,
              .status = output ? std::optional<ToolPartState>(ToolPartState::completed) : ToolPartState::running,
              .tool = ToolPartData{.toolCallId = std::move(callId), .name = "read", .output = std::move(output)},
              .metadata = detailOf(sessionId)};
}

// Without a status the text counts as still being written while the teammate runs; pass completed
// for a finished one.
Part text(std::string id, std::string body, std::optional<ToolPartState> status = std::nullopt) {
  return Part{.id = std::move(id),
              .type = PartType::text,
              .status = status,
              .text = std::move(body),
              .metadata = detailOf("c1")};
}

// Reduces parts to their identity, so order and duplicates can be compared apart from content.
std::vector<std::string> keys(const std::vector<Part>& parts) {
  std::vector<std::string> out;
  for (const Part& part : parts) out.push_back(subagentTimelinePartKey(part));
  return out;
}

// A tool is keyed by its call id and a reasoning by its part id. A part without an id falls back
// to message id and text, as in "text:m1:hi", and an empty part still has the key "text::".
TEST(ChatSubagentTranscriptRulesTest, KeysAndGenerations) {
  EXPECT_EQ(subagentTimelinePartKey(tool("call-1", std::nullopt)), "tool:call-1");
  EXPECT_EQ(subagentTimelinePartKey(Part{.id = "r1", .type = PartType::reasoning}), "reasoning:r1");
  EXPECT_EQ(subagentTimelinePartKey(Part{.messageId = "m1", .text = "hi"}), "text:m1:hi");
  EXPECT_EQ(subagentTimelinePartKey(Part{}), "text::");
  SubagentRuntimeState runtime;
  runtime.subagentSessionId = "c1";
  runtime.backgroundTaskId = "t2";
  EXPECT_EQ(subagentGenerationKey(runtime), "c1:t2");
}

TEST(ChatSubagentTranscriptRulesTest, TheFirstSourceKeepsThePlaceAndTheLatestTheContent) {
  const std::vector<Part> collected = {tool("a", std::nullopt), text("t1", "Measuring")};
  ChatMessage message;
  // Only b is taken from this message: x is marked for another session, and the last part has no
  // mark.
  message.parts = std::vector<Part>{tool("b", "ok"), tool("x", "other", "c2"), Part{.id = "plain"}};
  // Call a is first seen running and comes back as done. It keeps its first position but takes the
  // new output, giving a, t1, b.
  const std::vector<Part> merged = mergeSubagentTimelineParts("c1", collected, {message}, {tool("a", "done")});
  EXPECT_EQ(keys(merged), (std::vector<std::string>{"tool:a", "text:t1", "tool:b"}));
  EXPECT_EQ(merged[0].tool->output, "done");

  // Appending follows the same rule: c is new and goes to the end, while a is updated where it
  // stands.
  const std::vector<Part> appended = appendSubagentParts(collected, {tool("c", std::nullopt), tool("a", "later")});
  EXPECT_EQ(keys(appended), (std::vector<std::string>{"tool:a", "text:t1", "tool:c"}));
  EXPECT_EQ(appended[0].tool->output, "later");
  EXPECT_EQ(keys(appendSubagentParts(collected, {})), keys(collected));
}

// Blank text, a tool without data and a step start are refused, because they would leave nothing
// to show.
TEST(ChatSubagentTranscriptRulesTest, StreamEventsBringOnlyPartsWorthShowingMarkedAsTheTeammates) {
  GoAgentEvent event;
  EXPECT_EQ(subagentPartFromEvent(event, "c1"), std::nullopt) << "no part";
  event.part = Part{.id = "t", .type = PartType::text, .text = "  "};
  EXPECT_EQ(subagentPartFromEvent(event, "c1"), std::nullopt) << "blank text";
  event.part = Part{.id = "k", .type = PartType::tool};
  EXPECT_EQ(subagentPartFromEvent(event, "c1"), std::nullopt) << "a tool without data";
  event.part = Part{.id = "s", .type = PartType::stepStart};
  EXPECT_EQ(subagentPartFromEvent(event, "c1"), std::nullopt);
  // Reasoning passes even without text. Its own metadata survives, and the two marking fields are
  // added beside it.
  event.part = Part{.id = "r", .type = PartType::reasoning, .metadata = Json{{"step", 2}}};
  const std::optional<Part> taken = subagentPartFromEvent(event, "c1");
  ASSERT_TRUE(taken);
  EXPECT_EQ(*taken->metadata, (Json{{"step", 2}, {"source", "subagent"}, {"subagent_session_id", "c1"}}));
}

TEST(ChatSubagentTranscriptRulesTest, AStoredMessageWithoutATextPartBecomesOne) {
  SessionStateBuffer state;
  // With no parts, the trimmed content becomes a text part whose ids are built from a position,
  // here 0, so that it can be keyed.
  ClientMessage only{.role = "user", .content = "  Measure the hall  "};
  // This message already has a text part, so its content is not added a second time, and the step
  // start is dropped. Two messages thus give two parts.
  ClientMessage both{
      .content = "Done",
      .parts = std::vector<Part>{Part{.id = "own", .text = "Done"}, Part{.id = "gap", .type = PartType::stepStart}}};
  state.messages = {only, both};
  const std::vector<Part> parts = subagentPartsFromState(state, "c1");
  ASSERT_EQ(parts.size(), 2U);
  EXPECT_EQ(parts[0].id, "subagent_state_message_c1_0");
  EXPECT_EQ(parts[0].messageId, "subagent_state_message_0");
  EXPECT_EQ(parts[0].text, "Measure the hall");
  EXPECT_EQ(subagentChildPartRole(parts[0]), "user");
  EXPECT_EQ(parts[1].id, "own");
  EXPECT_EQ(subagentChildPartRole(parts[1]), "assistant");
  // The role "tool" is not passed through but reads as assistant, just like a message with no
  // role.
  EXPECT_EQ(subagentChildPartRole(Part{.metadata = Json{{"role", "tool"}}}), "assistant");
}

TEST(ChatSubagentTranscriptRulesTest, TheFallbackAndTheRunningStatus) {
  SubagentRuntimeState runtime;
  EXPECT_EQ(subagentFallbackReport(runtime), std::nullopt);
  // The preview serves as the report until an error is set; the error then wins and gets a prefix.
  // Both are trimmed.
  runtime.resultPreview = " 12 m2 ";
  EXPECT_EQ(subagentFallbackReport(runtime)->bubbleText(), "12 m2");
  runtime.error = " timed out ";
  EXPECT_EQ(subagentFallbackReport(runtime)->bubbleText(), "Subagent failed: timed out");

  const Part reasoning{.id = "r", .type = PartType::reasoning, .text = "thinking"};
  // The latest activity decides: a finished tool followed by reasoning gives "reasoning", while
  // reasoning followed by an open tool gives "tool_calling". A completed text, or a teammate that
  // is not running, gives no status.
  EXPECT_EQ(selectedSubagentStatus({tool("a", "ok"), reasoning}, true), "reasoning");
  EXPECT_EQ(selectedSubagentStatus({reasoning, tool("a", std::nullopt)}, true), "tool_calling");
  EXPECT_EQ(selectedSubagentStatus({text("t", "Writing")}, true), "streaming");
  EXPECT_EQ(selectedSubagentStatus({text("t", "Done", ToolPartState::completed)}, true), std::nullopt);
  EXPECT_EQ(selectedSubagentStatus({reasoning}, false), std::nullopt);
  EXPECT_TRUE(isRunningSubagentTextPart(text("t", "Writing"), true));
  EXPECT_FALSE(isRunningSubagentTextPart(text("t", "Writing"), false));

  runtime.currentTool = "grep";
  EXPECT_EQ(selectedSubagentCurrentTool({}, runtime), "grep");
  // An open tool part wins over the tool named by the runtime state, even when a finished call
  // comes after it. Without parts the runtime's "grep" is used.
  EXPECT_EQ(selectedSubagentCurrentTool({tool("a", std::nullopt), tool("b", "ok")}, runtime), "read");
}

ChatSubagentSessionEntry selected(SessionRuntimeStatus status) {
  SubagentRuntimeState runtime;
  runtime.subagentSessionId = "c1";
  runtime.runtimeStatus = status;
  return {.entrySessionId = "c1", .ordinal = 1, .runtime = runtime};
}

// The keys show both the order and the kind of the entries, which lets a whole transcript be
// checked in one comparison.
std::vector<std::string> entryKeys(const std::vector<TranscriptEntry>& entries) {
  std::vector<std::string> out;
  for (const TranscriptEntry& entry : entries) out.push_back(entry.key);
  return out;
}

TEST(ChatSubagentTranscriptRulesTest, TheTranscriptOfATeammate) {
  ChatSubagentSessionEntry idle = selected(SessionRuntimeStatus::idle);
  // An idle teammate with neither parts nor a report gives an empty transcript; the error set next
  // turns that into a single fallback entry.
  EXPECT_TRUE(buildSelectedSubagentTranscript(idle, {}).empty());
  idle.runtime.error = "quota";
  const auto failed = buildSelectedSubagentTranscript(idle, {});
  ASSERT_EQ(failed.size(), 1U);
  EXPECT_EQ(failed[0].key, "active_subagent_fallback_c1");
  EXPECT_EQ(failed[0].message->content, "Subagent failed: quota");

  ChatSubagentSessionEntry running = selected(SessionRuntimeStatus::running);
  running.runtime.currentTool = "grep";
  // Running without parts still yields an entry, so that something shows while waiting. Its status
  // is "streaming" and its tool comes from the runtime state.
  const auto waiting = buildSelectedSubagentTranscript(running, {});
  ASSERT_EQ(waiting.size(), 1U);
  EXPECT_EQ(waiting[0].key, "active_subagent_thinking_c1");
  EXPECT_EQ(waiting[0].indicator->subagentStatus, "streaming");
  EXPECT_EQ(waiting[0].indicator->subagentTool, "grep");

  const Part reasoning{.id = "r", .type = PartType::reasoning, .text = "Thinking"};
  // A lone tool keeps an entry of its own, keyed by part id "p-a" and not by call id. The
  // indicator comes after the parts.
  const auto thinking = buildSelectedSubagentTranscript(running, {tool("a", std::nullopt), reasoning});
  EXPECT_EQ(entryKeys(thinking),
            (std::vector<std::string>{"active_subagent_tool_c1_p-a", "active_subagent_reasoning_c1_r",
                                      "active_subagent_thinking_c1"}));
  EXPECT_EQ(thinking.back().indicator->subagentStatus, "reasoning");

  // Two tools in a row are folded into one entry that counts them, so four parts give three
  // entries.
  const auto writing = buildSelectedSubagentTranscript(
      running, {tool("a", "ok"), tool("b", "ok"), text("t", "Writing"), Part{.id = "s", .type = PartType::stepStart}});
  ASSERT_EQ(writing.size(), 3U);
  EXPECT_EQ(writing[0].kind, TranscriptEntry::Kind::processFold);
  EXPECT_EQ(writing[0].toolCalls, 2);
  EXPECT_EQ(writing[1].key, "active_subagent_streaming_c1_t");
  EXPECT_EQ(writing[2].key, "active_subagent_part_c1_s") << "no indicator while a text is written";

  // A finished text becomes a message: its id comes from messageId, its role from the metadata,
  // and its content is trimmed. The entry key still uses the part id.
  Part said = text("t", " Done ", ToolPartState::completed);
  said.messageId = "m7";
  (*said.metadata)["role"] = "user";
  const auto finished = buildSelectedSubagentTranscript(selected(SessionRuntimeStatus::idle), {said});
  ASSERT_EQ(finished.size(), 1U);
  EXPECT_EQ(finished[0].key, "active_subagent_text_c1_t");
  EXPECT_EQ(finished[0].message->id, "m7");
  EXPECT_EQ(finished[0].message->role, "user");
  EXPECT_EQ(finished[0].message->content, "Done");
}

}  // namespace
}  // namespace tessarel::chat_subagent_transcript_rules_test

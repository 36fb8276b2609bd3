/*
 * Checks how stored messages and live session data become the ordered entries of a chat
 * transcript. Small builders make parts, messages and triggers; buildHistoricalTimeline turns
 * stored messages into entries, and assembleTranscript adds the live end, such as open tools,
 * streamed text, queued messages and triggers. keysOf and kindsOf reduce entries to keys or kinds,
 * so one comparison covers order, folding and omissions. The stored timeline comes newest first
 * and is turned round for comparison, while assembled entries already read top to bottom.
 */
#include "shared/src/widgets/chat/state/chat_transcript_assembly.h"

#include <gtest/gtest.h>

namespace tessarel::chat_transcript_assembly_test {
namespace {

using Kind = TranscriptEntry::Kind;

Part text(std::string id, std::string body) {
  Part part;
  part.id = std::move(id);
  part.type = PartType::text;
  part.text = std::move(body);
  return part;
}

Part reasoning(std::string id, std::string body, std::optional<Json> metadata = std::nullopt) {
  Part part = text(std::move(id), std::move(body));
  part.type = PartType::reasoning;
  part.metadata = std::move(metadata);
  return part;
}

// The default output matters: a call with output counts as ended even when its status is running,
// so an open call must pass std::nullopt.
Part tool(std::string id, std::string callId, std::optional<ToolPartState> status,
          std::optional<std::string> output = "ok", std::optional<Json> metadata = std::nullopt,
          std::string name = "read") {
  Part part;
  part.id = std::move(id);
  part.type = PartType::tool;
  part.status = status;
  part.tool = ToolPartData{.toolCallId = std::move(callId), .name = std::move(name), .output = std::move(output)};
  part.metadata = std::move(metadata);
  return part;
}

Part failedTool(std::string id, std::string callId) {
  Part part = tool(std::move(id), std::move(callId), ToolPartState::error, std::nullopt);
  part.tool->error = "boom";
  return part;
}

ChatMessage message(std::string id, std::string role, std::string content, std::vector<Part> parts = {}) {
  ChatMessage m;
  m.id = std::move(id);
  m.role = std::move(role);
  m.content = std::move(content);
  // With no parts the field stays unset rather than becoming an empty list, which
  // BubblesDropTheirReasoningParts relies on.
  if (!parts.empty()) m.parts = std::move(parts);
  return m;
}

// "key" or "key[child, child]" for each entry, top to bottom.
std::vector<std::string> keysOf(const std::vector<TranscriptEntry>& entries) {
  std::vector<std::string> keys;
  for (const TranscriptEntry& entry : entries) {
    std::string key = entry.key;
    // Brackets mark a history fold, so a row can tell two folded tools, process_fold_0[a, b], from
    // two separate entries.
    if (!entry.children.empty()) {
      key += "[";
      for (std::size_t i = 0; i < entry.children.size(); ++i) key += (i ? ", " : "") + entry.children[i].key;
      key += "]";
    }
    keys.push_back(key);
  }
  return keys;
}

std::vector<std::string> historyTopDown(const std::vector<ChatMessage>& messages) {
  std::vector<TranscriptEntry> newestFirst = buildHistoricalTimeline(messages);
  std::reverse(newestFirst.begin(), newestFirst.end());
  return keysOf(newestFirst);
}

using Keys = std::vector<std::string>;
constexpr auto done = ToolPartState::completed;

TEST(ChatTranscriptAssemblyTest, TheStoredConversationsOrderAndKeys) {
  struct Case {
    const char* label;
    std::vector<ChatMessage> messages;
    Keys keys;
  };
  // Two or more foldable steps in a row, reasoning or tools that ended without error or block,
  // become one fold; a single one stays as it is. A fold's number is its place in the finished
  // list: in the error row the first fold is 0, three tools stand alone at 1 to 3, and the next
  // fold is 4 although it starts at the sixth part. The bubble takes the place of the text part;
  // without one it comes before tools but after lone reasoning. The answered question here has no
  // question argument, so it gives no card.
  const Case cases[] = {
      {"a lone finished tool between two bubbles never folds",
       {message("u1", "user", "Price it", {text("a", "Price it")}),
        message("m1", "assistant", "Done", {tool("b", "c1", done), text("c", "Done")}),
        message("u2", "user", "Thanks", {text("d", "Thanks")})},
       {"chat_message_u1", "tool_timeline_m1_c1", "chat_message_m1", "chat_message_u2"}},
      {"three finished tools in a row fold",
       {message("m1", "assistant", "Done",
                {tool("a", "c1", done), tool("b", "c2", done), tool("c", "c3", done), text("d", "Done")})},
       {"process_fold_0[tool_timeline_m1_c1, tool_timeline_m1_c2, tool_timeline_m1_c3]", "chat_message_m1"}},
      {"reasoning, tool, text, tool",
       {message("m1", "assistant", "Answer",
                {reasoning("r", "Plan"), tool("t1", "c1", done), text("x", "Answer"), tool("t2", "c2", done)})},
       {"process_fold_0[reasoning_m1_r, tool_timeline_m1_c1]", "chat_message_m1", "tool_timeline_m1_c2"}},
      {"an error or blocked tool splits a run",
       {message("m1", "assistant", "",
                {tool("a", "c1", done), tool("b", "c2", done), failedTool("e", "c3"), tool("c", "c4", done),
                 tool("d", "c5", ToolPartState::blocked), tool("f", "c6", done), tool("g", "c7", done)})},
       {"process_fold_0[tool_timeline_m1_c1, tool_timeline_m1_c2]", "tool_timeline_m1_c3", "tool_timeline_m1_c4",
        "tool_timeline_m1_c5", "process_fold_4[tool_timeline_m1_c6, tool_timeline_m1_c7]"}},
      {"runs cross messages until a visible entry",
       {message("m1", "assistant", "First", {text("x", "First"), tool("a", "c1", done)}),
        message("m2", "assistant", "Second", {reasoning("r", "Think"), text("y", "Second")})},
       {"chat_message_m1", "process_fold_1[tool_timeline_m1_c1, reasoning_m2_r]", "chat_message_m2"}},
      {"a message with tools and no text part shows its bubble first",
       {message("m1", "assistant", "Summary", {tool("a", "c1", done)})},
       {"chat_message_m1", "tool_timeline_m1_c1"}},
      {"reasoning only stands above the bubble",
       {message("m1", "assistant", "Hi", {reasoning("r", "Hmm")})},
       {"reasoning_m1_r", "chat_message_m1"}},
      {"a blank message gets no bubble but shows its tools",
       {message("m1", "assistant", "   ", {tool("a", "c1", done)})},
       {"tool_timeline_m1_c1"}},
      {"sub-agent detail and blank reasoning are left out",
       {message("m1", "assistant", "Hi",
                {reasoning("r1", "hidden", Json{{"source", "subagent"}}),
                 tool("a", "c1", done, "ok", Json{{"subagent", true}}), reasoning("r2", "  "), text("x", "Hi")})},
       {"chat_message_m1"}},
      {"an answered question is a card; an open one shows nothing",
       {message("m1", "assistant", "Ok",
                {tool("q1", "c1", done, R"({"answer": "Yes"})", std::nullopt, "ask_user"),
                 tool("q2", "c2", ToolPartState::running, std::nullopt, std::nullopt, "ask_user"), text("x", "Ok")})},
       {"chat_message_m1"}},
      {"empty call ids are made unique by the part id",
       {message("m1", "assistant", "", {tool("p1", "", done), failedTool("p2", ""), tool("p3", "", done)})},
       {"tool_timeline_m1_", "tool_timeline_m1__p2", "tool_timeline_m1__p3"}},
  };
  // In the last row the empty call id gives the first tool the key tool_timeline_m1_; the next two
  // would repeat it, so their part ids are added. The failed tool in the middle keeps the other
  // two from folding.
  for (const Case& c : cases) EXPECT_EQ(historyTopDown(c.messages), c.keys) << c.label;
}

TEST(ChatTranscriptAssemblyTest, AnAnsweredQuestionWithItsQuestionShowsAsACard) {
  // Blank answers are dropped before joining, so these three give "Yes, Tomorrow".
  Part asked = tool("q", "c9", done, R"({"answers": ["Yes", " ", "Tomorrow"]})", std::nullopt, "ask_user");
  asked.tool->arguments = Json{{"question", "Proceed?"}};
  const std::vector<TranscriptEntry> entries =
      buildHistoricalTimeline({message("m1", "assistant", "", {asked, tool("a", "c1", done)})});
  ASSERT_EQ(entries.size(), 2U);
  // The list is newest first, so index 1 is the question, which stands above the tool.
  EXPECT_EQ(entries[1].key, "ask_user_exchange_m1_c9");
  EXPECT_EQ(entries[1].exchange->answer, "Yes, Tomorrow");
}

TEST(ChatTranscriptAssemblyTest, AFoldCountsItsStepsAndDurations) {
  const std::vector<TranscriptEntry> entries =
      buildHistoricalTimeline({message("m1", "assistant", "",
                                       {reasoning("r", "a"), tool("a", "c1", done, "ok", Json{{"duration_ms", 400}}),
                                        tool("b", "c2", done, "ok", Json{{"duration_ms", 900.5}}),
                                        tool("c", "c3", done, "ok", Json{{"duration_ms", 7}})})});
  ASSERT_EQ(entries.size(), 1U);
  EXPECT_EQ(entries[0].kind, Kind::processFold);
  EXPECT_EQ(entries[0].thinkingSteps, 1);
  EXPECT_EQ(entries[0].toolCalls, 3);
  // 400 + 900.5 + 7 is 1307.5, and the fraction is dropped. The reasoning step has no duration and
  // adds nothing.
  EXPECT_EQ(entries[0].durationMs, 1307);
}

TEST(ChatTranscriptAssemblyTest, BubblesDropTheirReasoningParts) {
  // Reasoning gets entries of its own, so a bubble that kept these parts would hold the same text
  // a second time.
  const ChatMessage stripped =
      withoutReasoningParts(message("m1", "assistant", "Hi", {reasoning("r", "x"), text("t", "Hi")}));
  ASSERT_TRUE(stripped.parts.has_value());
  ASSERT_EQ(stripped.parts->size(), 1U);
  EXPECT_EQ(stripped.parts->front().id, "t");
  EXPECT_FALSE(withoutReasoningParts(message("m2", "user", "Hi")).parts.has_value());
}

TEST(ChatTranscriptAssemblyTest, PartRules) {
  EXPECT_TRUE(isFoldableToolTimelinePart(tool("a", "c", done)));
  // Output makes a running call count as ended, so it may fold; without output it is still open
  // and stays out of folds.
  EXPECT_TRUE(isFoldableToolTimelinePart(tool("a", "c", ToolPartState::running, "out")));
  EXPECT_FALSE(isFoldableToolTimelinePart(tool("a", "c", ToolPartState::running, std::nullopt)));
  // Blocked and failed calls have ended too, but they must stay in sight and so don't fold.
  EXPECT_FALSE(isFoldableToolTimelinePart(tool("a", "c", ToolPartState::blocked)));
  EXPECT_FALSE(isFoldableToolTimelinePart(failedTool("a", "c")));
  // The second argument gates this: the same open call counts as running when it is true and not
  // when it is false.
  EXPECT_TRUE(isRunningToolTimelinePart(tool("a", "c", ToolPartState::running, std::nullopt), true));
  EXPECT_FALSE(isRunningToolTimelinePart(tool("a", "c", ToolPartState::running, std::nullopt), false));
  EXPECT_FALSE(isTerminalToolTimelinePart(text("a", "x")));
  // The part id stands in for an empty call id.
  EXPECT_EQ(toolTimelineKey(tool("p", "", done)), "p");
  EXPECT_EQ(toolTimelineKey(tool("p", "c", done)), "c");
  EXPECT_TRUE(isInteractionToolPart(tool("p", "c", done, "", std::nullopt, "ask_user")));
}

AgentSessionTrigger trigger(std::string id, std::optional<DateTime> runAt) {
  AgentSessionTrigger t;
  t.id = std::move(id);
  // Creation time is the same for each trigger, so it can't influence their order.
  t.createdAt = DateTime::utc(2026, 1, 1, 9, 0);
  t.runAt = runAt;
  t.message.content = "Check in";
  return t;
}

TEST(ChatTranscriptAssemblyTest, TheLiveEndOfTheTranscript) {
  TranscriptInputs inputs;
  inputs.messages = {message("m1", "assistant", "Done", {tool("a", "stored", done), text("x", "Done")})};
  inputs.isProcessing = true;
  // Three calls get no live entry: the one already stored in m1, matched by its call id although
  // the part ids differ, the ask_user call and the sub-agent's call. c1 and c2 are finished and
  // fold together, while c3 is open and stands alone.
  inputs.toolTimeline = {tool("s", "stored", done),
                         tool("f1", "c1", done),
                         tool("f2", "c2", done),
                         tool("o1", "c3", ToolPartState::running, std::nullopt),
                         tool("q", "c4", ToolPartState::running, std::nullopt, std::nullopt, "ask_user"),
                         tool("d", "c5", done, "ok", Json{{"source", "subagent"}})};
  inputs.queued = {{.id = "q1", .content = "Then this"}, {.id = "q2", .content = "  "}};
  // Given out of order so that sorting shows: 10:00 comes before 10:05, and the trigger with no
  // run time goes last.
  inputs.triggers = {trigger("t-late", DateTime::utc(2026, 1, 1, 10, 5)), trigger("t-none", std::nullopt),
                     trigger("t-early", DateTime::utc(2026, 1, 1, 10, 0))};
  const TranscriptContent content = assembleTranscript(inputs);
  EXPECT_FALSE(content.showsEmptyState);
  EXPECT_EQ(keysOf(content.entries()),
            (Keys{"tool_timeline_m1_stored", "chat_message_m1", "folded_tool_timeline", "tool_timeline_live_c3",
                  "queued_message_q1", "pending_trigger_t-early", "pending_trigger_t-late", "pending_trigger_t-none"}));
  // A live fold keeps its calls in parts, while a history fold uses children, which is why its key
  // above has no brackets.
  EXPECT_EQ(content.entries()[2].parts.size(), 2U);
}

std::vector<Kind> kindsOf(const TranscriptInputs& inputs) {
  std::vector<Kind> kinds;
  for (const TranscriptEntry& entry : assembleTranscript(inputs).entries()) kinds.push_back(entry.kind);
  return kinds;
}

TEST(ChatTranscriptAssemblyTest, WhenTheThinkingIndicatorShows) {
  // The next three cases copy this one, and each adds one thing that takes the indicator's place:
  // streamed text, a pending question or an open tool call.
  TranscriptInputs processing;
  processing.isProcessing = true;
  processing.indicator.status = "calling_ai";
  EXPECT_EQ(kindsOf(processing), (std::vector<Kind>{Kind::thinkingIndicator}));

  TranscriptInputs streaming = processing;
  streaming.streamingText = "Hel";
  EXPECT_EQ(kindsOf(streaming), (std::vector<Kind>{Kind::streamingAnswer}));

  TranscriptInputs asking = processing;
  asking.questionPending = true;
  EXPECT_EQ(kindsOf(asking), (std::vector<Kind>{Kind::questionCard}));

  TranscriptInputs toolRunning = processing;
  toolRunning.toolTimeline = {tool("o", "c", ToolPartState::running, std::nullopt)};
  EXPECT_EQ(kindsOf(toolRunning), (std::vector<Kind>{Kind::liveToolEntry}));

  TranscriptInputs compacting;
  // Compacting brings up the indicator although isProcessing isn't set here, and it supplies the
  // status itself.
  compacting.isCompacting = true;
  compacting.messages = {message("m1", "user", "Hi")};
  const std::vector<TranscriptEntry> entries = assembleTranscript(compacting).entries();
  ASSERT_EQ(entries.size(), 2U);
  EXPECT_EQ(entries[1].kind, Kind::thinkingIndicator);
  EXPECT_EQ(entries[1].indicator->status, "compacting");
}

TEST(ChatTranscriptAssemblyTest, TheEmptyStateShowsOnlyWithNothingToList) {
  EXPECT_TRUE(assembleTranscript({}).showsEmptyState);
  // A message and a queued text that are both blank yield no entries, so having input isn't enough
  // to leave the empty state.
  TranscriptInputs blank;
  blank.messages = {message("m1", "assistant", "  ")};
  blank.queued = {{.id = "q", .content = " "}};
  EXPECT_TRUE(assembleTranscript(blank).showsEmptyState);
  // The content is empty, yet the reasoning part alone gives an entry.
  TranscriptInputs withReasoning;
  withReasoning.messages = {message("m1", "assistant", "", {reasoning("r", "Hmm")})};
  EXPECT_FALSE(assembleTranscript(withReasoning).showsEmptyState);
  TranscriptInputs withTrigger;
  withTrigger.triggers = {trigger("t", std::nullopt)};
  EXPECT_FALSE(assembleTranscript(withTrigger).showsEmptyState);
}

}  // namespace
}  // namespace tessarel::chat_transcript_assembly_test

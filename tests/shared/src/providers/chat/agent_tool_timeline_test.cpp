/*
 * Covers the tool timeline, a flat list of parts in which one tool call keeps one entry however
 * many updates arrive for it. The first tests fix how an update finds its entry and how the two
 * are merged; the next builds a whole timeline from messages through the same rules. The remaining
 * tests cover the helpers that read parts and arguments: the subagent check, the latest reasoning
 * text and the short context shown for a tool.
 */
#include "shared/src/providers/chat/agent_tool_timeline.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tessarel::agent_tool_timeline_test {
namespace {

// Builds a tool part with only the fields that matching and merging look at. The name is empty by
// default, as in an update that reports a status without repeating the tool's name.
Part toolPart(std::string id, std::string callId, std::optional<ToolPartState> status, std::string name = "") {
  return Part{.id = std::move(id),
              .type = PartType::tool,
              .status = status,
              .tool = ToolPartData{.toolCallId = std::move(callId), .name = std::move(name)}};
}

// The completed part leaves out most of what the running one had, so the test shows that absent or
// empty fields never erase known ones, while fields that are present replace them.
TEST(AgentToolTimelineTest, ARunningThenCompletedToolPartIsOneEntryWithMergedFields) {
  Part running = toolPart("p1", "call-1", ToolPartState::running, "read_file_index");
  running.messageId = "m1";
  running.metadata = Json{{"started", 1}, {"shared", "old"}};
  running.tool->arguments = Json{{"file_name", "plan.pdf"}};
  running.tool->input = "in";
  // Only the call id links this part to the running one, as its part id is empty.
  Part completed = toolPart("", "call-1", ToolPartState::completed);
  completed.text = "done";
  completed.metadata = Json{{"shared", "new"}};
  completed.tool->output = "42 pages";

  std::vector<Part> timeline;
  upsertToolPart(timeline, running);
  upsertToolPart(timeline, completed);

  ASSERT_EQ(timeline.size(), 1U);
  const Part& merged = timeline[0];
  EXPECT_EQ(merged.id, "p1") << "an empty incoming id keeps the existing one";
  EXPECT_EQ(merged.messageId, "m1");
  EXPECT_EQ(merged.status, ToolPartState::completed);
  EXPECT_EQ(merged.text, "done");
  // Metadata is merged key by key: "started" survives from the running part and "shared" takes the
  // newer value.
  EXPECT_EQ(merged.metadata, (Json{{"started", 1}, {"shared", "new"}}));
  ASSERT_TRUE(merged.tool);
  // The completed part's name is empty, so the earlier name is kept.
  EXPECT_EQ(merged.tool->name, "read_file_index");
  EXPECT_EQ(merged.tool->toolCallId, "call-1");
  EXPECT_EQ(merged.tool->arguments, (Json{{"file_name", "plan.pdf"}}));
  EXPECT_EQ(merged.tool->input, "in");
  EXPECT_EQ(merged.tool->output, "42 pages");
}

// Either side of a merge may lack tool data, and the side that has it wins whichever way round
// they are given. With no metadata on either side the result is an empty object and not a missing
// value.
TEST(AgentToolTimelineTest, MergingKeepsTheOnlyToolDataThereIsAndAnEmptyMetadataMap) {
  const Part bare{.id = "p1", .type = PartType::tool};
  const Part withTool = toolPart("p1", "c1", std::nullopt, "skill");
  EXPECT_EQ(mergeToolPart(bare, withTool).tool->name, "skill");
  EXPECT_EQ(mergeToolPart(withTool, bare).tool->name, "skill");
  EXPECT_EQ(mergeToolPart(bare, bare).metadata, Json::object());
}

// Three updates take the three possible routes: a match by call id, a match by part id, and no
// match, which appends.
TEST(AgentToolTimelineTest, APartMatchesTheFirstEntryOfItsCallIdOrItsPartId) {
  std::vector<Part> timeline = {toolPart("a", "c1", ToolPartState::running), toolPart("b", "c2", std::nullopt)};
  // Finds the second entry through "c2" although the part ids differ, and the entry then takes the
  // incoming id, so "b" becomes "x".
  upsertToolPart(timeline, toolPart("x", "c2", ToolPartState::completed));
  upsertToolPart(timeline, toolPart("a", "", ToolPartState::error));
  // Neither its id nor its empty call id is known, so it goes to the end as a new entry.
  upsertToolPart(timeline, toolPart("c", "", ToolPartState::running));
  ASSERT_EQ(timeline.size(), 3U);
  EXPECT_EQ(timeline[0].status, ToolPartState::error) << "matched by part id, the empty call id matching nothing";
  EXPECT_EQ(timeline[1].id, "x");
  EXPECT_EQ(timeline[1].status, ToolPartState::completed);
  EXPECT_EQ(timeline[2].id, "c");
}

TEST(AgentToolTimelineTest, TheTimelineOfMessagesHoldsToolPartsAndSubagentDetailsOnTopOfTheSeed) {
  // A plain text part by type; its metadata alone earns it a place in the timeline, whereas the
  // text part below is left out.
  const Part subagent{.id = "s1", .type = PartType::text, .metadata = Json{{"source", "subagent"}}};
  const Part text{.id = "t1", .type = PartType::text, .text = "hello"};
  // Has the tool type but no tool data, so the timeline skips it.
  const Part toolWithoutData{.id = "t2", .type = PartType::tool};
  const std::vector<ClientMessage> messages = {
      ClientMessage{.id = "m1", .parts = std::vector<Part>{text, toolPart("p1", "c1", ToolPartState::running)}},
      ClientMessage{.id = "m2"},
      ClientMessage{
          .id = "m3",
          .parts = std::vector<Part>{toolWithoutData, subagent, toolPart("p1", "c1", ToolPartState::completed)}},
  };
  // The seed p0 comes first and m1 adds p1 as running. m2 has no parts. m3 then adds s1 and
  // completes p1 in place, so p1 keeps its slot ahead of s1 although its last update came later.
  const std::vector<Part> timeline = toolTimelineFromMessages(messages, {toolPart("p0", "c0", std::nullopt)});
  ASSERT_EQ(timeline.size(), 3U);
  EXPECT_EQ(timeline[0].id, "p0");
  EXPECT_EQ(timeline[1].status, ToolPartState::completed);
  EXPECT_EQ(timeline[2].id, "s1");
}

TEST(AgentToolTimelineTest, SubagentDetailPartsAreToldByTheirMetadata) {
  // Either key is enough on its own, but the flag has to be the boolean true; the text "true" does
  // not count.
  const struct {
    const char* label;
    std::optional<Json> metadata;
    bool detail;
  } cases[] = {
      {"source subagent", Json{{"source", "subagent"}}, true},
      {"subagent flag", Json{{"subagent", true}}, true},
      {"no metadata", std::nullopt, false},
      {"another source", Json{{"source", "main"}}, false},
      {"flag false", Json{{"subagent", false}}, false},
      {"flag as text", Json{{"subagent", "true"}}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isSubagentDetailPart(Part{.id = "p", .metadata = c.metadata}), c.detail) << c.label;
  }
}

TEST(AgentToolTimelineTest, TheLatestReasoningIsTheNewestNonBlankReasoningPart) {
  const auto reasoning = [](std::string text) { return Part{.type = PartType::reasoning, .text = std::move(text)}; };
  // The search goes from the newest message backwards and, within a message, from its last part.
  // m2 holds only blank reasoning and a text part, so m1 is reached, where "second" comes after "
  // first ".
  const std::vector<ClientMessage> messages = {
      ClientMessage{.id = "m1", .parts = std::vector<Part>{reasoning(" first "), reasoning("second")}},
      ClientMessage{.id = "m2", .parts = std::vector<Part>{reasoning("   "), Part{.type = PartType::text}}},
  };
  EXPECT_EQ(latestReasoningText(messages), "second");
  EXPECT_EQ(latestReasoningText({messages[1]}), std::nullopt);
  EXPECT_EQ(latestReasoningText({}), std::nullopt);
}

TEST(AgentToolTimelineTest, TheToolContextNamesWhatEachToolWorksOn) {
  // Arguments come under more than one key and type. Page bounds are accepted as page_start or
  // start_page, and as a number or as text, so 3 and "5" give "pages 3-5"; a missing end leaves
  // the range open, as in "pages 7-". Where both keys of a pair are given, query wins over
  // search_query and skill_name over name. Three line items show the first name and 3 - 1 = 2
  // more.
  const struct {
    const char* tool;
    Json arguments;
    const char* context;
  } cases[] = {
      {"read_file_index", {{"file_name", "plan.pdf"}, {"page_start", 2}, {"page_end", 4}}, "plan.pdf, pages 2-4"},
      {"read_file_index", {{"start_page", 3}, {"end_page", "5"}}, "pages 3-5"},
      {"read_file_index", {{"file_name", "plan.pdf"}, {"page_start", 7}}, "plan.pdf, pages 7-"},
      {"read_file_index", {{"file_name", 12}}, "12"},
      {"search_file_content", {{"query", "tiles"}}, "tiles"},
      {"tool_search", {{"query", "x"}}, "x"},
      {"do_product_search", {{"query", "grout"}}, "grout"},
      {"do_rate_search", {{"search_query", "labour"}}, "labour"},
      {"do_web_search", {{"query", "a"}, {"search_query", "b"}}, "a"},
      {"search_knowledge", {{"search_query", "k"}}, "k"},
      {"create_line_items", Json::parse(R"({"items":[{"name":"Wall tiles"}]})"), "Wall tiles"},
      {"create_line_items", Json::parse(R"({"items":[{"name":"Wall tiles"},{"name":"Grout"},{"name":"Sealant"}]})"),
       "Wall tiles (+2 more)"},
      {"get_line_items", {{"line_item_name", "Skirting"}}, "Skirting"},
      {"skill", {{"skill_name", "damage"}, {"name", "other"}}, "damage"},
      {"skill", {{"name", "other"}}, "other"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(extractToolContext(c.tool, c.arguments), std::optional<std::string>(c.context))
        << c.tool << " " << c.arguments.dump();
  }
}

TEST(AgentToolTimelineTest, WithoutArgumentsOrAKnownShapeThereIsNoToolContext) {
  // Near misses of the shapes above. An end page without a start gives no range, a list item must
  // be an object with a name, and an empty string counts as absent. A numeric query is refused,
  // although a numeric file name is accepted as text. A tool that is not known has no context even
  // with a usable query.
  const struct {
    const char* tool;
    std::optional<Json> arguments;
  } cases[] = {
      {"search_file_content", std::nullopt},
      {"search_file_content", Json::object()},
      {"read_file_index", Json{{"page_end", 4}}},
      {"create_line_items", Json{{"items", Json::array()}}},
      {"create_line_items", Json::parse(R"({"items":["Wall tiles"]})")},
      {"create_line_items", Json::parse(R"({"items":[{"title":"Wall tiles"}]})")},
      {"get_line_items", Json{{"line_item_name", ""}}},
      {"search_file_content", Json{{"query", 5}}},
      {"measure_wall", Json{{"query", "x"}}},
  };
  for (const auto& c : cases) {
    // The arguments may be missing altogether, so they are checked before being dumped.
    EXPECT_EQ(extractToolContext(c.tool, c.arguments), std::nullopt)
        << c.tool << " " << (c.arguments ? c.arguments->dump() : "none");
  }
}

}  // namespace
}  // namespace tessarel::agent_tool_timeline_test

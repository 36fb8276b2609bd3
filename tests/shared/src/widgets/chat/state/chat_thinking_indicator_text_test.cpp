/*
 * Checks how the chat state chooses the line shown while an answer is awaited. A tool or status
 * may give a fixed text; otherwise the verb passed in is shown, and it may rotate as time passes.
 * The same inputs also feed the choice of the next verb and the reasoning text. The functions are
 * called directly with plain input values, so fields a test leaves out keep their defaults.
 */
#include "shared/src/widgets/chat/state/chat_thinking_indicator_text.h"

#include <gtest/gtest.h>

namespace tessarel::chat_thinking_indicator_text_test {
namespace {

using Inputs = ChatThinkingIndicatorInputs;

// The verb is handed in by the caller, here "Pondering", and the line adds the dots. Showing the
// verb and rotating it are separate questions, so each row states both.
TEST(ChatThinkingIndicatorTextTest, TheLineForEachState) {
  // A row can have rotates false and still expect "Pondering...": the verb is then a fixed
  // fallback, as with an unlisted tool or an unknown status.
  struct Case {
    const char* label;
    Inputs inputs;
    bool rotates;
    const char* text;
  };
  // The first iteration adds no step number, while iteration 3 turns the rotating verb into a
  // fixed "step 3" text. An iteration given as the string "3" is ignored, so that row behaves as
  // if it had none. For a tool, the file or the parallel count goes before the dots. An active
  // sub-agent gets a prefix and uses its own tool and status, so a main status of "streaming" with
  // "edit" still yields the plain verb.
  const Case cases[] = {
      {"nothing yet", {}, true, "Pondering..."},
      {"thinking", {.status = "thinking"}, true, "Pondering..."},
      {"calling the model first",
       {.status = "calling_ai", .stateMetadata = Json{{"iteration", 1}}},
       true,
       "Pondering..."},
      {"calling the model later",
       {.status = "calling_ai", .stateMetadata = Json{{"iteration", 3}}},
       false,
       "Waiting for AI response (step 3)..."},
      {"an iteration of another kind",
       {.status = "calling_ai", .stateMetadata = Json{{"iteration", "3"}}},
       true,
       "Pondering..."},
      {"reasoning", {.status = "reasoning"}, false, "Processing tool results..."},
      {"reasoning later",
       {.status = "reasoning", .stateMetadata = Json{{"iteration", 2}}},
       false,
       "Processing results (step 2)..."},
      {"a tool on a file",
       {.currentTool = "edit", .currentToolContext = "notes.md"},
       false,
       "Editing file: notes.md..."},
      {"tools in parallel",
       {.currentTool = "edit", .stateMetadata = Json{{"parallel_count", 3}}},
       false,
       "Editing file (3 parallel)..."},
      {"an unlisted tool", {.status = "executing_tool", .currentTool = "frobnicate"}, false, "Pondering..."},
      {"compacting", {.status = "compacting"}, false, "Compacting conversation..."},
      {"an unknown status", {.status = "mulling"}, false, "Pondering..."},
      {"sub-agent ignores the main tool and status",
       {.status = "streaming", .currentTool = "edit", .isSubagentActive = true},
       false,
       "Subagent: Pondering..."},
      {"sub-agent tool",
       {.isSubagentActive = true, .subagentTool = "do_rate_search"},
       false,
       "Subagent: Searching rates..."},
      {"sub-agent status",
       {.isSubagentActive = true, .subagentStatus = "compacting"},
       false,
       "Subagent: Compacting context..."},
  };
  // Both functions get the same inputs, so a change that moves a state from one group to the other
  // shows up here.
  for (const Case& c : cases) {
    EXPECT_EQ(shouldUseSpinnerVerb(c.inputs), c.rotates) << c.label;
    EXPECT_EQ(thinkingDisplayText(c.inputs, "Pondering"), c.text) << c.label;
  }
}

// These statuses come without tool or metadata. That matters for "executing_tool", which gives
// "Executing action..." here but just the verb when an unlisted tool is named with it.
TEST(ChatThinkingIndicatorTextTest, StatusTexts) {
  const std::pair<const char*, const char*> cases[] = {
      {"reconnecting", "Reconnecting..."},        {"starting", "Starting response..."},
      {"generating", "Generating content..."},    {"sending", "Sending message..."},
      {"analyzing", "Analyzing your request..."}, {"streaming", "Writing response..."},
      {"tool_calling", "Calling tool..."},        {"executing_tool", "Executing action..."},
      {"continuing", "Continuing response..."},   {"resuming", "Resuming after optimization..."},
      {"retrying", "Retrying request..."},        {"saving", "Saving results..."}};
  for (const auto& [status, text] : cases) {
    EXPECT_EQ(thinkingDisplayText({.status = status}, "Pondering"), text) << status;
  }
}

// The labels are written out again here on purpose: comparing the code's table with itself would
// not notice a changed text. A new or renamed label needs the same change in this list.
TEST(ChatThinkingIndicatorTextTest, TheToolLabelTable) {
  const std::pair<const char*, const char*> table[] = {
      {"create_line_items", "Creating line items"},
      {"get_line_items", "Loading line items"},
      {"update_line_items", "Updating line items"},
      {"delete_line_items", "Removing line items"},
      {"search_line_items", "Searching line items"},
      {"get_line_item_details", "Loading line item details"},
      {"get_line_item_tree", "Loading line item tree"},
      {"move_line_items", "Moving line items"},
      {"clone_line_items", "Cloning line items"},
      {"calculate_costs", "Calculating costs"},
      {"create_damage_items", "Recording damage"},
      {"get_damage_items", "Loading damage items"},
      {"update_damage_items", "Updating damage"},
      {"delete_damage_items", "Removing damage"},
      {"search_damage_items", "Searching damage"},
      {"get_damage_item_details", "Loading damage details"},
      {"get_damage_items_by_uids", "Loading damage items"},
      {"clone_damage_items", "Cloning damage items"},
      {"get_assessment_files", "Loading files"},
      {"do_product_search", "Searching products"},
      {"do_rate_search", "Searching rates"},
      {"do_web_search", "Searching web"},
      {"search_knowledge", "Searching knowledge base"},
      {"read_file_index", "Reading file"},
      {"update_file", "Updating file"},
      {"search_file_content", "Searching documents"},
      {"download_file", "Downloading file"},
      {"save_file", "Saving file"},
      {"write", "Writing file"},
      {"edit", "Editing file"},
      {"apply_batch", "Applying batch patch"},
      {"get_assessment_images", "Loading images"},
      {"read_assessment_image", "Analyzing image"},
      {"update_assessment_image", "Updating image"},
      {"render_pdf_page", "Rendering PDF page"},
      {"update_assessment", "Updating assessment"},
      {"get_workflow_metadata", "Loading workflow"},
      {"get_assessment_summary", "Loading summary"},
      {"update_report", "Updating report"},
      {"read_report", "Reading report"},
      {"edit_report", "Editing report"},
      {"render_lineitem_table", "Rendering schedule"},
      {"embed_report_schedule", "Embedding schedule"},
      {"skill", "Running"},
      {"get_prompt", "Loading prompt"},
      {"context_compression", "Optimizing conversation"},
  };
  // The first count guards this list and the second the code's table. Without the second, a label
  // added to the code alone would pass unnoticed, because the loop looks up only the tools named
  // here.
  ASSERT_EQ(std::size(table), 46U);
  ASSERT_EQ(thinkingToolLabels().size(), 46U);
  // Each label is looked up directly and then through the display line, which must add nothing but
  // the dots: "write" gives "Writing file...".
  for (const auto& [tool, label] : table) {
    EXPECT_EQ(thinkingToolLabel(tool), label) << tool;
    EXPECT_EQ(thinkingDisplayText({.currentTool = tool}, "Pondering"), std::string(label) + "...") << tool;
  }
  // An unlisted tool has no label at all, which is different from an empty one; the display line
  // then falls back to the verb.
  EXPECT_EQ(thinkingToolLabel("bash"), std::nullopt);
}

// Each verb is fed back as the current one, so every step is checked against its predecessor. The
// many rounds make a repeat that happens only now and then likely to be caught.
TEST(ChatThinkingIndicatorTextTest, SuccessiveVerbsAreNeverTheSameAndStopOutsideSpinnerMode) {
  std::string verb = "Pondering";
  for (int tick = 0; tick < 200; ++tick) {
    const std::optional<std::string> next = nextThinkingVerb({}, verb);
    // Stops the test here if no verb came back, since reading an empty optional below would be
    // undefined.
    ASSERT_TRUE(next.has_value());
    EXPECT_NE(*next, verb);
    verb = *next;
  }
  // Outside spinner mode there is no next verb, so a caller can take the empty result as the end
  // of the rotation. A numbered step and an unlisted tool both lead to it.
  EXPECT_EQ(nextThinkingVerb({.status = "calling_ai", .stateMetadata = Json{{"iteration", 3}}}, verb), std::nullopt);
  EXPECT_EQ(nextThinkingVerb({.currentTool = "frobnicate"}, verb), std::nullopt);
}

// Text of blanks and line breaks alone counts as no reasoning. Other text loses its outer blanks
// but keeps its Markdown marks.
TEST(ChatThinkingIndicatorTextTest, BlankReasoningShowsNoReasoning) {
  EXPECT_EQ(thinkingReasoning({.currentReasoning = " \n "}), std::nullopt);
  EXPECT_EQ(thinkingReasoning({.currentReasoning = " **Plan** "}), "**Plan**");
}

}  // namespace
}  // namespace tessarel::chat_thinking_indicator_text_test

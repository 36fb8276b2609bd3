/*
 * Turns a snapshot of the agent's state into the one line the thinking indicator shows, using
 * lookup tables first and the caller's verb as the fallback. A running subagent is handled before
 * the main agent, a tool before a status, and a specific status text before the bare verb. The
 * same predicate that decides whether the verb is shown for a thinking status also decides whether
 * it may be replaced, so display and rotation agree. No state is kept here: the caller passes the
 * current verb in and stores the new one it gets back.
 */
#include "shared/src/widgets/chat/state/chat_thinking_indicator_text.h"

#include <array>
#include <cstdint>

#include "shared/src/models/chat/spinner_verbs.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

using Label = std::pair<std::string_view, std::string_view>;

// Labels carry no trailing dots, because the display line adds "...", a context or a parallel
// count after them. The array length is part of the type: one row too many does not compile, while
// a length larger than the rows leaves empty pairs that would match an empty name.
constexpr std::array<Label, 46> kToolLabels = {{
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
}};

// Unlike the tool labels, these are finished lines, prefix and dots included, and are returned as
// they stand. A status with no row here falls back to "Subagent: " and the verb.
constexpr std::array<Label, 8> kSubagentStatusTexts = {{
    {"calling_ai", "Subagent: Waiting for AI response..."},
    {"streaming", "Subagent: Writing response..."},
    {"reasoning", "Subagent: Processing results..."},
    {"analyzing", "Subagent: Analyzing..."},
    {"continuing", "Subagent: Continuing..."},
    {"compacting", "Subagent: Compacting context..."},
    {"retrying", "Subagent: Retrying..."},
    {"saving", "Subagent: Saving..."},
}};

// Finished lines for the main agent. "calling_ai" and "reasoning" have no row, because their text
// depends on the iteration and is built in code; "thinking" and "processing" have none because
// they show the verb.
constexpr std::array<Label, 13> kStatusTexts = {{
    {"reconnecting", "Reconnecting..."},
    {"starting", "Starting response..."},
    {"generating", "Generating content..."},
    {"sending", "Sending message..."},
    {"analyzing", "Analyzing your request..."},
    {"streaming", "Writing response..."},
    {"tool_calling", "Calling tool..."},
    {"executing_tool", "Executing action..."},
    {"continuing", "Continuing response..."},
    {"resuming", "Resuming after optimization..."},
    {"compacting", "Compacting conversation..."},
    {"retrying", "Retrying request..."},
    {"saving", "Saving results..."},
}};

// Exact, case-sensitive match, first row wins. The view returned points at the table's literals
// and not at the key, so a temporary key is fine.
template <std::size_t N>
std::optional<std::string_view> lookUp(const std::array<Label, N>& table, std::string_view key) {
  for (const Label& entry : table) {
    if (entry.first == key) return entry.second;
  }
  return std::nullopt;
}

// Only integers count; a value of another kind is treated as absent.
std::optional<std::int64_t> metadataInt(const ChatThinkingIndicatorInputs& inputs, std::string_view key) {
  // Metadata that is absent or not an object gives none, so callers need no check of their own. An
  // integer 2 is accepted, while 2.0 or "2" is not.
  if (!inputs.stateMetadata || !inputs.stateMetadata->is_object()) return std::nullopt;
  const Json* value = findValue(*inputs.stateMetadata, key);
  if (value == nullptr || !value->is_number_integer()) return std::nullopt;
  return value->get<std::int64_t>();
}

// A tool without a label shows the verb in its place, so an unlisted tool still gives a readable
// line instead of its raw name.
std::string labelOf(std::string_view tool, std::string_view verb) {
  return std::string(thinkingToolLabel(tool).value_or(verb));
}

// An empty string counts as absent, so an empty tool name does not hide the status text. The text
// is not trimmed: a lone space counts as text.
bool chatThinkingIndicatorTextHasText(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

// The span views a constant with static lifetime, so callers may keep it.
std::span<const std::pair<std::string_view, std::string_view>> thinkingToolLabels() { return kToolLabels; }

std::optional<std::string_view> thinkingToolLabel(std::string_view tool) { return lookUp(kToolLabels, tool); }

// A subagent or a tool rules the verb out first, whatever the status says. No status at all counts
// as thinking, but an empty status string does not.
bool shouldUseSpinnerVerb(const ChatThinkingIndicatorInputs& inputs) {
  if (inputs.isSubagentActive || chatThinkingIndicatorTextHasText(inputs.currentTool)) return false;
  if (!inputs.status) return true;
  const std::string& status = *inputs.status;
  if (status == "thinking" || status == "processing") return true;
  if (status != "calling_ai") return false;
  const std::optional<std::int64_t> iteration = metadataInt(inputs, "iteration");
  // The first model call looks like plain thinking, so "calling_ai" uses the verb for a missing
  // iteration or one up to 1. From 2 on the step number is shown instead.
  return !iteration || *iteration <= 1;
}

std::string thinkingDisplayText(const ChatThinkingIndicatorInputs& inputs, std::string_view verb) {
  if (inputs.isSubagentActive) {
    // The subagent's tool beats its status, as with the main agent. With the tool "read_report"
    // the line is "Subagent: Reading report...".
    if (chatThinkingIndicatorTextHasText(inputs.subagentTool))
      return "Subagent: " + labelOf(*inputs.subagentTool, verb) + "...";
    // An absent status is looked up as an empty key, which matches no row, and so ends at the verb
    // below.
    if (auto text = lookUp(kSubagentStatusTexts, inputs.subagentStatus.value_or(""))) return std::string(*text);
    return "Subagent: " + std::string(verb) + "...";
  }
  if (chatThinkingIndicatorTextHasText(inputs.currentTool)) {
    const std::string label = labelOf(*inputs.currentTool, verb);
    // A context takes precedence over the parallel count; the two are not combined.
    if (chatThinkingIndicatorTextHasText(inputs.currentToolContext))
      return label + ": " + *inputs.currentToolContext + "...";
    const std::optional<std::int64_t> parallel = metadataInt(inputs, "parallel_count");
    // A count of 1 adds nothing and is left out. With "edit_report" and a count of 3 the line is
    // "Editing report (3 parallel)...".
    if (parallel && *parallel > 1) return label + " (" + std::to_string(*parallel) + " parallel)...";
    return label + "...";
  }
  // This must come before the status texts: it takes the missing status, "thinking", "processing"
  // and the first "calling_ai", so the code below deals with statuses that have something specific
  // to say.
  if (shouldUseSpinnerVerb(inputs)) return std::string(verb) + "...";
  const std::string status = inputs.status.value_or("");
  const std::optional<std::int64_t> iteration = metadataInt(inputs, "iteration");
  // The iteration is tested before it is read, since it may be none. An iteration of 3 gives
  // "Waiting for AI response (step 3)...".
  if (status == "calling_ai" && iteration && *iteration >= 2) {
    return "Waiting for AI response (step " + std::to_string(*iteration) + ")...";
  }
  if (status == "reasoning") {
    if (iteration && *iteration >= 2) return "Processing results (step " + std::to_string(*iteration) + ")...";
    return "Processing tool results...";
  }
  if (auto text = lookUp(kStatusTexts, status)) return std::string(*text);
  // An unknown status shows the verb, but the verb does not rotate, because the predicate above
  // was false for it.
  return std::string(verb) + "...";
}

std::optional<std::string> nextThinkingVerb(const ChatThinkingIndicatorInputs& inputs, std::string_view current) {
  // None tells the caller to keep its present verb, which a label for an unlisted tool may still
  // be showing.
  if (!shouldUseSpinnerVerb(inputs)) return std::nullopt;
  return getRandomSpinnerVerb(current);
}

std::optional<std::string> thinkingReasoning(const ChatThinkingIndicatorInputs& inputs) {
  if (!inputs.currentReasoning) return std::nullopt;
  // The trimmed view points into the inputs, so a copy is returned that can outlive them.
  const std::string_view trimmed = trimUnicodeSpace(*inputs.currentReasoning);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

}  // namespace tessarel

/*
 * Folds successive reports of tool calls into one list entry per call and derives short display
 * texts from tool arguments and reasoning parts. toolTimelineFromMessages walks the messages in
 * order and hands the tool and subagent parts to upsertToolPart, which finds the matching entry
 * and replaces it with what mergeToolPart makes of the two. Later reports win field by field, so
 * messages have to come oldest first. Nothing is kept between calls: the caller holds the timeline
 * and may pass it back as the seed to continue it.
 */
#include "shared/src/providers/chat/agent_tool_timeline.h"

#include <initializer_list>
#include <utility>

#include "shared/src/models/chat/agent_json_coercion.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

// An empty optional means the report did not mention the value, so it cannot erase an earlier one.
// A value that is present wins even when it is an empty text.
template <class T>
std::optional<T> incomingOr(const std::optional<T>& incoming, const std::optional<T>& existing) {
  return incoming ? incoming : existing;
}

// For plain strings such as ids and names, empty stands for not reported.
std::string nonEmptyOr(const std::string& incoming, const std::string& existing) {
  return incoming.empty() ? existing : incoming;
}

// The first of the keys whose value is a text.
std::optional<std::string> firstText(const Json& arguments, std::initializer_list<std::string_view> keys) {
  for (const std::string_view key : keys) {
    const Json* value = findValue(arguments, key);
    // A value of another type is passed over rather than ending the search: with "query" = 5 and
    // "search_query" = "tile" the answer is "tile". An empty text counts as found.
    if (value && value->is_string()) return value->get<std::string>();
  }
  return std::nullopt;
}

// The first of the keys that holds a value, in its text form.
std::optional<std::string> firstValueText(const Json& arguments, std::initializer_list<std::string_view> keys) {
  for (const std::string_view key : keys) {
    if (const Json* value = findValue(arguments, key)) return jsonTextForm(*value);
  }
  return std::nullopt;
}

std::optional<std::string> fileIndexContext(const Json& arguments) {
  std::string context;
  const auto add = [&context](const std::string& piece) {
    if (!context.empty()) context += ", ";
    context += piece;
  };
  if (const auto file = firstValueText(arguments, {"file_name"})) add(*file);
  // An end page alone adds nothing; the page range appears only when a start page is there.
  if (const auto start = firstValueText(arguments, {"page_start", "start_page"})) {
    add("pages " + *start + "-" + firstValueText(arguments, {"page_end", "end_page"}).value_or(""));
  }
  if (context.empty()) return std::nullopt;
  return context;
}

std::optional<std::string> lineItemsContext(const Json& arguments) {
  const Json* items = findValue(arguments, "items");
  // The order matters: front() of an empty array is undefined, so emptiness is ruled out first.
  // The same check keeps size() - 1 below from wrapping around.
  if (!items || !items->is_array() || items->empty() || !items->front().is_object()) return std::nullopt;
  const auto name = firstText(items->front(), {"name"});
  if (!name) return std::nullopt;
  if (items->size() == 1) return name;
  // Only the first item is named; three items with "Wall tiles" in front count 3 - 1 = 2 more.
  return *name + " (+" + std::to_string(items->size() - 1) + " more)";
}

}  // namespace

bool isSubagentDetailPart(const Part& part) {
  if (!part.metadata || !part.metadata->is_object()) return false;
  const Json* source = findValue(*part.metadata, "source");
  const Json* subagent = findValue(*part.metadata, "subagent");
  // The type is tested before each read because reading a JSON value as the wrong type throws. A
  // "subagent" holding the text "true" therefore does not count.
  return (source && source->is_string() && source->get_ref<const std::string&>() == "subagent") ||
         (subagent && subagent->is_boolean() && subagent->get<bool>());
}

Part mergeToolPart(const Part& existing, const Part& incoming) {
  Part merged;
  merged.id = nonEmptyOr(incoming.id, existing.id);
  merged.messageId = incomingOr(incoming.messageId, existing.messageId);
  // The type has no "not reported" value, so the incoming one is taken as it is.
  merged.type = incoming.type;
  merged.status = incomingOr(incoming.status, existing.status);
  merged.text = incomingOr(incoming.text, existing.text);
  merged.step = incomingOr(incoming.step, existing.step);
  Json metadata = Json::object();
  // The existing entries are written first so that the incoming ones overwrite them. The merge is
  // by top-level key: a nested object is replaced whole. Metadata that is not an object is
  // ignored, and the result is an object even when neither side had one.
  for (const std::optional<Json>* source : {&existing.metadata, &incoming.metadata}) {
    if (!*source || !(*source)->is_object()) continue;
    for (const auto& [key, value] : (*source)->items()) metadata[key] = value;
  }
  merged.metadata = std::move(metadata);
  if (existing.tool && incoming.tool) {
    const ToolPartData& before = *existing.tool;
    const ToolPartData& after = *incoming.tool;
    merged.tool = ToolPartData{.toolCallId = nonEmptyOr(after.toolCallId, before.toolCallId),
                               .name = nonEmptyOr(after.name, before.name),
                               .arguments = incomingOr(after.arguments, before.arguments),
                               .input = incomingOr(after.input, before.input),
                               .output = incomingOr(after.output, before.output),
                               .error = incomingOr(after.error, before.error),
                               .teammateId = incomingOr(after.teammateId, before.teammateId)};
  } else {
    // With tool data on one side only there is nothing to merge, and that side is kept whole.
    merged.tool = incoming.tool ? incoming.tool : existing.tool;
  }
  return merged;
}

void upsertToolPart(std::vector<Part>& timeline, const Part& part) {
  const std::string* callId = part.tool && !part.tool->toolCallId.empty() ? &part.tool->toolCallId : nullptr;
  for (Part& entry : timeline) {
    // An empty call id never matches, else all parts without one would collapse into a single
    // entry; they are matched by part id alone. The merged entry keeps its place, so the timeline
    // stays in order of first appearance.
    if ((callId && entry.tool && entry.tool->toolCallId == *callId) || entry.id == part.id) {
      entry = mergeToolPart(entry, part);
      return;
    }
  }
  timeline.push_back(part);
}

std::vector<Part> toolTimelineFromMessages(const std::vector<ClientMessage>& messages, std::vector<Part> seed) {
  std::vector<Part> timeline = std::move(seed);
  for (const ClientMessage& message : messages) {
    if (!message.parts) continue;
    for (const Part& part : *message.parts) {
      // A tool part without tool data is skipped unless its metadata marks it as a subagent
      // detail.
      if ((part.type == PartType::tool && part.tool) || isSubagentDetailPart(part)) upsertToolPart(timeline, part);
    }
  }
  return timeline;
}

std::optional<std::string> latestReasoningText(const std::vector<ClientMessage>& messages) {
  for (auto message = messages.rbegin(); message != messages.rend(); ++message) {
    if (!message->parts) continue;
    for (auto part = message->parts->rbegin(); part != message->parts->rend(); ++part) {
      if (part->type != PartType::reasoning) continue;
      // A missing text is treated as blank, so the search goes on to older parts. The view points
      // into the message and is copied before it is returned.
      const std::string_view text = trimText(part->text ? std::string_view(*part->text) : std::string_view());
      if (!text.empty()) return std::string(text);
    }
  }
  return std::nullopt;
}

std::optional<std::string> extractToolContext(std::string_view toolName, const std::optional<Json>& arguments) {
  if (!arguments || !arguments->is_object() || arguments->empty()) return std::nullopt;
  const Json& args = *arguments;
  if (toolName == "read_file_index") return fileIndexContext(args);
  if (toolName == "search_file_content" || toolName == "tool_search") return firstText(args, {"query"});
  if (toolName == "do_product_search" || toolName == "do_rate_search" || toolName == "do_web_search" ||
      toolName == "search_knowledge") {
    // The second key is tried only when "query" is absent or not a text; an empty "query" is still
    // the answer.
    return firstText(args, {"query", "search_query"});
  }
  if (toolName == "create_line_items") return lineItemsContext(args);
  if (toolName == "get_line_items") {
    auto name = firstText(args, {"line_item_name"});
    // Unlike the searches above, an empty name gives no context here.
    return name && !name->empty() ? name : std::nullopt;
  }
  if (toolName == "skill") return firstText(args, {"skill_name", "name"});
  return std::nullopt;
}

}  // namespace tessarel

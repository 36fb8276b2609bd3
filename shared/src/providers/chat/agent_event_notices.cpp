/*
 * Turns agent events into text for the chat. Compaction data becomes a one-line notice with an id,
 * and a permission request becomes a single-choice question whose wording depends on the kind of
 * operation. The question's fields are read leniently from the request's JSON, with missing ones
 * shown as empty text or left out.
 */
#include "shared/src/providers/chat/agent_event_notices.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "shared/src/models/chat/agent_json_coercion.h"

namespace tessarel {

namespace {

// English digit grouping: a comma every three digits.
std::string withThousandsSeparators(std::int64_t value) {
  // Negating after the cast to unsigned keeps the smallest 64-bit value defined, where negating
  // the signed value would overflow.
  const std::string digits = std::to_string(value < 0 ? -static_cast<std::uint64_t>(value) : value);
  std::string grouped = value < 0 ? "-" : "";
  for (std::size_t index = 0; index < digits.size(); ++index) {
    // A comma goes in where the digits left are a multiple of three: 1234567 gets one with 6 left
    // and one with 3 left, giving "1,234,567". Index 0 is excluded so that "123" gets no leading
    // comma.
    if (index > 0 && (digits.size() - index) % 3 == 0) grouped += ',';
    grouped += digits[index];
  }
  return grouped;
}

// The first of the keys that holds a value, in its text form; "" for none.
std::string dataText(const Json& data, std::initializer_list<std::string_view> keys) {
  for (const std::string_view key : keys) {
    // The first key found ends the search even if its text is empty; a caller that wants to skip
    // empty texts must ask for each key separately.
    if (const Json* value = findValue(data, key)) return jsonTextForm(*value);
  }
  return "";
}

std::string inCode(const std::string& text) { return "`" + text + "`"; }

// The wording of one permission question; a context of none means there is nothing to show besides
// the question.
struct QuestionText {
  std::string question;
  std::optional<std::string> context;
};

std::optional<std::string> unlessEmpty(std::string text) {
  return text.empty() ? std::nullopt : std::optional<std::string>(std::move(text));
}

// Builds markdown, with the values from the request set as code. Kinds not listed fall through to
// the generic question at the end, so a new kind still gets a usable prompt.
QuestionText questionFor(const std::string& kind, const Json& data) {
  if (kind == "bash") {
    std::string context = "**Command:** " + inCode(dataText(data, {"command"}));
    const std::string directory = dataText(data, {"cwd"});
    if (!directory.empty()) context += "\n**Directory:** " + inCode(directory);
    return {"Run shell command?", context};
  }
  if (kind == "file_write") {
    std::string context = dataText(data, {"preview"});
    // A separate call, so that an empty preview also gives way to the content.
    if (context.empty()) context = dataText(data, {"content"});
    return {"Write file at " + inCode(dataText(data, {"path", "file_path"})) + "?", unlessEmpty(std::move(context))};
  }
  if (kind == "file_edit") {
    const std::string diff = dataText(data, {"diff"});
    // A diff is preferred and fenced so that it renders as a diff; the preview is passed on
    // unfenced, and none results when both are empty.
    std::optional<std::string> context =
        diff.empty() ? unlessEmpty(dataText(data, {"preview"})) : "```diff\n" + diff + "\n```";
    return {"Edit file at " + inCode(dataText(data, {"path", "file_path"})) + "?", std::move(context)};
  }
  if (kind == "web_fetch") return {"Fetch URL: " + inCode(dataText(data, {"url"})) + "?", std::nullopt};
  if (kind == "skill_invoke") {
    return {"Invoke skill " + inCode(dataText(data, {"skill"})) + "?", unlessEmpty(dataText(data, {"args_preview"}))};
  }
  return {"Allow " + kind + " operation?", std::nullopt};
}

}  // namespace

std::string formatCompactionMessage(const CompactionEventData& data) {
  std::string text = "Conversation compacted";
  // The counts are shown only when both are at least 1. With 120, 8 and 45210 tokens the text is
  // "Conversation compacted - 120 -> 8 messages. Current context: 45,210 tokens."
  if (data.originalCount < 1 || data.compactedCount < 1) {
    text += ".";
  } else {
    text += " - " + std::to_string(data.originalCount) + " -> " + std::to_string(data.compactedCount) + " messages.";
  }
  if (data.currentContextTokens > 0) {
    text += " Current context: " + withThousandsSeparators(data.currentContextTokens) + " tokens.";
  }
  return text;
}

std::string compactionNoticeId(const DateTime& time, const CompactionEventData& data) {
  // Derived from the arguments alone, so the same event at the same time gives the same id, and
  // events that differ in time or counts get different ones.
  return "compaction_notice_" + std::to_string(time.microsecondsSinceEpoch()) + "_" +
         std::to_string(data.originalCount) + "_" + std::to_string(data.compactedCount);
}

PendingQuestion buildPermissionQuestion(const PermissionRequestPayload& payload) {
  QuestionText text = questionFor(payload.kind, payload.data);
  std::vector<std::string> options = {"Approve", "Deny"};
  // Offered only when the request suggests a rule, since that is what a lasting approval would
  // apply.
  if (!payload.suggestedRule.empty()) options.emplace_back("Always allow");
  // The request's id serves both as the question's id and as the permission id, which ties an
  // answer back to the request.
  return PendingQuestion{
      .id = payload.id,
      .question = std::move(text.question),
      .options = std::move(options),
      .multiSelect = false,
      .header = "Permission request",
      .context = std::move(text.context),
      .source = PendingQuestionSource::permission,
      .permission = PermissionMeta{.permissionId = payload.id, .suggestedRule = payload.suggestedRule}};
}

}  // namespace tessarel

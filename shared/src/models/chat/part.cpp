#include "shared/src/models/chat/part.h"

#include "platform/json/format_error.h"
#include "shared/src/models/chat/agent_field_rules.h"

namespace tessarel {

namespace {

// A JSON text that decodes to an object; anything else gives none.
std::optional<Json> objectFromText(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  try {
    Json decoded = parseJson(*text);
    if (decoded.is_object()) return decoded;
  } catch (const FormatError&) {
  }
  return std::nullopt;
}

// Tool arguments: an object, or the JSON text of one (the function-call shape sends text); anything else, and an
// object nesting too deep, none.
struct ArgumentsRule : KeptObjectRule {
  bool textOnly = false;

  [[nodiscard]] std::optional<Json> get(const Json& object, std::string_view key) const {
    if (textOnly) return objectFromText(readString(object, key));
    const Json* arguments = findValue(object, key);
    if (!arguments) return std::nullopt;
    if (arguments->is_object()) return kept(*arguments, key);
    if (arguments->is_string()) return objectFromText(arguments->get<std::string>());
    return std::nullopt;
  }
};
constexpr ArgumentsRule arguments{{.lenient = true}};
constexpr ArgumentsRule argumentsText{{.lenient = true}, true};

// The flat shape, also the written one: "tool_call_id" and "name" always, then the set fields.
constexpr auto kToolFields =
    recordFields(field("tool_call_id", &ToolPartData::toolCallId, text), field("name", &ToolPartData::name, text),
                 field("arguments", &ToolPartData::arguments, arguments), field("input", &ToolPartData::input, text),
                 field("output", &ToolPartData::output, text), field("error", &ToolPartData::error, text),
                 field("teammate_id", &ToolPartData::teammateId, text));

// The function-call shape: "id", and "function" {"name", "arguments" as a JSON text}.
constexpr auto kToolCallFields = recordFields(field("id", &ToolPartData::toolCallId, text));
constexpr auto kFunctionFields =
    recordFields(field("name", &ToolPartData::name, text), field("arguments", &ToolPartData::arguments, argumentsText));

// "status" is parsed only when it holds a value. Written: "id" and "type" always, the other fields when set.
constexpr auto kPartFields = recordFields(
    field("id", &Part::id, text), field("message_id", &Part::messageId, text),
    field("type", &Part::type, wireValue<PartType>), field("status", &Part::status, wireValue<ToolPartState>),
    field("text", &Part::text, text), field("tool", &Part::tool, nested<ToolPartData>),
    field("step", &Part::step, text), field("metadata", &Part::metadata, keptObject));

}  // namespace

ToolPartData ToolPartData::fromJson(const Json& object) {
  ToolPartData tool;
  // A "function" key, even null, marks the function-call shape.
  if (object.contains("function")) {
    readFields<kToolCallFields>(tool, object);
    if (const Json* function = readObject(object, "function")) readFields<kFunctionFields>(tool, *function);
    return tool;
  }
  readFields<kToolFields>(tool, object);
  return tool;
}

Json ToolPartData::toJson() const { return writeFields<kToolFields>(*this); }

Part Part::fromJson(const Json& object) {
  Part part;
  readFields<kPartFields>(part, object);
  return part;
}

Json Part::toJson() const { return writeFields<kPartFields>(*this); }

}  // namespace tessarel

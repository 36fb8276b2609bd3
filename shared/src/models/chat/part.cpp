#include "shared/src/models/chat/part.h"

#include "platform/json/format_error.h"
#include "shared/src/models/chat/agent_json_coercion.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

// The optional texts of the flat tool shape, in wire order.
constexpr auto kToolTexts =
    recordFields(field("input", &ToolPartData::input, text), field("output", &ToolPartData::output, text),
                 field("error", &ToolPartData::error, text), field("teammate_id", &ToolPartData::teammateId, text));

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

}  // namespace

ToolPartData ToolPartData::fromJson(const Json& object) {
  ToolPartData tool;
  if (object.contains("function")) {
    tool.toolCallId = readTextOr(object, "id");
    if (const Json* function = readObject(object, "function")) {
      tool.name = readTextOr(*function, "name");
      tool.arguments = objectFromText(readString(*function, "arguments"));
    }
    return tool;
  }
  tool.toolCallId = readTextOr(object, "tool_call_id");
  tool.name = readTextOr(object, "name");
  if (const Json* arguments = findValue(object, "arguments")) {
    tool.arguments = arguments->is_object()   ? std::optional<Json>(*arguments)
                     : arguments->is_string() ? objectFromText(arguments->get<std::string>())
                                              : std::nullopt;
  }
  readFields<kToolTexts>(tool, object);
  return tool;
}

Json ToolPartData::toJson() const {
  Json object = {{"tool_call_id", toolCallId}, {"name", name}};
  putIfSet(object, "arguments", arguments);
  object.update(writeFields<kToolTexts>(*this));
  return object;
}

Part Part::fromJson(const Json& object) {
  Part part;
  part.id = readTextOr(object, "id");
  part.messageId = readString(object, "message_id");
  part.type = PartType::fromString(readString(object, "type"));
  if (const auto status = readString(object, "status")) part.status = ToolPartState::fromString(*status);
  part.text = readString(object, "text");
  if (const Json* tool = readObject(object, "tool")) part.tool = ToolPartData::fromJson(*tool);
  part.step = readString(object, "step");
  if (const Json* metadata = readObject(object, "metadata")) part.metadata = *metadata;
  return part;
}

Json Part::toJson() const {
  Json object = {{"id", id}};
  putIfSet(object, "message_id", messageId);
  object["type"] = type.toJson();
  if (status) object["status"] = status->toJson();
  putIfSet(object, "text", text);
  if (tool) object["tool"] = tool->toJson();
  putIfSet(object, "step", step);
  putIfSet(object, "metadata", metadata);
  return object;
}

}  // namespace tessarel

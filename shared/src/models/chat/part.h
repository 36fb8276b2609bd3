#pragma once

#include <optional>
#include <string>

#include "platform/json/json_reader.h"
#include "shared/src/models/chat/agent_wire_enumerations.h"

namespace tessarel {

// A tool call inside a message part. Immutable value.
struct ToolPartData {
  // Two shapes: with a "function" key (even null) the function-call shape ("id", "function" {"name", "arguments"
  // as a JSON text}), otherwise the flat shape. Arguments are kept only when they decode to a JSON object. A value
  // of another JSON type than its field's throws JsonTypeError.
  [[nodiscard]] static ToolPartData fromJson(const Json& object);
  // Always the flat shape: "tool_call_id" and "name", then the set fields.
  [[nodiscard]] Json toJson() const;

  std::string toolCallId;
  std::string name;
  std::optional<Json> arguments;  // an object
  std::optional<std::string> input;
  std::optional<std::string> output;
  std::optional<std::string> error;
  std::optional<std::string> teammateId;
};

// One part of a transcript message: text, reasoning, a tool call, a step marker. Immutable value.
struct Part {
  // Strict reads; "status" is parsed only when it holds a value, "tool" must then be an object.
  [[nodiscard]] static Part fromJson(const Json& object);
  // "id" and "type" always, the other fields when set.
  [[nodiscard]] Json toJson() const;

  std::string id;
  std::optional<std::string> messageId;
  PartType type = PartType::text;
  std::optional<ToolPartState> status;
  std::optional<std::string> text;
  std::optional<ToolPartData> tool;
  std::optional<std::string> step;
  std::optional<Json> metadata;  // an object
};

}  // namespace tessarel

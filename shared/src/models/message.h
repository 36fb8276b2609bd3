#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/base_model.h"

namespace tessarel {

// A comment or message attached to a record (a line item, a to-do, a support ticket, a hub issue).
class Message : public BaseModel {
 public:
  explicit Message(std::string id) : BaseModel(std::move(id)) {}

  // "id" is required text; "content" and "sender" default to ""; "metadata" takes an object or its JSON text
  // and never fails. Another mistyped value throws JsonTypeError, a malformed date DateFormatError.
  [[nodiscard]] static Message fromJson(const Json& object);
  // "id", the dates when set, "content" and "sender" always, "messageType" when set, "photoIds" and
  // "metadata" (as JSON text) when not empty.
  [[nodiscard]] Json toJson() const override;
  // The base map, then "content", "sender", "messageType", "photoIds", "metadata".
  [[nodiscard]] FieldMap toMap() const override;

  std::string content;
  std::string sender;
  std::optional<std::string> messageType;
  std::vector<std::string> photoIds;
  Json metadata = Json::object();  // always an object
};

}  // namespace tessarel

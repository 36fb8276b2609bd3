#pragma once

#include <optional>
#include <string>

#include "platform/json/json_reader.h"

namespace tessarel {

// One of the company's own run prompts: its `content` is sent as a run's custom prompt; menus show `name`.
struct CustomPrompt {
  // Every text defaults to ""; JsonTypeError for a wrongly typed value or a non-object.
  [[nodiscard]] static CustomPrompt fromJson(const Json& object);

  std::string id;
  std::string name;
  std::string content;
  // As the server wrote them.
  std::optional<std::string> createdAt;
  std::optional<std::string> updatedAt;

  bool operator==(const CustomPrompt&) const = default;
};

}  // namespace tessarel

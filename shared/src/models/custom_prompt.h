#pragma once

#include <string>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// One of the company's own run prompts: its `content` is sent as a run's custom prompt; menus show `name`.
struct CustomPrompt {
  // Every text "", both times now.
  CustomPrompt();

  // Texts absent or null read as ""; times absent or null as the local time of reading. A value of another type is a
  // JsonTypeError, a time that is no ISO-8601 text a DateFormatError naming its key.
  [[nodiscard]] static CustomPrompt fromJson(const Json& object);
  // The five keys, the times in UTC.
  [[nodiscard]] Json toJson() const;

  std::string id;
  std::string name;
  std::string content;
  DateTime createdAt;
  DateTime updatedAt;

  bool operator==(const CustomPrompt&) const = default;
};

}  // namespace tessarel

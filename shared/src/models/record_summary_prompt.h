#pragma once

#include <string>

#include "platform/json/json_reader.h"

namespace tessarel {

// A summary prompt the backend offers for voice records. `name` is what the agent's record-summary tool takes;
// pickers show `title`, or `name` when the title is empty.
struct RecordSummaryPrompt {
  // Every text defaults to ""; JsonTypeError for a wrongly typed value or a non-object.
  [[nodiscard]] static RecordSummaryPrompt fromJson(const Json& object);

  std::string name;
  std::string title;
  std::string description;

  bool operator==(const RecordSummaryPrompt&) const = default;
};

}  // namespace tessarel

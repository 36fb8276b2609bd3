#pragma once

#include <optional>
#include <string>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// The short form of the hub project linked to an assessment.
class LinkedProjectSummary {
 public:
  // Every key must hold text or null; missing texts read as "", a missing or empty date as the time of reading
  // (local). Throws JsonTypeError, or DateFormatError for a date text that is no ISO-8601.
  [[nodiscard]] static LinkedProjectSummary fromJson(const Json& object);
  // "id" and "name" always, "description" and "category" when set, "status" always, the two dates in UTC.
  [[nodiscard]] Json toJson() const;

  std::string id;
  std::string name;
  std::optional<std::string> description;
  std::optional<std::string> category;
  std::string status;
  DateTime createdAt = DateTime::utc(1970, 1, 1);
  DateTime updatedAt = DateTime::utc(1970, 1, 1);
};

}  // namespace tessarel

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/json_reader.h"

namespace tessarel {

// The link from a line item to one measured annotation on an image or PDF page. Each field travels under a
// key equal to its name.
struct MeasurementRef {
  std::string annotationId;  // "" when absent
  std::optional<std::string> label;
  std::optional<std::string> resultId;
  std::optional<std::string> source;
  std::optional<std::string> pageId;
  std::optional<std::int64_t> pageNumber;
  std::optional<std::string> fileId;
  std::optional<std::string> imageId;
  std::optional<double> value;  // the measured quantity, in `unit`
  std::optional<std::string> unit;

  // Absent and null alike; "pageNumber" takes any number, truncated toward zero. A value of another JSON type
  // throws JsonTypeError.
  [[nodiscard]] static MeasurementRef fromJson(const Json& object);
  // "annotationId" always, every other key only when set.
  [[nodiscard]] Json toJson() const;

  bool operator==(const MeasurementRef&) const = default;
};

}  // namespace tessarel

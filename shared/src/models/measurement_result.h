#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/base_model_with_status.h"

namespace tessarel {

// One measured quantity of a measurement run, from the measuring tools or the backend agent.
class MeasurementResult : public BaseModelWithStatus {
 public:
  MeasurementResult() = default;

  // An object with both "name" and "explanation" keys is in the agent form, whose headline quantity follows
  // the volume, else the area, else the width; any other object is in the plain form. A missing "id" takes
  // the clock's epoch milliseconds. A mistyped value throws JsonTypeError or DateFormatError.
  [[nodiscard]] static MeasurementResult fromJson(const Json& object);
  // "type", "description", "value", "unit" always, then the set fields; no "id", status or error message.
  // Dates in their own zone.
  [[nodiscard]] Json toJson() const override;
  // "id", "type", "description", "value", "unit", then the set fields (no perimeter or edge lengths).
  [[nodiscard]] FieldMap toMap() const override;

  std::string type;
  std::string description;
  double value = 0;
  std::string unit;
  std::optional<std::int64_t> confidence;
  std::optional<std::string> name;
  std::optional<double> width;
  std::optional<double> height;
  std::optional<double> depth;
  std::optional<double> area;
  std::optional<double> volume;
  std::optional<double> perimeter;
  std::optional<std::vector<double>> edgeLengths;
  std::optional<std::string> explanation;
};

// The id of a measurement record that arrives without one: the current epoch milliseconds as decimal text,
// moved past the last id issued so that records read within one millisecond stay distinct.
[[nodiscard]] std::string nextClockId();

}  // namespace tessarel

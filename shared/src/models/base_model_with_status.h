#pragma once

#include <optional>
#include <string>

#include "shared/src/models/base_model.h"
#include "shared/src/models/processing_status.h"

namespace tessarel {

// A record that the backend processes or reviews.
class BaseModelWithStatus : public BaseModel {
 public:
  // "id", "status" (wire value) and "errorMessage" when set, then the dates.
  [[nodiscard]] Json toJson() const override;

  // The base update, then "status" (null keeps it) and "errorMessage" (null clears it).
  void updateFromJson(const Json& object) override;

  std::optional<ProcessingStatus> status;
  std::optional<std::string> errorMessage;

 protected:
  BaseModelWithStatus() = default;
  explicit BaseModelWithStatus(std::optional<std::string> id) : BaseModel(std::move(id)) {}

  bool readBaseField(std::string_view name, FieldValue& value) const override;
};

}  // namespace tessarel

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/base_model.h"

namespace tessarel {

class S3Object;

// An insurance policy of a property or a user.
class Policy : public BaseModel {
 public:
  Policy() = default;
  explicit Policy(std::optional<std::string> id) : BaseModel(std::move(id)) {}

  // "id" must be text. Throws JsonTypeError, DateFormatError or the stored-file reader's error.
  [[nodiscard]] static Policy fromJson(const Json& object);
  // "id", "name" and "description" when set, "documents" when not empty, then the dates.
  [[nodiscard]] Json toJson() const override;
  [[nodiscard]] FieldMap toMap() const override;

  std::optional<std::string> name;
  std::optional<std::string> description;
  std::vector<std::shared_ptr<S3Object>> documents;
};

}  // namespace tessarel

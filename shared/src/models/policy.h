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
  // The move and the destruction are compiled once, with the record, rather than in each file that holds one.
  Policy(const Policy&) = default;
  Policy(Policy&&) noexcept;
  Policy& operator=(const Policy&) = default;
  Policy& operator=(Policy&&) noexcept = default;
  ~Policy() override;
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

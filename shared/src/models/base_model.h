#pragma once

#include <optional>

#include "shared/src/models/skeleton_model.h"

namespace tessarel {

// A record with timestamps. Equality with it, by id, is what other records compare against.
class BaseModel : public SkeletonModel {
 public:
  // "id" (null when unset), then "createdAt", "updatedAt", "deletedAt" when set.
  [[nodiscard]] virtual Json toJson() const;

  // "id", then the three dates when present: null or "" clears a date, malformed text throws
  // DateFormatError and leaves the fields updated before it changed.
  void updateFromJson(const Json& object) override;

  std::optional<DateTime> createdAt;
  std::optional<DateTime> updatedAt;
  std::optional<DateTime> deletedAt;

 protected:
  BaseModel() = default;
  explicit BaseModel(std::optional<std::string> id) : SkeletonModel(std::move(id)) {}

  bool readBaseField(std::string_view name, FieldValue& value) const override;
};

}  // namespace tessarel

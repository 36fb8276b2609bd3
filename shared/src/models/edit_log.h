#pragma once

#include <memory>
#include <optional>
#include <string>

#include "shared/src/models/skeleton_model.h"

namespace tessarel {

class User;

// Who approved or modified a line item, and when.
class EditLog : public SkeletonModel {
 public:
  EditLog() : SkeletonModel(std::string()) {}

  // "id" defaults to ""; "user" is decoded only when its object carries an "id"; dates as in every record
  // but without a default. Throws JsonTypeError or DateFormatError.
  [[nodiscard]] static EditLog fromJson(const Json& object);
  // "id", "user" when set, then the dates in their own zone (UTC with "Z", local without a designator).
  [[nodiscard]] Json toJson() const;
  // "id", "user", "createdAt", "updatedAt", "deletedAt", all present.
  [[nodiscard]] FieldMap toMap() const override;

  std::shared_ptr<User> user;
  std::optional<DateTime> createdAt;
  std::optional<DateTime> updatedAt;
  std::optional<DateTime> deletedAt;
};

}  // namespace tessarel

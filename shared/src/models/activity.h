#pragma once

#include <memory>
#include <optional>
#include <string>

#include "shared/src/models/activity_action.h"
#include "shared/src/models/base_model.h"

namespace tessarel {

class User;

// One entry of an account's activity log.
class Activity : public BaseModel {
 public:
  Activity() = default;
  explicit Activity(std::optional<std::string> id) : BaseModel(std::move(id)) {}

  // "id" must be text; an unknown action reads as userRegistered; "metadata" must be text. Throws JsonTypeError,
  // DateFormatError or the user reader's error and makes no activity.
  [[nodiscard]] static Activity fromJson(const Json& object);
  // "id", "user" as {"id": ...} only, "action" always, the set texts, then the dates.
  [[nodiscard]] Json toJson() const override;
  [[nodiscard]] FieldMap toMap() const override;

  std::shared_ptr<User> user;
  ActivityAction action = ActivityAction::userRegistered;
  std::optional<std::string> description;
  std::optional<std::string> relatedEntityId;
  std::optional<std::string> relatedEntityType;
  std::optional<std::string> metadata;  // kept as the text received
};

}  // namespace tessarel

#pragma once

#include <memory>
#include <optional>
#include <string>

#include "shared/src/models/base_model.h"
#include "shared/src/models/role.h"
#include "shared/src/models/user_role_status.h"
#include "shared/src/models/user_role_type.h"

namespace tessarel {

class Assessment;
class AssessmentFile;
class Property;
class Report;
class User;

// The link between a user and a property, company, assessment, report or file, with its level of access.
class UserRole : public BaseModel {
 public:
  UserRole() = default;
  explicit UserRole(std::optional<std::string> id) : BaseModel(std::move(id)) {}

  // Id from "id", else "uid", else ""; "role" unknown gives guest, "userRoleType" property, "status" none;
  // nested records decoded when not null. Throws JsonTypeError or DateFormatError and makes no role.
  [[nodiscard]] static UserRole fromJson(const Json& object);
  // "id" always (never "uid"), then the set fields in wire order, then the dates.
  [[nodiscard]] Json toJson() const override;
  // All thirteen keys, set or not, with the live values.
  [[nodiscard]] FieldMap toMap() const override;

  std::shared_ptr<User> user;
  std::optional<Role> role;
  std::optional<UserRoleType> userRoleType;
  std::optional<UserRoleStatus> status;
  std::shared_ptr<User> entity;  // the company, for a role on a company
  std::shared_ptr<Property> property;
  std::shared_ptr<Report> report;
  std::shared_ptr<Assessment> assessment;
  std::shared_ptr<AssessmentFile> file;
};

}  // namespace tessarel

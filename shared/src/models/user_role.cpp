#include "shared/src/models/user_role.h"

#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/property.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/report.h"
#include "shared/src/models/user.h"

namespace tessarel {

namespace {

// The id is read from "id", else "uid", and always written as "id". A missing role or type reads as the
// fallback member; a missing status as none.
constexpr auto kUserRoleFields = recordFields(
    field("id", &UserRole::id, text.orElse(""), {.write = Write::always, .merge = Merge::never, .otherKey = "uid"}),
    field("user", &UserRole::user, record<User>), field("role", &UserRole::role, wireValue<Role>.orFallback()),
    field("userRoleType", &UserRole::userRoleType, wireValue<UserRoleType>.orFallback()),
    field("status", &UserRole::status, wireValue<UserRoleStatus>),
    field("property", &UserRole::property, record<Property>),
    field("assessment", &UserRole::assessment, record<Assessment>), field("report", &UserRole::report, record<Report>),
    field("file", &UserRole::file, record<AssessmentFile>), field("entity", &UserRole::entity, record<User>),
    kDateFields);

}  // namespace

UserRole UserRole::fromJson(const Json& object) {
  UserRole role;
  readFields<kUserRoleFields>(role, expectObject(object, "UserRole"));
  return role;
}

Json UserRole::toJson() const { return writeFields<kUserRoleFields>(*this); }

FieldMap UserRole::toMap() const { return mapFields<kUserRoleFields>(*this); }

}  // namespace tessarel

#include "shared/src/models/user_role.h"

#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/property.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/models/report.h"
#include "shared/src/models/user.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

UserRole UserRole::fromJson(const Json& object) {
  expectObject(object, "UserRole");
  auto id = readString(object, "id");
  if (!id) id = readString(object, "uid");
  UserRole role(id.value_or(std::string()));
  role.user = readRecord<User>(object, "user");
  role.role = Role::fromString(readString(object, "role"));
  role.userRoleType = UserRoleType::fromString(readString(object, "userRoleType"));
  role.status = UserRoleStatus::fromString(readString(object, "status"));
  role.property = readRecord<Property>(object, "property");
  role.assessment = readRecord<Assessment>(object, "assessment");
  role.report = readRecord<Report>(object, "report");
  role.file = readRecord<AssessmentFile>(object, "file");
  role.entity = readRecord<User>(object, "entity");
  role.readDates(object);
  return role;
}

Json UserRole::toJson() const {
  const EncodingGuard guard(*this);
  if (guard.isCycle()) return EncodingGuard::idOnly(*this);
  Json object = {{"id", jsonOrNull(id)}};
  writeRecord(object, "user", user);
  putIfSet(object, "role", role);
  putIfSet(object, "userRoleType", userRoleType);
  putIfSet(object, "status", status);
  writeRecord(object, "property", property);
  writeRecord(object, "assessment", assessment);
  writeRecord(object, "report", report);
  writeRecord(object, "file", file);
  writeRecord(object, "entity", entity);
  writeDates(object);
  return object;
}

FieldMap UserRole::toMap() const {
  return {{"id", fieldValue(id)},
          {"user", fieldValue(user)},
          {"role", fieldValue(role)},
          {"userRoleType", fieldValue(userRoleType)},
          {"status", fieldValue(status)},
          {"property", fieldValue(property)},
          {"assessment", fieldValue(assessment)},
          {"report", fieldValue(report)},
          {"file", fieldValue(file)},
          {"entity", fieldValue(entity)},
          {"createdAt", fieldValue(createdAt)},
          {"updatedAt", fieldValue(updatedAt)},
          {"deletedAt", fieldValue(deletedAt)}};
}

}  // namespace tessarel

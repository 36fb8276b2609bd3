#include "shared/src/models/edit_log.h"

#include "shared/src/models/record_fields.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/models/user.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

EditLog EditLog::fromJson(const Json& object) {
  expectObject(object, "EditLog");
  EditLog log;
  log.id = readString(object, "id").value_or("");
  if (const Json* user = readObject(object, "user"); user && findValue(*user, "id")) {
    log.user = std::make_shared<User>(User::fromJson(*user));
  }
  log.createdAt = readDateField(object, "createdAt");
  log.updatedAt = readDateField(object, "updatedAt");
  log.deletedAt = readDateField(object, "deletedAt");
  return log;
}

Json EditLog::toJson() const {
  Json object = {{"id", jsonOrNull(id)}};
  writeRecord(object, "user", user);
  writeDateAsHeld(object, "createdAt", createdAt);
  writeDateAsHeld(object, "updatedAt", updatedAt);
  writeDateAsHeld(object, "deletedAt", deletedAt);
  return object;
}

FieldMap EditLog::toMap() const {
  return {{"id", fieldValue(id)},
          {"user", user},
          {"createdAt", fieldValue(createdAt)},
          {"updatedAt", fieldValue(updatedAt)},
          {"deletedAt", fieldValue(deletedAt)}};
}

}  // namespace tessarel
